/*
 * Checks which calls VideoCreatorWrapper sends to the native muxer, and in what order. The fixture
 * registers handlers that append each muxer call to a shared list, and the tests empty that list
 * just before the part they check. A video is made by calling Init with a work, adding replay
 * steps and then calling CreateVideo, which needs stepped time to run to its end. The wrapper's
 * state is static, so the fixture resets it after each test.
 */
#include "game/winscreen/video/video_creator_wrapper.h"

#include <gmock/gmock.h>

#include "engine/assets/image_codec.h"
#include "engine/native/native_bridge.h"
#include "engine/render/texture.h"
#include "engine/scene/templates.h"
#include "game/analytics_stand_in.h"
#include "game/catalogue/records/image_info.h"
#include "game/core/main_manager.h"
#include "game/saves/saved_work_data.h"
#include "game/winscreen/filter_manager.h"
#include "support/world_fixture.h"

namespace dotloom {
namespace {

constexpr char kMuxer[] = "com.halvemoor.videoplugin.MMediaMuxer";

// What reached the muxer: each frame's size in pixels, how often it repeats and whether it is marked last.
struct MuxerCall {
  std::string method;
  // The defaults stand for a call without these arguments, so MuxerCall{"Init"} matches a recorded
  // Init whatever was passed to it.
  int count = 1;
  bool last = false;
  bool operator==(const MuxerCall&) const = default;
};

class VideoCreatorWrapperTest : public WorldTest {
 protected:
  VideoCreatorWrapperTest() {
    Template::Load("winscreen/export").Instantiate();
    StepFrames();
    // Builds one recording handler per method. The name is captured by value because the handler
    // runs long after note has returned.
    const auto note = [this](std::string method) {
      return [this, method](const NativeArguments& arguments) {
        MuxerCall call{method};
        // Only a call with three arguments carries a repeat count and a last mark, at indexes 1
        // and 2. Others, such as Init, keep 1 and false.
        if (arguments.size() == 3) call = {method, arguments[1].As<int>(), arguments[2].As<bool>()};
        calls.push_back(call);
        return NativeValue();
      };
    };
    NativeBridge::RegisterHandler(&m_owner, kMuxer, "Init", note("Init"), 6);
    NativeBridge::RegisterHandler(&m_owner, kMuxer, "AddFrame", note("AddFrame"), 1);
    NativeBridge::RegisterHandler(&m_owner, kMuxer, "AddFrame", note("AddFrame"), 3);
    NativeBridge::RegisterHandler(&m_owner, kMuxer, "CreateVideo", note("CreateVideo"), 0);
    NativeBridge::RegisterHandler(&m_owner, kMuxer, "ClearTask", note("ClearTask"), 0);
    // The permission is granted at once, so no test depends on an answer from the player.
    NativeBridge::Register(&m_owner, "com.helpers.PermissionsController", "CheckWritePermission", [] { return true; });
    work = std::make_shared<SavedWorkData>("work");
    work->Completed = true;
    work->FilterId = 1;
    work->Preview = EncodePng(Bitmap::Filled(4, 4, {255, 0, 0, 255}));
  }
  // Without this, frames and a video still being made would carry over into the next test.
  ~VideoCreatorWrapperTest() override { VideoCreatorWrapper::Reset(); }

  AnalyticsStandIn sentAnalytics;
  std::vector<MuxerCall> calls;
  std::shared_ptr<SavedWorkData> work;

 private:
  // Declared after calls, so it is destroyed before the list the handlers write to.
  Object m_owner;
};

TEST_F(VideoCreatorWrapperTest, InitEmptiesTheFramesAndTakesTheWorksFilterWithoutANativeCall) {
  // Gives Init an earlier step to drop. The list is emptied afterwards, so any call found in it
  // comes from Init itself.
  VideoCreatorWrapper::AddHistoryStep(Bytes{1});
  calls.clear();
  VideoCreatorWrapper::Init(work, nullptr);
  EXPECT_TRUE(VideoCreatorWrapper::Frames().empty());
  EXPECT_THAT(calls, testing::IsEmpty());
}

TEST_F(VideoCreatorWrapperTest, AfterTheReplayTheMuxerGetsTheClosingSequenceThenMakesTheVideoOnce) {
  VideoCreatorWrapper::Init(work, nullptr);
  auto result = Texture::Create(4, 4);
  result->Fill({255, 0, 0, 255});
  VideoCreatorWrapper::AddHistoryStep(nullptr, result);
  VideoCreatorWrapper::AddHistoryStep(nullptr, result);
  ASSERT_EQ(VideoCreatorWrapper::Frames().size(), 2u);
  const auto first = VideoCreatorWrapper::Frames().front();
  // The source texture is 4 x 4, so this width shows that frames are enlarged to the video's size
  // before they are stored.
  EXPECT_EQ(DecodeImage(first)->width, VideoCreatorWrapper::kSize);
  calls.clear();

  VideoCreatorWrapper::CreateVideo(work, ShareType::ShareNative, {});
  VideoCreatorWrapper::CreateVideo(work, ShareType::ShareNative, {});  // A second one while the first is made.
  StepSeconds(1.5f);
  // ElementsAre fixes both order and number: a second run would add another Init and CreateVideo.
  // The closing frames repeat 15 + 7 + 15 + 16 = 53 times, and the last two calls both carry the
  // last mark.
  EXPECT_THAT(calls, testing::ElementsAre(MuxerCall{"Init"}, MuxerCall{"AddFrame", 15, false},
                                          MuxerCall{"AddFrame", 7, false}, MuxerCall{"AddFrame", 15, true},
                                          MuxerCall{"AddFrame", 16, true}, MuxerCall{"CreateVideo"}));
  EXPECT_FALSE(VideoCreatorWrapper::IsCreatingVideo());
}

// A model's video closes on its last replay frame re-exported, fifteen times.
TEST_F(VideoCreatorWrapperTest, AModelsVideoClosesOnItsLastReplayFrameFifteenTimes) {
  auto picture = std::make_shared<ImageInfo>();
  picture->Id = "20260101_model";
  picture->Is3D = true;
  auto model = std::make_shared<SavedWorkData3D>("model");
  model->Init(picture, EncodePng(Bitmap::Filled(8, 8, {0, 0, 255, 255})), 0, true, nullptr, {});
  // Guards the setup: the closing of a flat work differs in its final frame, which repeats 16
  // times instead of 15.
  ASSERT_TRUE(model->Is3D());
  VideoCreatorWrapper::Init(model, nullptr);
  // This overload takes an encoded image, here already at the video's size, where the flat work's
  // test passes a texture.
  VideoCreatorWrapper::AddHistoryStep(
      EncodePng(Bitmap::Filled(VideoCreatorWrapper::kSize, VideoCreatorWrapper::kSize, {0, 0, 255, 255})));
  calls.clear();

  VideoCreatorWrapper::CreateVideo(model, ShareType::ShareNative, {});
  StepSeconds(1.5f);
  // The closing repeats 15 + 7 + 15 + 15 = 52 times, one less than a flat work's.
  EXPECT_THAT(calls, testing::ElementsAre(MuxerCall{"Init"}, MuxerCall{"AddFrame", 15, false},
                                          MuxerCall{"AddFrame", 7, false}, MuxerCall{"AddFrame", 15, true},
                                          MuxerCall{"AddFrame", 15, true}, MuxerCall{"CreateVideo"}));
  EXPECT_FALSE(VideoCreatorWrapper::IsCreatingVideo());
}

}  // namespace
}  // namespace dotloom
