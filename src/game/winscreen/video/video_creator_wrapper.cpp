/*
 * Collects encoded replay frames in static state, hands each to the muxer as it arrives, and
 * closes the video with still images. Init picks the work's filter and empties the list,
 * AddHistoryStep fills it, and CreateVideo starts the 2D or 3D routine, which ends in FinishVideo.
 * isStartCreateVideo is set when a routine starts and cleared at the end of FinishVideo, so a
 * second request in between is ignored.
 */
#include "game/winscreen/video/video_creator_wrapper.h"

#include "base/log.h"
#include "engine/assets/image_codec.h"
#include "engine/render/texture.h"
#include "engine/tasks/waits.h"
#include "game/catalogue/data_manager.h"
#include "game/catalogue/records/image_info.h"
#include "game/core/main_manager.h"
#include "game/saves/saved_work_data.h"
#include "game/services/system_tools_wrapper.h"
#include "game/ui/localization/localization_manager.h"
#include "game/ui/windows/window_popup.h"
#include "game/winscreen/filter_manager.h"
#include "game/winscreen/free_image_saver.h"

namespace dotloom {

namespace {

constexpr float kSettleSeconds = 1;

std::shared_ptr<Texture> FilterOf(const ISavedWorkData& work) {
  const Handle<FilterManager> filters = FilterManager::Instance();
  return filters ? filters->GetFilter(work.FilterId) : nullptr;
}

}  // namespace

void VideoCreatorWrapper::Reset() {
  m_frames.clear();
  m_filter = nullptr;
  m_lastTex = nullptr;
  _swd = nullptr;
  _m_popup = nullptr;
  _typeShare = ShareType::Unidefined;
  isStartCreateVideo = false;
}

void VideoCreatorWrapper::Init(std::shared_ptr<ISavedWorkData> work, Handle<Popup> popup) {
  _m_popup = std::move(popup);
  _swd = std::move(work);
  m_frames.clear();
  m_filter = _swd ? FilterOf(*_swd) : nullptr;
}

void VideoCreatorWrapper::ChangeFilter(const std::shared_ptr<ISavedWorkData>& work) {
  m_filter = work ? FilterOf(*work) : nullptr;
  // The kept frames were drawn with the old filter and must not be mixed with new ones.
  m_frames.clear();
}

Bytes VideoCreatorWrapper::FilteredFrame(std::shared_ptr<Texture> picture, std::shared_ptr<Texture> result) {
  Bytes frame;
  if (const Handle<FreeImageSaver> saver = FreeImageSaver::Instance()) {
    // The callback writes into a local, so it has to run before GetFilteredImage returns. Without
    // a saver the frame stays empty.
    saver->GetFilteredImage(
        std::move(picture), std::move(result), m_filter, Rect{0, 0, 1, 1}, kSize,
        [&frame](Bytes bytes) { frame = std::move(bytes); }, false);
  }
  return frame;
}

void VideoCreatorWrapper::AddHistoryStep(std::shared_ptr<Texture> picture, std::shared_ptr<Texture> result) {
  // The texture itself is shared, not copied: the 2D routine renders it once more for the closing
  // image.
  m_lastTex = result;
  Bytes frame = FilteredFrame(std::move(picture), std::move(result));
  // A frame that could not be rendered reaches neither the muxer nor the list, so both hold the
  // same sequence.
  if (frame.empty()) return;
  AndroidCapture::AddFrame(frame);
  m_frames.push_back(std::move(frame));
}

void VideoCreatorWrapper::AddHistoryStep(Bytes frame) {
  AndroidCapture::AddFrame(frame);
  m_frames.push_back(std::move(frame));
}

void VideoCreatorWrapper::ShowMessage(const std::string& key) {
  if (_m_popup) _m_popup->Show(LocalizationManager::Instance().GetString(key));
}

void VideoCreatorWrapper::CreateVideo(std::shared_ptr<ISavedWorkData> work, ShareType shareType,
                                      Action<std::string> handler) {
  // Stored before the routine starts, because Init(handler) reads it to tell the muxer where the
  // video goes.
  _typeShare = shareType;
  if (!SystemToolsWrapper::CheckWritePermission()) {
    SystemToolsWrapper::RequestWritePermission();
    // If the permission is still not there right after the request, the call ends here: no routine
    // starts and the handler is not called.
    if (!SystemToolsWrapper::CheckWritePermission()) {
      Log::Error("Video Creator Wrapper denied  = WRITE_EXTERNAL_STORAGE");
      return;
    }
  }
  if (isStartCreateVideo || !work) return;
  isStartCreateVideo = true;
  // Read now, since work is moved into the routine below.
  const bool is3d = work->Is3D();
  Task<> routine = is3d ? CreateVideoRoutine3d(std::move(work), std::move(handler))
                        : CreateVideoRoutine2d(std::move(work), std::move(handler));
  // On the main manager, which outlives the scenes; without one, for the rest of the run.
  if (const Handle<MainManager> main = MainManager::Instance()) {
    main->StartRoutine(std::move(routine));
  } else {
    static Object host;
    Routine::Start(&host, std::move(routine));
  }
}

Bytes VideoCreatorWrapper::WhiteFrame() { return EncodePng(Bitmap::Filled(kSize, kSize, Color::White().ToBytes())); }

Task<> VideoCreatorWrapper::CreateVideoRoutine2d(std::shared_ptr<ISavedWorkData> work, Action<std::string> handler) {
  Init(std::move(handler));
  auto result = FreeImageSaver::LoadResult(work->Preview);
  std::shared_ptr<Texture> picture;
  if (!work->Completed) {
    // A picture that cannot be fetched leaves its uncoloured cells white rather than holding the video back.
    struct Fetch {
      bool answered = false;
      std::shared_ptr<Texture> picture;
    };
    // Owned by the routine and the callback together, so the answer has somewhere to go however
    // the two are timed.
    auto fetch = std::make_shared<Fetch>();
    DataManager::Instance().GetImageAsset(
        work->ImageInfo(),
        [fetch](bool, std::optional<std::string>, std::shared_ptr<Texture> texture) {
          fetch->picture = std::move(texture);
          fetch->answered = true;
        },
        kPictureTimeLimit);
    co_await WaitUntil([fetch] { return fetch->answered; });
    picture = fetch->picture;
  }
  // With replay frames and a last texture the repeats add up to 15 + 7 + 15 + 16 = 53. With no
  // replay frames only the first two stills, 22 repeats, are added.
  AddFrame(FilteredFrame(picture, result), kOpeningRepeats, false);
  AddFrame(WhiteFrame(), kWhiteRepeats, false);
  if (!m_frames.empty()) {
    AddFrame(m_frames.back(), kLastFrameRepeats, true);
    if (m_lastTex) AddFrame(FilteredFrame(picture, m_lastTex), kClosingRepeats2d, true);
  }
  co_await FinishVideo();
}

Task<> VideoCreatorWrapper::CreateVideoRoutine3d(std::shared_ptr<ISavedWorkData> work, Action<std::string> handler) {
  Init(std::move(handler));
  AddFrame(FilteredFrame(nullptr, FreeImageSaver::LoadResult(work->Preview)), kOpeningRepeats, false);
  AddFrame(WhiteFrame(), kWhiteRepeats, false);
  if (!m_frames.empty()) {
    AddFrame(m_frames.back(), kLastFrameRepeats, true);
    // Unlike in FilteredFrame, the render may arrive frames later, so the bytes are shared with
    // the callback. The loop below waits 60 frames at most; after that the video is made without
    // this image.
    auto closing = std::make_shared<Bytes>();
    if (const Handle<FreeImageSaver> saver = FreeImageSaver::Instance()) {
      saver->Get3DImage(m_frames.back(), kSize, [closing](Bytes bytes) { *closing = std::move(bytes); }, false);
    }
    for (int frame = 0; closing->empty() && frame < kClosingWaitFrames; ++frame) {
      Log::Info("CODEC Wait!!!");
      co_await NextFrame();
    }
    if (!closing->empty()) AddFrame(*closing, kClosingRepeats3d, true);
  }
  co_await FinishVideo();
}

Task<> VideoCreatorWrapper::FinishVideo() {
  // The frames are held in memory until the next video: give back what else can go before the muxer encodes.
  MainManager::UnloadUnusedAssets();
  co_await NextFrame();
  CreateVideo();
  // The muxer's work is not awaited; the busy flag is simply held for one more second after the
  // call.
  co_await WaitSeconds(kSettleSeconds);
  isStartCreateVideo = false;
}

}  // namespace dotloom
