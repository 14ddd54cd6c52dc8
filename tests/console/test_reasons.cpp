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
                                             ",\"args\":[\"k\\\"9\\\\\\u000a\"],\"cause\":null}}");
  const std::string table = console::ReasonTableJson();
  EXPECT_EQ(table.find("{\"name\":\"System\",\"english\":\"{1}\"}"), 1u);
  EXPECT_NE(table.find("{\"name\":\"NotPng\",\"english\":\"not a PNG file\"}"), std::string::npos);
}
