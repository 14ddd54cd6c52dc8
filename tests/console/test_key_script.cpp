// The numbers of edit items in key scripts: a value that is not a finite
// number of single precision is refused as a bad value, named.
#include <gtest/gtest.h>

#include <string>

#include "console/key_script.h"

TEST(KeyScript, EditValuesThatAreNotFiniteSingleNumbersAreRefusedByName) {
  const std::pair<std::string, std::string> cases[] = {
      {"<set 1 A nan>", "bad value \"nan\" in <set 1 A nan>"},
      {"<set 1 A NaN>", "bad value \"NaN\" in <set 1 A NaN>"},
      {"<move 2 inf 0>", "bad value \"inf\" in <move 2 inf 0>"},
      {"<move 2 0 -infinity>", "bad value \"-infinity\" in <move 2 0 -infinity>"},
      {"<pan 1e39 0>", "bad value \"1e39\" in <pan 1e39 0>"},
      {"<zoom-in 300 -1e39>", "bad value \"-1e39\" in <zoom-in 300 -1e39>"},
      {"<weight 1 0x1p3>", "bad value \"0x1p3\" in <weight 1 0x1p3>"},
      {"<ac+ 1 1..5 0>", "bad value \"1..5\" in <ac+ 1 1..5 0>"},
  };
  for (const auto& [script, refusal] : cases) {
    const auto items = console::ParseKeyScript("<revision 4>" + script);
    ASSERT_FALSE(items.has_value()) << script;
    EXPECT_EQ(items.reason().code, console::ReasonCode::kBadEditValue) << script;
    EXPECT_EQ(console::English(items.reason()).rfind(refusal, 0), 0u) << console::English(items.reason());
  }
  // The largest single number is a value; an edit of the wrong shape is
  // still no key at all.
  EXPECT_TRUE(console::ParseKeyScript("<revision 4><pan 3.4028235e38 0>").has_value());
  const auto shapeless = console::ParseKeyScript("<revision 4><set 1 A>");
  ASSERT_FALSE(shapeless.has_value());
  EXPECT_EQ(shapeless.reason().code, console::ReasonCode::kUnknownKey);
}
