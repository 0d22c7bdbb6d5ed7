// Here, since only the whole program has both the game's video exporter and the device's muxer.
#include <gmock/gmock.h>

#include "base/strings.h"
#include "device/device.h"
#include "engine/assets/image_codec.h"
#include "engine/native/native_bridge.h"
#include "engine/native/programs.h"
#include "engine/platform/application.h"
#include "engine/render/texture.h"
#include "engine/scene/templates.h"
#include "engine/tasks/workers.h"
#include "game/core/app_data/app_data.h"
#include "game/saves/saved_work_data.h"
#include "game/winscreen/video/video_creator_wrapper.h"
#include "support/real_time.h"
#include "support/temp_folder.h"
#include "support/world_fixture.h"

namespace dotloom {
namespace {

// Side of the square picture in cells, and also the number of replay frames, since the loop below
// adds a step for each row.
constexpr int kCells = 8;

class VideoExportTest : public WorldTest {
 protected:
  VideoExportTest() {
    Application::Configure({.dataFolder = folder.Path()});
    device.emplace(DeviceSettings{.headless = true});
    // The export template is put into the world and given a frame before a test calls the video
    // creator.
    Template::Load("winscreen/export").Instantiate();
    NativeBridge::Messages(Device::kSdkChannel)
        .Add(&m_listener, [this](const std::string& name, const std::string& data) {
          // For VideoCreated the data is the path of the finished file, which the test hands to
          // ffprobe.
          if (name == "VideoCreated" || name == "VideoFailed") answer = {name, data};
        });
    StepFrames();
  }
  ~VideoExportTest() override {
    // The creator is reset and the workers drained before the device goes, so no background job is
    // left that could still use it.
    VideoCreatorWrapper::Reset();
    Workers::Drain();
    device.reset();
    AppData::Reset();
    Application::Configure({});
  }

  TempFolder folder;
  std::optional<Device> device;
  std::optional<std::pair<std::string, std::string>> answer;

 private:
  Object m_listener;
};

TEST_F(VideoExportTest, AReplayBecomesAVideoThatFfprobeReads) {
  auto work = std::make_shared<SavedWorkData>("work");
  work->Completed = true;
  Bitmap finished = Bitmap::Filled(kCells, kCells, {255, 140, 40, 255});
  work->Preview = EncodePng(finished);
  VideoCreatorWrapper::Init(work, nullptr);
  // The replay: a row more of the picture each frame.
  auto result = Texture::Create(kCells, kCells);
  result->Fill({255, 255, 255, 0});
  for (int y = 0; y < kCells; ++y) {
    for (int x = 0; x < kCells; ++x) result->SetPixel(x, y, finished.At(x, y));
    VideoCreatorWrapper::AddHistoryStep(nullptr, result);
  }
  VideoCreatorWrapper::CreateVideo(work, ShareType::ShareNative, {});
  // The export runs in real time, so the wait has a limit of 60 s. It is an assertion because
  // answer is dereferenced next.
  ASSERT_TRUE(StepUntil([this] { return answer.has_value(); }, std::chrono::seconds(60)));
  if (!Programs::IsInstalled("ffmpeg") || !Programs::IsInstalled("ffprobe")) {
    EXPECT_EQ(answer->first, "VideoFailed");  // Without ffmpeg the export says so.
    GTEST_SKIP() << "ffmpeg is not installed";
  }
  ASSERT_EQ(answer->first, "VideoCreated");
  // The option count_frames makes ffprobe decode the stream and count, and p=0 drops the section
  // name, so the output is just width, height and frame count.
  const std::optional<ProgramResult> probe =
      StepToResult(Programs::Run("ffprobe", {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                                             "stream=width,height,nb_read_frames", "-of", "csv=p=0", answer->second}));
  ASSERT_TRUE(probe);
  EXPECT_EQ(probe->exitCode, 0);
  // The replay's frames, then the closing sequence: 15 + 7 + 15 + 16.
  EXPECT_EQ(Trim(probe->output), fmt::format("640,640,{}", kCells + 15 + 7 + 15 + 16));
}

}  // namespace
}  // namespace dotloom
