#include "game/liveops/services/local_data_provider.h"

#include <gtest/gtest.h>

#include "base/files.h"
#include "liveops_fixture.h"

namespace dotloom {
namespace {

class LocalDataProviderTest : public LiveOpsTest {
 protected:
  LocalDataProviderTest() {
    Log::AddHook(&m_owner, [this](const LogEntry& entry) { logged.push_back(entry.message); });
  }

  std::vector<std::string> logged;
  std::string folder = Downloads() + "ops_events/pfh/pfh_a";

 private:
  Object m_owner;
};

TEST_F(LocalDataProviderTest, BrokenJsonIsLoggedWithItsPathAndMissingFilesAreNot) {
  std::filesystem::create_directories(folder);
  const std::string path = folder + "/config.json";
  Json value = 1;
  EXPECT_FALSE(local->TryGetJson(path, value));
  EXPECT_TRUE(value.is_null());
  EXPECT_TRUE(logged.empty()) << "a missing file is normal";

  WriteFileAtomically(path, std::string_view("{\"NameEvent\":"));
  EXPECT_FALSE(local->TryGetJson(path, value));
  EXPECT_TRUE(value.is_null());
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_TRUE(logged[0].starts_with("File \"" + path + "\". Exception: ")) << logged[0];

  EXPECT_TRUE(local->SaveJson(path, Json{{"a", 1}}));
  ASSERT_TRUE(local->TryGetJson(path, value));
  EXPECT_EQ(value, (Json{{"a", 1}}));
}

TEST_F(LocalDataProviderTest, WritesNeedTheirFolderAndDeletionsAnswerWhetherSomethingWent) {
  EXPECT_FALSE(Run(local->SaveFileAsync(folder + "/banner.bin", Bytes{1, 2, 3})));
  EXPECT_EQ(logged.size(), 1u);
  EXPECT_FALSE(local->CheckAndDeleteDirectory(folder));
  std::filesystem::create_directories(folder + "/inner");
  EXPECT_TRUE(Run(local->SaveFileAsync(folder + "/banner.bin", Bytes{1, 2, 3})));
  EXPECT_TRUE(local->CheckAndDeleteFile(folder + "/banner.bin"));
  EXPECT_FALSE(local->CheckAndDeleteFile(folder + "/banner.bin"));
  EXPECT_TRUE(local->CheckAndDeleteDirectory(folder));
  EXPECT_FALSE(std::filesystem::exists(folder));
  EXPECT_TRUE(std::filesystem::exists(Downloads() + "ops_events/pfh"));
}

}  // namespace
}  // namespace dotloom
