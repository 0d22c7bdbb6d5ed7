// The holiday bundles' reader answers none for what it cannot read, with one error line for a damaged or missing
// file that must be there, and none for an optional asset that is absent.
#include <gmock/gmock.h>

#include "base/log.h"
#include "base/nrbf/nrbf.h"
#include "engine/assets/bundle.h"
#include "game/liveops/holiday/pfh_balance.h"
#include "game/liveops/holiday/pfh_bundle_reader.h"
#include "game/liveops/holiday/pfh_localization_keys.h"
#include "game/ui/localization/lockit_info.h"
#include "support/zip_files.h"

namespace dotloom {
namespace {

class PfhBundleReaderTest : public testing::Test {
 protected:
  PfhBundleReaderTest() {
    Log::AddHook(&m_listener, [this](const LogEntry& entry) {
      if (entry.level == LogLevel::Error) errors.push_back(entry.message);
    });
  }

  static std::shared_ptr<const Bundle> BundleOf(const std::vector<std::pair<std::string, std::string>>& files) {
    return Bundle::FromBytes(MakeZip(files));
  }
  static std::string LockitBytes(const std::string& locale) {
    const Bytes bytes =
        Nrbf::Write(OneLanguageLockitInfo(locale, TextsByName{{"um_holiday_title", "Holidays"}}, locale));
    return std::string(bytes.begin(), bytes.end());
  }

  const PfhBundleReader reader;
  std::vector<std::string> errors;

 private:
  Object m_listener;
};

TEST_F(PfhBundleReaderTest, ABalanceThatIsNoJsonIsNoneWithOneCatchLine) {
  const auto bundle = BundleOf({{"config.json", "{\"milestones\": ["}});
  ASSERT_TRUE(bundle);
  EXPECT_FALSE(reader.GetBalanceConfig(bundle));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], testing::StartsWith("[Catch] "));

  errors.clear();
  EXPECT_FALSE(reader.GetUiResources(bundle));
  EXPECT_FALSE(reader.GetSettings(bundle));
  EXPECT_THAT(errors, testing::IsEmpty()) << "an absent asset is none, not a failure";
}

// The text table's file follows the supported locale, written with underscores; a table the bundle lacks is none.
TEST_F(PfhBundleReaderTest, TheTextTableIsReadByItsSupportedLocaleWithUnderscores) {
  const auto bundle = BundleOf({{"lockit_pt_BR.bytes", LockitBytes("pt-BR")}});
  ASSERT_TRUE(bundle);
  const auto table = reader.GetOneLanguageLockit("pt_BR", bundle);
  ASSERT_TRUE(table);
  EXPECT_EQ(table->Language(), "pt-BR");
  EXPECT_THAT(errors, testing::IsEmpty());

  EXPECT_FALSE(reader.GetOneLanguageLockit("de-DE", bundle));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], testing::StartsWith("[Catch] "));
}

}  // namespace
}  // namespace dotloom
