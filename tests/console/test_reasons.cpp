// Refusals travel as codes with their arguments: the English the window,
// stderr and the headless runner show, and the JSON the page words itself.
#include <gtest/gtest.h>

#include <string>

#include "console/expected.h"

using console::English;
using console::ReasonCode;
using console::Refusal;

TEST(Reasons, EnglishFillsArgumentsAndTheReasonBeneath) {
  struct Case {
    console::Reason reason;
    std::string english;
  };
  const Case cases[] = {
      {Refusal(ReasonCode::kNotPng), "not a PNG file"},
      {Refusal(ReasonCode::kPictureTooLarge, {"9000", "12"}),
       "the picture is 9000x12, larger than any that ifsdraw writes"},
      {Refusal(ReasonCode::kKeyScriptParse, Refusal(ReasonCode::kUnknownKey, {"F9"})),
       "the key script does not parse: unknown key <F9>"},
      {Refusal(ReasonCode::kTextDoesNotInflate, Refusal(ReasonCode::kDeflateCutShort), {"ifsdraw-keys"}),
       "the text \"ifsdraw-keys\" does not inflate: the compressed data is cut short"},
      // An argument that looks like a slot is taken as it is.
      {Refusal(ReasonCode::kLinkUnknownKind, {"{2}{*}"}), "the link is of a kind this program does not know ({2}{*})"},
  };
  for (const Case& c : cases) EXPECT_EQ(English(c.reason), c.english);
}

TEST(Reasons, ThePageGetsCodesArgumentsAndCausesAsJson) {
  const auto reason = Refusal(ReasonCode::kMomentDamagedBy, Refusal(ReasonCode::kLinkUnknownKind, {"k\"9\\\n"}));
  EXPECT_EQ(console::ReasonJson(reason), "{\"code\":" + std::to_string(static_cast<int>(ReasonCode::kMomentDamagedBy)) +
                                             ",\"args\":[],\"cause\":" + "{\"code\":" +
                                             std::to_string(static_cast<int>(ReasonCode::kLinkUnknownKind)) +
                                             ",\"args\":[\"k\\\"9\\\\\\\\x0A\"],\"cause\":null}}");
  const std::string table = console::ReasonTableJson();
  EXPECT_EQ(table.find("{\"name\":\"System\",\"english\":\"{1}\"}"), 1u);
  EXPECT_NE(table.find("{\"name\":\"NotPng\",\"english\":\"not a PNG file\"}"), std::string::npos);
}

// What a file, link or script holds reaches a terminal or a title only
// escaped: no escape sequence, bell or C1 control gets through raw.
TEST(Reasons, ControlCharactersInArgumentsAreEscaped) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain text, \"quoted\" and \\ kept", "plain text, \"quoted\" and \\ kept"},
      {"\x1b]0;title\a\x1b[2J", "\\x1B]0;title\\x07\\x1B[2J"},
      {"tab\tline\nend\r\x7f", "tab\\x09line\\x0Aend\\x0D\\x7F"},
      {"\xc2\x9b"
       "2J and \xc2\x85",
       "\\x9B2J and \\x85"},                   // C1 controls as UTF-8
      {"\x9b\xff bytes", "\\x9B\\xFF bytes"},  // bytes that are not UTF-8
      {"\xe3\x81\x82 \xc2\xa0 \xf0\x9f\x99\x82", "\xe3\x81\x82 \xc2\xa0 \xf0\x9f\x99\x82"},
      {"\xe3\x81", "\\xE3\\x81"},  // cut short
      {"", ""},
  };
  for (const auto& [text, shown] : cases) {
    EXPECT_EQ(console::Escaped(text), shown);
    EXPECT_EQ(console::Escaped(shown), shown);  // escaping twice changes nothing
  }
  const auto reason = Refusal(ReasonCode::kKeyScriptParse, Refusal(ReasonCode::kUnknownKey, {"\x1b]0;x\a"}));
  EXPECT_EQ(English(reason), "the key script does not parse: unknown key <\\x1B]0;x\\x07>");
  EXPECT_EQ(console::ReasonJson(Refusal(ReasonCode::kUnknownKey, {"\x1b"})),
            "{\"code\":" + std::to_string(static_cast<int>(ReasonCode::kUnknownKey)) +
                ",\"args\":[\"\\\\x1B\"],\"cause\":null}");
}
