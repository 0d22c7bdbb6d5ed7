/*
 * Checks the file side of the live-ops data: reading and saving JSON, saving bytes, and deleting
 * files and folders under a temporary data folder. A log hook gathers the messages, so a test can
 * tell a failure that is reported from one that is silent. JSON saves are queued and written on
 * another thread, and the last test holds that writer back to prove that reads and deletions on
 * the same path wait for it.
 */
#include "game/liveops/services/local_data_provider.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "base/files.h"
#include "game/core/storage/saves_in_order.h"
#include "game/core/storage/serializer.h"
#include "liveops_fixture.h"
#include "support/held_writer.h"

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
  // Starts as a number, so the null check below proves that a failed read clears the caller's
  // value and does not leave the old one in place.
  Json value = 1;
  EXPECT_FALSE(local->TryGetJson(path, value));
  EXPECT_TRUE(value.is_null());
  EXPECT_TRUE(logged.empty()) << "a missing file is normal";

  WriteFileAtomically(path, std::string_view("{\"NameEvent\":"));
  EXPECT_FALSE(local->TryGetJson(path, value));
  EXPECT_TRUE(value.is_null());
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_TRUE(logged[0].starts_with("File \"" + path + "\". Exception: ")) << logged[0];

  local->SaveJson(path, Json{{"a", 1}});
  ASSERT_TRUE(local->TryGetJson(path, value));
  EXPECT_EQ(value, (Json{{"a", 1}}));
}

TEST_F(LocalDataProviderTest, WritesNeedTheirFolderAndDeletionsAnswerWhetherSomethingWent) {
  // The folder does not exist yet. The save answers false and logs one line, and it does not
  // create the folder.
  EXPECT_FALSE(Run(local->SaveFileAsync(folder + "/banner.bin", Bytes{1, 2, 3})));
  EXPECT_EQ(logged.size(), 1u);
  EXPECT_FALSE(local->CheckAndDeleteDirectory(folder));
  // The inner folder and the file next to it are there so that the deletion meets a folder with
  // contents.
  std::filesystem::create_directories(folder + "/inner");
  EXPECT_TRUE(Run(local->SaveFileAsync(folder + "/banner.bin", Bytes{1, 2, 3})));
  EXPECT_TRUE(local->CheckAndDeleteFile(folder + "/banner.bin"));
  EXPECT_FALSE(local->CheckAndDeleteFile(folder + "/banner.bin"));
  EXPECT_TRUE(local->CheckAndDeleteDirectory(folder));
  EXPECT_FALSE(std::filesystem::exists(folder));
  EXPECT_TRUE(std::filesystem::exists(Downloads() + "ops_events/pfh"));
}

// The holiday's dates and config are written at every start: off the main thread, once a change, and only where the
// disk holds other bytes. A read or a deletion here waits for a write on its way, however its path was put together.
TEST_F(LocalDataProviderTest, JsonIsWrittenInOrderOnlyWhenItChangesAndReadsAndDeletionsWaitForIt) {
  std::filesystem::create_directories(folder);
  const std::string path = folder + "/last_dates.json";
  std::vector<std::thread::id> writers;
  // Sees the write steps and returns 0 to let them go ahead. It notes the thread for this target
  // only, so the size of the list is the number of real writes.
  const ScopedWriteFault watch([&](const std::filesystem::path& target, WriteStep step) {
    if (step == WriteStep::Write && target == path) writers.push_back(std::this_thread::get_id());
    return 0;
  });
  // Declared outside the block on purpose. The future of std::async waits in its destructor, so
  // inside the block it would be destroyed before the held writer and wait for a write that could
  // not start.
  std::future<std::optional<Json>> read;
  {
    const HeldWriter writer;
    local->SaveJson(folder + "/./last_dates.json", Json{{"a", 1}});
    EXPECT_FALSE(std::filesystem::exists(path)) << "written at once";
    // Needs its own thread: the read blocks until the writer is let go, which this thread does at
    // the end of the block.
    read = std::async(std::launch::async, [&]() -> std::optional<Json> {
      Json value;
      return local->TryGetJson(path, value) ? std::optional(value) : std::nullopt;
    });
    EXPECT_EQ(read.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout) << "read before the write";
  }
  EXPECT_EQ(read.get(), (Json{{"a", 1}}));
  ASSERT_EQ(writers.size(), 1u);
  EXPECT_NE(writers[0], std::this_thread::get_id());
  local->SaveJson(path, Json{{"a", 1}});
  EXPECT_EQ(Run(local->GetJsonAsync(path)), (Json{{"a", 1}}));
  EXPECT_EQ(writers.size(), 1u) << "the same bytes written again";

  {
    const ScopedWriteFault fullDisk(path);
    local->SaveJson(path, Json{{"a", 2}});
    // Waits while the fault is still in place. Otherwise the queued write could run after the
    // block and succeed.
    SavesInOrder::WaitFor(path);
    EXPECT_TRUE(Serializer::Errors(path));
    EXPECT_TRUE(
        std::ranges::any_of(logged, [&](const std::string& line) { return line.find(path) != std::string::npos; }));
  }
  Json value;
  ASSERT_TRUE(local->TryGetJson(path, value));
  EXPECT_EQ(value, (Json{{"a", 1}})) << "the last good file kept";

  // A write queued in the folder lands before the folder goes, not after it into nothing.
  std::future<bool> deleted;
  {
    const HeldWriter writer;
    local->SaveJson(folder + "/config.json", Json{{"b", 1}});
    deleted = std::async(std::launch::async, [&] { return local->CheckAndDeleteDirectory(folder); });
    EXPECT_EQ(deleted.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout) << "deleted before it";
  }
  EXPECT_TRUE(deleted.get());
  // Lets a write that is still queued finish first, so the check below would catch one that came
  // after the deletion.
  SavesInOrder::WaitForAll();
  EXPECT_FALSE(std::filesystem::exists(folder));
  EXPECT_FALSE(Serializer::Errors(folder + "/config.json"));
}

}  // namespace
}  // namespace dotloom
