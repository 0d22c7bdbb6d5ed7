/*
 * Takes the preferences through restarts, failed writes and damaged files. The store is shared
 * state behind free functions, so the fixture opens it on a file in a temporary folder and closes
 * it afterwards. Setting a value changes memory, Save brings it to disk, and opening a file
 * replaces what was held. The tests mostly look at what a fresh start finds.
 */
#include "engine/assets/preferences.h"

#include <sys/stat.h>

#include <functional>

#include "base/files.h"
#include "engine/tasks/workers.h"
#include "support/temp_folder.h"
#include "support/world_fixture.h"

namespace dotloom {
namespace {

using namespace Preferences;

class PreferencesTest : public WorldTest {
 protected:
  PreferencesTest() { Open(m_file); }
  ~PreferencesTest() override { Close(); }

  // Starts again from what a killed process would have left on disk.
  void Crash() {
    // The copy is taken before the store is opened anew, so values that are still only in memory
    // cannot slip into it.
    const auto left = m_temp.Path() / NewGuid();
    copy_file(m_file, left);
    Open(m_file = left);
  }

  TempFolder m_temp;
  // Must stay below m_temp, whose path it is built from.
  std::filesystem::path m_file = m_temp.Path() / "preferences.json";
};

TEST_F(PreferencesTest, ValuesKeepTheirTypesAcrossARestart) {
  SetInt("int", INT_MIN);
  // A whole number must stay a float after the restart, so that GetInt below gives its default of
  // 7 and not 2.
  SetFloat("whole", 2);
  SetFloat("third", 1.0f / 3);
  // JSON has no number for infinity, so this value needs a form of its own.
  SetFloat("endless", INFINITY);
  // The last byte is not valid UTF-8 and comes back as the replacement character.
  SetString("text", "1\nдва\xFF");
  SetString("empty", "");
  SetInt("deleted", 1);
  ASSERT_TRUE(Save());
  // The key is already on disk by now, so the deletion has to reach the file too.
  DeleteKey("deleted");
  ASSERT_TRUE(Save());
  Crash();

  EXPECT_EQ(GetInt("int"), INT_MIN);
  EXPECT_EQ(GetFloat("whole"), 2);
  EXPECT_EQ(GetFloat("third"), 1.0f / 3);
  EXPECT_EQ(GetFloat("endless"), INFINITY);
  EXPECT_EQ(GetString("text"), "1\nдва\uFFFD");
  EXPECT_EQ(GetString("empty"), "");
  EXPECT_FALSE(HasKey("deleted"));
  EXPECT_EQ(GetInt("whole", 7), 7);
  EXPECT_EQ(GetString("int"), std::nullopt);
}

TEST_F(PreferencesTest, AFailedSaveIsReportedAndMadeUpForUnasked) {
  SetInt("coins", 1);
  ASSERT_TRUE(Save());
  const std::string before = ReadTextFile(m_file);
  SetInt("coins", 2);
  {
    const ScopedWriteFault fullDisk;
    EXPECT_FALSE(Save());
  }
  // A failed save leaves the earlier file whole.
  EXPECT_EQ(ReadTextFile(m_file), before);

  // Save is not called again: the store retries by itself as time passes, and draining the workers
  // lets that write finish before the disk is read.
  StepSeconds(1);
  Workers::Drain();
  Crash();
  EXPECT_EQ(GetInt("coins"), 2);
}

TEST_F(PreferencesTest, ALogHookMaySaveWhenItHearsOfAFailedSave) {
  const Object listener;
  bool savedByHook = false;
  std::optional<ScopedWriteFault> fullDisk(std::in_place);
  Log::AddHook(&listener, [&](const LogEntry&) {
    // The fault must end before the inner Save. Otherwise that would fail as well, log again and
    // call this hook once more.
    fullDisk.reset();
    savedByHook = Save();
  });
  SetInt("coins", 1);
  EXPECT_FALSE(Save());
  EXPECT_TRUE(savedByHook && exists(m_file));
}

TEST_F(PreferencesTest, DamageCostsNoMoreThanItMust) {
  // 4294967299 is 2^32 + 3, which would turn into 3 if it were cut to 32 bits. Unusable entries
  // are dropped one by one, and the good one stays.
  WriteFileAtomically(m_file, R"({"good": 3, "list": [1], "huge": 4294967299, "odd": {"float": 1}})");
  Open(m_file);
  EXPECT_EQ(GetInt("good"), 3);
  EXPECT_FALSE(HasKey("list") || HasKey("huge") || HasKey("odd"));

  WriteFileAtomically(m_file, R"({"good": 3, "cut)");
  Open(m_file);
  EXPECT_FALSE(HasKey("good"));
  EXPECT_EQ(ReadTextFile(m_file.string() + ".damaged"), R"({"good": 3, "cut)");
}

// Whatever stands in the file's place and can never be read as one is set aside like a damaged file, and the game
// starts with no preferences and keeps the next ones there.
TEST_F(PreferencesTest, WhatIsNoReadableFileIsSetAsideAndReplaced) {
  namespace fs = std::filesystem;
  // A pipe without a writer would block a plain open for reading, and the looping link points at
  // itself.
  const std::vector<std::pair<std::string, std::function<void(const fs::path&)>>> cases{
      {"a folder", [](const fs::path& file) { fs::create_directories(file / "inside"); }},
      {"a pipe", [](const fs::path& file) { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); }},
      {"a link loop", [](const fs::path& file) { fs::create_symlink(file.filename(), file); }},
      {"a file above the cap",
       [](const fs::path& file) {
         WriteFileAtomically(file, std::string_view("{}"));
         fs::resize_file(file, kMaxFileSize + 1);  // Sparse: it takes no room.
       }},
  };
  for (const auto& [what, make] : cases) {
    Close();
    const fs::path file = m_temp.Path() / NewGuid() / "preferences.json";
    fs::create_directories(file.parent_path());
    make(file);
    EXPECT_NO_THROW(Open(file)) << what;
    // Looks at the link itself, since following it would not lead to a file.
    EXPECT_TRUE(fs::exists(fs::symlink_status(file.string() + ".damaged"))) << what;
    SetInt("coins", 5);
    EXPECT_TRUE(Save()) << what;
    Open(file);
    EXPECT_EQ(GetInt("coins"), 5) << what;
  }
}

}  // namespace
}  // namespace dotloom
