/*
 * Exercises the storage layer from records to folders by writing real files in the fixture's data
 * folder and reading them back. Saves reach Serializer directly, as a task, or through the
 * SavesInOrder queue. A failed save is remembered for its path, and SaveFailureNotice tells the
 * player about failures under the saves folder. Queued saves must be waited for before their file
 * is checked. The later tests cover value conversion, accessors, byte order and the preparation of
 * the data folders.
 */
#include <gmock/gmock.h>

#include "base/files.h"
#include "base/nrbf/sample_records.h"
#include "engine/native/native_bridge.h"
#include "engine/scene/world.h"
#include "engine/tasks/in_order.h"
#include "game/core/app_paths_config.h"
#include "game/core/storage/accessors.h"
#include "game/core/storage/bit_converter.h"
#include "game/core/storage/save_failure_notice.h"
#include "game/core/storage/saves_in_order.h"
#include "game/core/storage/serializable_values.h"
#include "game/core/storage/serializer.h"
#include "game/data_folder_fixture.h"
#include "game/services/helpers.h"
#include "game/ui/localization/localization_manager.h"
#include "game/ui/localization/lockit_info.h"

namespace dotloom {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::HasSubstr;

// The fixture is also an Object so that it can own the log hook, the native handler and the
// routine that its tests start. Only the latest log message is kept, so a test must check it
// before the next operation logs something.
struct SerializerTest : DataFolderTest, Object {
  SerializerTest() {
    Log::AddHook(this, [this](const LogEntry& entry) { logged = entry.message; });
  }

