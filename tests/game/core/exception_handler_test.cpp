/*
 * Drives the error log through the file it leaves in the fixture's data folder: each test sends
 * messages by way of Log or HandleLog and compares the text read back. The fixture's clock
 * supplies the time stamps and the stored count SessionIdException decides when a file is full, so
 * the order of calls within a test fixes the expected text.
 */
#include "game/core/exception_handler.h"

#include <gmock/gmock.h>

#include "base/files.h"
#include "game/core/app_data/app_data.h"
#include "game/core/app_paths_config.h"
#include "game/data_folder_fixture.h"

namespace dotloom {
namespace {

using testing::HasSubstr;
using testing::StartsWith;

struct ExceptionLogTest : DataFolderTest {
  std::string Logged() const { return ReadTextFile(log->LogFilePath()); }

  Handle<ExceptionHandler> log = ExceptionHandler::Instance();
};

TEST_F(ExceptionLogTest, AFreshInstallGetsOneHeaderAndThenOnlyErrorsAndExceptions) {
  log->Initialize();
  log->Initialize();
  std::string digits = Application::Version();
  // Only the digits of the version go into the file name, so 5.2.1 would give log521.txt.
  std::erase_if(digits, [](char letter) { return !isdigit(letter); });
  EXPECT_EQ(log->LogFilePath(), folder.Path().string() + "/log" + digits + ".txt");

  const std::string header = Logged();
  EXPECT_THAT(header, StartsWith("======03/10/2024 01:00:00======\n====== SessionId = 0======\n"));
  EXPECT_THAT(header, HasSubstr("SystemInfo.PersistentDataPath = " + AppPathsConfig::SavesPath() + "\n"));
  EXPECT_THAT(header, HasSubstr("SystemInfo.ChangePersistentDataPath = False\n"));
  EXPECT_THAT(header, testing::EndsWith("===========================================\n\n\n"));
  EXPECT_EQ(AppData::PersistentDataPath.Get(), AppPathsConfig::SavesPath());

  // From 01:00 the clock moves 847 minutes to 15:07. The stamps below read 03:07, as the hour is
  // written in twelve-hour form with no morning or afternoon mark.
  clock.Advance(TimeSpan::FromMinutes(14 * 60 + 7));  // 15:07 in local time.
  Log::Warning("ignored");
  Log::Error("broken");
  log->HandleLog("thrown", "in the board", LogLevel::Exception);
  // The file already has its header, so this call adds nothing to the expected text.
  log->GetSystemInfo();
  EXPECT_EQ(Logged(), header +
                          "[10.03.2024 03:07:00] <Error> broken\n\n"
                          "[10.03.2024 03:07:00] <Exception> thrown\nin the board\n");
  // Three writes are counted: the header, the error and the exception. The ignored warning is not
  // one of them.
  EXPECT_EQ(AppData::SessionIdException.Get(), 3);
}

TEST_F(ExceptionLogTest, TheWriteAfterTheFiftiethStartsANewFile) {
  log->Initialize();
  // Setting the stored count to the limit takes the place of fifty real writes. The next message
  // replaces the old text, header included, and counting begins again at 1.
  AppData::SessionIdException.Set(ExceptionHandler::kWritesPerFile);
  Log::Error("fresh");
  EXPECT_THAT(Logged(), StartsWith("[10.03.2024 01:00:00] <Error> fresh"));
  EXPECT_EQ(AppData::SessionIdException.Get(), 1);
  EXPECT_EQ(ExceptionHandler::Instance(), log);
}

TEST_F(ExceptionLogTest, ALogThatCannotBeWrittenStopsNothingAndItsHeaderComesLater) {
  // A link into a folder that does not exist: the file counts as missing and no write can create it.
  std::string digits = Application::Version();
  std::erase_if(digits, [](char letter) { return !isdigit(letter); });
  const std::filesystem::path path = folder.Path() / ("log" + digits + ".txt");
  std::filesystem::create_symlink(folder.Path() / "gone" / "log.txt", path);
  EXPECT_NO_THROW(log->Initialize());
  EXPECT_NO_THROW(Log::Error("lost"));

  // With the link gone the path can be written again. The next call finds no file and writes the
  // header, while the message that failed earlier is not kept for a retry.
  std::filesystem::remove(path);
  log->GetSystemInfo();
  EXPECT_THAT(Logged(), StartsWith("======"));
  EXPECT_THAT(Logged(), testing::Not(HasSubstr("lost")));
}

// One log lives for the run: a second one that comes into being takes its node with it there and then.
TEST_F(ExceptionLogTest, ASecondLogIsGoneAtOnceAndTheFirstStays) {
  const Handle<Node> node = Node::Create("second");
  const Handle<ExceptionHandler> second = node->AddComponent<ExceptionHandler>();
  // No frame is stepped before these checks, so a removal put off to the end of the frame would
  // fail them.
  EXPECT_FALSE(node);
  EXPECT_FALSE(second);
  EXPECT_EQ(ExceptionHandler::Instance(), log);
}

}  // namespace
}  // namespace dotloom
