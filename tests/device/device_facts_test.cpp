/*
 * Checks how a JSON file is laid over the built-in facts: what it changes, what it leaves, and how
 * a file that does not fit is refused. Each test writes its own phone.json into a temporary folder
 * and loads it; LoadError turns the refusal into text that can be compared.
 */
#include "device/device_facts.h"

#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "base/files.h"
#include "support/temp_folder.h"

namespace dotloom {
namespace {

using testing::HasSubstr;

// When the load succeeds this gives "no error", which matches none of the expected messages, so a
// file wrongly accepted fails its case. Exceptions other than std::runtime_error pass through and
// fail the test.
std::string LoadError(const std::string& text) {
  TempFolder folder;
  const std::filesystem::path file = folder.Path() / "phone.json";
  WriteFileAtomically(file, text);
  try {
    DeviceFacts::Load(file);
  } catch (const std::runtime_error& error) {
    return error.what();
  }
  return "no error";
}

TEST(DeviceFactsTest, AFileOverTheShippedFactsChangesOnlyWhatItNames) {
  TempFolder folder;
  // Only "fill" is named under ads/rewarded, so the merge has to go key by key; replacing the
  // whole object would lose "seconds".
  WriteFileAtomically(
      folder.Path() / "phone.json",
      R"({"ads": {"rewarded": {"fill": false}}, "remote": {"new_key": "x"}, "ab": {"groups": {"t": "g"}}})");
  const Json facts = DeviceFacts::Load(folder.Path() / "phone.json");

  EXPECT_EQ(*DeviceFacts::Find(facts, "ads/rewarded/fill"), false);
  EXPECT_EQ(*DeviceFacts::Find(facts, "ads/rewarded/seconds"), 5.0) << "its neighbours stay";
  EXPECT_EQ(*DeviceFacts::Find(facts, "remote/enable_coins"), 1);
  // New keys are welcome under "remote", while an unknown one under "phone" is refused in the next
  // test.
  EXPECT_EQ(*DeviceFacts::Find(facts, "remote/new_key"), "x");
  EXPECT_EQ(*DeviceFacts::Find(facts, "module_version"), "4.17.0");
  EXPECT_EQ(DeviceFacts::Find(facts, "ads/nothing"), nullptr);
}

TEST(DeviceFactsTest, ADamagedOrWronglyTypedFileGivesOneLineThatNamesTheKey) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"ads": {"rewarded": {"fill": "yes"}}})", R"("ads/rewarded/fill" should be a boolean, not a text)"},
      {R"({"session": {"merge_seconds": [30]}})", R"("session/merge_seconds" should be a number, not a list)"},
      {R"({"phone": {"no_such": 1}})", R"(the device has no fact "phone/no_such")"},
      {R"({"ads": 3})", R"("ads" should be an object, not a number)"},
      {R"({"ads": {"rewarded": )", "it is not valid JSON"},
      {"[1, 2]", "it is not a JSON object"},
  };
  for (const auto& [text, message] : cases) {
    const std::string error = LoadError(text);
    EXPECT_THAT(error, HasSubstr(message)) << text;
    EXPECT_THAT(error, HasSubstr("phone.json"));
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
  EXPECT_THROW(DeviceFacts::Load("/no/such/file.json"), std::runtime_error);
}

}  // namespace
}  // namespace dotloom