  std::string file = folder.Path() / "record";
  std::string logged;
};

TEST_F(SerializerTest, AFailedSaveKeepsTheOldFileAndIsRememberedUntilASaveOrLoadSucceeds) {
  ASSERT_TRUE(Serializer::SaveToFile(file, Dot{1}));
  const auto failToSave = [&] {
    // Writes fail only while this object lives. It ends with the lambda, so saves after the call
    // work again.
    const ScopedWriteFault fullDisk;
    EXPECT_FALSE(Serializer::SaveToFile(file, Dot{2}));
    EXPECT_THAT(logged, HasSubstr("write_exception"));
  };
  failToSave();
  // A load as the wrong type fails and does not clear the remembered error; the correct load after
  // it does, and also shows that the failed save left the old record whole.
  EXPECT_FALSE(Serializer::LoadFromFile<Album>(file));
  EXPECT_TRUE(Serializer::Errors(file));
  EXPECT_THAT(Serializer::LoadFromFile<Dot>(file), testing::Pointee(Dot{1}));
  EXPECT_FALSE(Serializer::Errors(file));
  // The load has cleared the error, so a second failure is needed to show that a good save clears
  // it too.
  failToSave();
  EXPECT_TRUE(Serializer::SaveToFile(file, Dot{3}));
  EXPECT_FALSE(Serializer::Errors(file));
}

// Nobody heard of a save in order that failed: a read of the old file, such as the menu's, leaves it remembered, so
// that the cloud does not take that file for the game's newer state; a save that succeeds forgets it.
TEST_F(SerializerTest, AFailedSaveInOrderIsRememberedPastReadsUntilASaveSucceeds) {
  ASSERT_TRUE(Serializer::SaveToFile(file, Dot{1}));
  {
    const ScopedWriteFault fullDisk;
    SavesInOrder::Post(file, [this] { Serializer::SaveToFile(file, Dot{2}); });
    // The wait has to be inside the block: a save that ran after the fault ended would succeed.
    SavesInOrder::WaitFor(file);
  }
  EXPECT_THAT(Serializer::LoadFromFile<Dot>(file), testing::Pointee(Dot{1}));
  EXPECT_TRUE(Serializer::Errors(file));
  SavesInOrder::Post(file, [this] { Serializer::SaveToFile(file, Dot{3}); });
  SavesInOrder::WaitFor(file);
  EXPECT_FALSE(Serializer::Errors(file));
}

TEST_F(SerializerTest, FailedLoadsAnswerNullAndSayWhy) {
  WriteFileAtomically(file, "damaged");
  // The three paths are a file with unreadable content, a missing file, and a file whose parent
  // does not exist. The last counts as a read error and not as a missing file.
  const std::pair<std::string, const char*> cases[] = {
      {file, "read_exception"}, {file + "2", "no_file"}, {file + "2/below", "read_exception"}};
  for (const auto& [path, kind] : cases) {
    // Declared inside the loop, so an error from the previous path cannot satisfy the check.
    std::exception_ptr error;
    EXPECT_FALSE(Serializer::LoadFromFile<Dot>(path, &error));
    EXPECT_TRUE(error);
    EXPECT_THAT(logged, HasSubstr(kind));
    // Only failed saves are remembered for a path; a failed load is reported through the pointer
    // and the log.
    EXPECT_FALSE(Serializer::Errors(path));
  }
  EXPECT_FALSE(Serializer::LoadFromStream<Dot>(AsBytes("damaged")));
}

TEST_F(SerializerTest, TheBinderReadsOldDictionariesAsOldSaveDataDictionary) {
  using Old = OldSaveDataDictionary<std::string, int>;
  // The file names the plain dictionary type, so reading it as the old type is refused until the
  // flag lets the binder substitute one for the other. The entries keep their stored order, b
  // before a.
  ASSERT_TRUE(Serializer::SaveToFile(file, OrderedMap<std::string, int>{{"b", 2}, {"a", 1}}));
  EXPECT_FALSE(Serializer::LoadFromFile<Old>(file));
  EXPECT_THAT(logged, HasSubstr("read_exception"));
  const auto bound = Serializer::LoadFromFile<Old>(file, true);
  ASSERT_TRUE(bound);
  EXPECT_THAT(*bound, ElementsAre(std::pair("b", 2), std::pair("a", 1)));

  // Once saved from the old type, the file carries that type's name and loads without the binder.
  // It can still be read as the plain dictionary too.
  ASSERT_TRUE(Serializer::SaveToFile(file, *bound));
  EXPECT_THAT(ReadTextFile(file), HasSubstr("OldSaveDataDictionary`2[[System.String, mscorlib"));
  EXPECT_TRUE(Serializer::LoadFromFile<Old>(file));
  EXPECT_TRUE((Serializer::LoadFromFile<OrderedMap<std::string, int>>(file)));
}

TEST_F(SerializerTest, LoadingManyFilesAtOnceReadsThemThroughTheBinderWhenAsked) {
  constexpr int kFiles = 64;  // Enough that the workers usually read some of them, which then bind too.
  std::vector<std::string> files;
  for (int index = 0; index < kFiles; ++index) {
    files.push_back(folder.Path() / ("record" + std::to_string(index)));
    ASSERT_TRUE(Serializer::SaveToFile(files.back(), OrderedMap<std::string, int>{{"n", index}}));
  }
  using Old = OldSaveDataDictionary<std::string, int>;
  const auto bound = Serializer::LoadFromFiles<Old>(files, true);
  for (int index = 0; index < kFiles; ++index) {
    // Results keep the order of the paths, whichever thread read each file.
    ASSERT_TRUE(bound[index]) << files[index];
    EXPECT_THAT(*bound[index], ElementsAre(std::pair("n", index)));
  }
  // Without the flag each file fails on its own and leaves a null in its place; the call as a
  // whole still returns.
  EXPECT_THAT(Serializer::LoadFromFiles<Old>(files), testing::Each(testing::IsNull()));
}

// The path is taken by value because a coroutine keeps its own copy of such a parameter across
// suspensions. The result goes through a pointer, so the variable behind it must outlive the
// routine.
Task<> SaveChangeAndLoad(std::string file, std::shared_ptr<Link>* loaded) {
  Stamp stamp;
  stamp.id = "at the call";
  auto saving = Serializer::SaveToFileAsync<Link>(file, stamp);
  // The record changes after the call but before the await, so the save must have taken its copy
  // when it was called.
  stamp.id = "later";
  if (co_await std::move(saving)) *loaded = co_await Serializer::LoadFromFileAsync<Link>(file);
}

TEST_F(SerializerTest, AnAsynchronousSaveStoresTheWholeRecordAsItWasAtTheCall) {
  std::shared_ptr<Link> loaded;
  // Frames are stepped until the routine has ended, and only then is its result read.
  for (const Routine routine = Routine::Start(this, SaveChangeAndLoad(file, &loaded)); routine.IsRunning();)
    StepFrames();
  // The record was saved and loaded as a Link, yet a Stamp comes back, so the fields of the
  // derived type were stored as well.
  const auto stamp = std::dynamic_pointer_cast<Stamp>(loaded);
  ASSERT_TRUE(stamp);
  EXPECT_EQ(stamp->id, "at the call");
}

// A quit runs what AfterAll has waiting, once its saves have landed, and what those calls post in turn; each runs
// once, the quit or the next frame. What a reset of the world drops is not run by a later quit.
TEST_F(SerializerTest, AQuitRunsTheCallsAfterTheSavesInOrderOnceAndAResetDropsThem) {
  std::vector<std::string> calls;
  {
    const InOrder::Hold held;
    SavesInOrder::Post(file, [this] { Serializer::SaveToFile(file, Dot{1}); });
    SavesInOrder::AfterAll([&] {
      // The text records whether the file existed when the call ran, so the list shows the order
      // of save and call.
      calls.push_back(fs::exists(file) ? "after the save" : "before the save");
      // Work posted from inside a call belongs to the same quit, so running a single round would
      // leave the file at Dot{1} and the second entry out.
      SavesInOrder::Post(file, [this] { Serializer::SaveToFile(file, Dot{2}); });
      SavesInOrder::AfterAll([&] { calls.push_back("posted by a call"); });
    });
  }
  SavesInOrder::RunAfterAllNow();
  EXPECT_THAT(calls, ElementsAre("after the save", "posted by a call"));
  EXPECT_THAT(Serializer::LoadFromFile<Dot>(file), testing::Pointee(Dot{2}));
  // Waiting calls also run on a coming frame, so frames are stepped to show that the quit has used
  // them up.
  StepFrames(2);
  EXPECT_EQ(calls.size(), 2u) << "a call ran again at the next frame";

  SavesInOrder::AfterAll([&] { calls.push_back("dropped"); });
  World::Reset();
  World::CreateScene("Test");
  SavesInOrder::RunAfterAllNow();
  StepFrames(2);
  EXPECT_EQ(calls.size(), 2u) << "a call that the reset dropped ran";
}

// The player hears once that their saves fail, after the texts are there, and again only after a run of good saves.
TEST_F(SerializerTest, ThePlayerIsToldOnceARunOfTheirSavesFails) {
  std::vector<std::string> toasts;
  NativeBridge::Register(this, Helpers::SystemTool, "Toast",
                         [&](const std::string& message, bool) { toasts.push_back(message); });
  const std::string work = AppPathsConfig::SavesPath() + "work.dat";
  const std::string index = AppPathsConfig::SavesPath() + "index.swl";
  const std::string cache = AppPathsConfig::DownloadsPath() + "cache.bin";
  const auto save = [](const std::string& path, bool fails) {
    // The fault is created only when asked for and ends with the lambda, so each save fails or
    // succeeds independently of the next.
    std::optional<ScopedWriteFault> fullDisk;
    if (fails) fullDisk.emplace();
    Serializer::SaveToFile(path, Dot{1});
  };

  // A file under the downloads folder does not count as the player's save, so its failure raises
  // no notice.
  save(cache, true);
  StepFrames(2);
  EXPECT_FALSE(SaveFailureNotice::Failing()) << "a copy of the server's";
  save(work, true);
  StepFrames(2);
  EXPECT_TRUE(toasts.empty()) << "not before the texts";
  // The failure above came before there was any text to show. Supplying the text lets the waiting
  // message out without another failed save.
  LocalizationManager::Instance().ApplyLockit(std::make_shared<OneLanguageLockitInfo>(
      "en-US", TextsByName{{SaveFailureNotice::kTextKey, "Not saved"}}, "en-US"));
  StepFrames(2);
  EXPECT_THAT(toasts, ElementsAre("Not saved"));

  // Failures are tracked per file: work recovers here but index does not, so the run goes on and
  // no second message appears.
  save(index, true);
  save(work, true);
  save(work, false);
  StepFrames(2);
  EXPECT_TRUE(SaveFailureNotice::Failing()) << "the index still fails";
  save(index, false);
  EXPECT_FALSE(SaveFailureNotice::Failing());
  // The good save of index ended the run, so this failure starts a new one and is announced again.
  save(work, true);
  StepFrames(2);
  EXPECT_THAT(toasts, ElementsAre("Not saved", "Not saved"));
}

TEST(SerializableValues, ConvertAndComeBackFromAFile) {
  const auto stored = [](auto record) { return Nrbf::Read<decltype(record)>(Nrbf::Write(record)); };
  const Quat rotation(0.1f, 0.2f, 0.3f, 0.4f);
  EXPECT_EQ(stored(SerializableQuaternion::From(rotation)).ToQuaternion(), rotation);
  EXPECT_EQ(stored(SerializableRect::From({0.1f, 2, 3, 4})).ToRect(), (Rect{0.1f, 2, 3, 4}));
  // Half of 255 is 127.5 and is stored as 128. Alpha is not kept: 0 goes in and 255 comes back.
  EXPECT_EQ(stored(SerializableColor::From({1, 0.5f, 0, 0})).ToOrrinEngineColor(), Color(Color32{255, 128, 0, 255}));
  // 1.01 x 255 is about 257.6, more than a byte holds, and is refused instead of wrapping round.
  EXPECT_THROW(SerializableColor::From({1.01f, 0, 0}), std::overflow_error);
}

TEST(Accessors, ReadAndWriteFieldsAndPropertiesAlike) {
  SerializableRect rect;
  const FieldAccessor<SerializableRect, float> field("X", &SerializableRect::x);
  const PropertyAccessor<SerializableRect, Rect> property(
      "Rect", {[](const SerializableRect& record) { return record.ToRect(); },
               [](SerializableRect& record, Rect value) { record = SerializableRect::From(value); }});
  // The call goes through the interface, so code that knows only the value's type can set the
  // field.
  for (const IAccessor<SerializableRect, float>* accessor : {&field}) accessor->SetValue(rect, 3);
  // The property replaces the whole record, so x has to be read back first; the 3 set through the
  // field survives that way.
  property.SetValue(rect, {property.GetValue(rect).x, 1, 2, 4});
  EXPECT_EQ(rect, (SerializableRect{3, 1, 2, 4}));
  EXPECT_EQ(field.Name() + property.Name(), "XRect");
}

TEST(BitConverter, WritesLowByteFirstOrNothing) {
  // The bytes start as 9 so that untouched ones show. 258 is 1 x 256 + 2, so bytes 1 to 4 become
  // 2, 1, 0, 0; the flag goes into byte 5, and byte 0 stays 9.
  Bytes bytes(6, 9);
  BitConverterNonAlloc::GetBytes(258, bytes, 1);
  BitConverterNonAlloc::GetBytes(true, bytes, 5);
  // An int takes four bytes: from offset 3 only three remain, and 7 is beyond the end. The final
  // comparison shows that neither attempt wrote part of its value.
  for (const size_t offset : {3, 7})
    EXPECT_THROW(BitConverterNonAlloc::GetBytes(-1, bytes, offset), std::invalid_argument);
  EXPECT_THAT(bytes, ElementsAre(9, 2, 1, 0, 0, 1));
}

using AppPaths = DataFolderTest;

TEST_F(AppPaths, TheFirstUseMakesTheFoldersAndClearsOnlyTheTopOfTheCache) {
  const fs::path cache = Application::CacheFolder(), save = folder.Path() / "Saves/work";
  // The files must exist before the first request for a path, since that request prepares the
  // folders and clears the cache.
  for (const fs::path& file : {cache / "old", cache / "below/kept", save}) {
    fs::create_directories(file.parent_path());
    WriteFileAtomically(file, "x");
  }
  EXPECT_EQ(AppPathsConfig::SavesPath() + "work", save);
  for (const char* name : {"Photos", "SavedImages", "StreamingAssets"})
    EXPECT_TRUE(fs::is_directory(folder.Path() / name));
  EXPECT_FALSE(fs::exists(cache / "old"));
  // The clearing happens once: a file added after the first use survives the next request for a
  // path.
  WriteFileAtomically(cache / "new", "x");
  AppPathsConfig::PhotosPath();
  for (const fs::path& file : {cache / "new", cache / "below/kept", save}) EXPECT_TRUE(fs::exists(file)) << file;
}

// The program sweeps its whole data folder as it starts; the first use must not sweep it again, which would also take
// a write's file from under it, but a folder that the start did not sweep is swept, as a test's or a later one is.
TEST_F(AppPaths, TheFirstUseRemovesUnfinishedWritesUnlessTheStartSweptThatFolder) {
  TempFolder later;
  for (const auto& [data, sweptAtStart] : {std::pair{&folder, true}, {&later, false}}) {
    // Pointing the program at another data folder makes the next request for a path a first use
    // again.
    Application::Configure({.dataFolder = data->Path()});
    if (sweptAtStart) AppPathsConfig::SweptAtStart(data->Path().string() + "/");
    const fs::path torn = data->Path() / "Saves/.unfinished-write-1-1";
    fs::create_directories(torn.parent_path());
    WriteFileAtomically(torn, "x");
    AppPathsConfig::SavesPath();
    // The unfinished file remains only in the folder reported as swept; in the other one, asking
    // for the saves path has removed it.
    EXPECT_EQ(fs::exists(torn), sweptAtStart) << data->Path();
  }
}

}  // namespace
}  // namespace dotloom
