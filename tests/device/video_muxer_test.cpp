/*
 * Drives the video muxer by name through the native bridge and learns of the outcome from messages
 * on the SDK channel. The fixture points the data folder at a temporary one, starts a headless
 * device and records the messages, with the path that comes with a finished video. A test sends
 * Init, then frames, then CreateVideo, and steps the game while the work goes on.
 */
#include <gmock/gmock.h>

#include <filesystem>

#include "base/strings.h"
#include "device/device.h"
#include "engine/assets/image_codec.h"
#include "engine/native/native_bridge.h"
#include "engine/native/programs.h"
#include "engine/platform/application.h"
#include "engine/tasks/workers.h"
#include "support/real_time.h"
#include "support/temp_folder.h"
#include "support/world_fixture.h"

namespace dotloom {
namespace {

constexpr char kMuxer[] = "com.halvemoor.videoplugin.MMediaMuxer";
constexpr int kSide = 64;

class VideoMuxerTest : public WorldTest {
 protected:
  VideoMuxerTest() {
    Application::Configure({.dataFolder = folder.Path()});
    device.emplace(DeviceSettings{.headless = true});
    NativeBridge::Messages(Device::kSdkChannel)
        .Add(&m_listener, [this](const std::string& name, const std::string& data) {
          messages.push_back(name);
          if (name == "VideoCreated") video = data;
        });
  }
  // The workers are drained first, so that no job is still running when the device goes. The
  // settings are shared with later tests, so they are put back last.
  ~VideoMuxerTest() override {
    Workers::Drain();
    device.reset();
    Application::Configure({});
  }

  static Bytes Frame(Color32 color) { return EncodePng(Bitmap::Filled(kSide, kSide, color)); }

  TempFolder folder;
  std::optional<Device> device;
  std::vector<std::string> messages;
  std::string video;

 private:
  // Declared last, so it is destroyed before the strings that its handler writes to.
  Object m_listener;
};

TEST_F(VideoMuxerTest, TheFramesBecomeAVideoThatFfprobeReads) {
  // Both programs are needed: one to make the video, the other to measure it.
  if (!Programs::IsInstalled("ffmpeg") || !Programs::IsInstalled("ffprobe")) GTEST_SKIP() << "ffmpeg is not installed";
  NativeBridge::Call(kMuxer, "Init", kSide, kSide, std::string("Create Video!"), std::string("Wait"),
                     std::string("Share"), 3);
  NativeBridge::Call(kMuxer, "AddFrame", Frame({255, 0, 0, 255}));
  // A JPEG frame among PNG ones, as the closing sequence sends.
  NativeBridge::Call(kMuxer, "AddFrame", EncodeJpeg(Bitmap::Filled(kSide, kSide, {0, 0, 255, 255}), 100), 15, false);
  // If its count of 7 were used, the total below would be 39 instead of 32.
  NativeBridge::Call(kMuxer, "AddFrame", Bytes{1, 2, 3}, 7, false);  // Not an image: passed over.
  NativeBridge::Call(kMuxer, "AddFrame", Frame({255, 255, 255, 255}), 16, true);
  NativeBridge::Call(kMuxer, "CreateVideo");
  // CreateVideo does not hand back a result, so frames are stepped until a message arrives.
  ASSERT_TRUE(StepUntil([this] { return !messages.empty(); }));
  ASSERT_THAT(messages, testing::ElementsAre("VideoCreated"));
  EXPECT_TRUE(std::filesystem::is_regular_file(video));
  EXPECT_EQ(std::filesystem::path(video).parent_path(), folder.Path() / "SavedVideos");

  // With -count_frames ffprobe decodes the stream and counts what it finds, rather than trusting a
  // figure in the header.
  const std::optional<ProgramResult> probe =
      StepToResult(Programs::Run("ffprobe", {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                                             "stream=width,height,nb_read_frames", "-of", "csv=p=0", video}));
  ASSERT_TRUE(probe);
  EXPECT_EQ(probe->exitCode, 0);
  EXPECT_EQ(Trim(probe->output), "64,64,32");  // 1 + 15 + 16: the bytes that are no image are passed over.
}

TEST_F(VideoMuxerTest, WithoutFramesOrAfterAClearedTaskNoVideoIsMade) {
  NativeBridge::Call(kMuxer, "Init", kSide, kSide, std::string(), std::string(), std::string(), 3);
  NativeBridge::Call(kMuxer, "AddFrame", Frame({255, 0, 0, 255}));
  NativeBridge::Call(kMuxer, "ClearTask");
  NativeBridge::Call(kMuxer, "CreateVideo");
  // Gives a message that should not come the time to show up before the list is checked.
  StepFrames();
  EXPECT_THAT(messages, testing::IsEmpty());
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "SavedVideos"));
}

}  // namespace
}  // namespace dotloom
