// Turns the replay of a finished work into a short video: it keeps the replay's frames, adds a closing sequence and
// has the device's muxer make the video.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "base/event.h"
#include "engine/tasks/task.h"
#include "game/winscreen/video/android_capture.h"

namespace dotloom {

class ISavedWorkData;
class Popup;
class Texture;

class VideoCreatorWrapper {
 public:
  static constexpr int kSize = 640;
  // The closing sequence: the finished image, white, the last replay frame and the finished image again.
  static constexpr int kOpeningRepeats = 15;
  static constexpr int kWhiteRepeats = 7;
  static constexpr int kLastFrameRepeats = 15;
  static constexpr int kClosingRepeats2d = 16;
  static constexpr int kClosingRepeats3d = 15;
  static constexpr float kPictureTimeLimit = 10;
  static constexpr int kClosingWaitFrames = 60;  // A render that never comes does not hold the video back.

  static void Init(std::shared_ptr<ISavedWorkData> work, Handle<Popup> popup);
  static void ChangeFilter(const std::shared_ptr<ISavedWorkData>& work);
  // A 2D replay frame: the picture (none for a completed work) under the current result.
  static void AddHistoryStep(std::shared_ptr<Texture> picture, std::shared_ptr<Texture> result);
  // A 3D replay frame, already encoded.
  static void AddHistoryStep(Bytes frame);
  static void CreateVideo(std::shared_ptr<ISavedWorkData> work, ShareType shareType, Action<std::string> handler);
  static void ShowMessage(const std::string& key);
  // The muxer's own calls.
  static void Init(Action<std::string> handler) { AndroidCapture::Init(std::move(handler), _typeShare); }
  static void CreateVideo() { AndroidCapture::ConverImageToVideo(); }
  static void AddFrame(const Bytes& frame, int count, bool last) { AndroidCapture::AddFrame(frame, count, last); }
  static void AddFrame(const Bytes&) {}  // Frames reach the muxer as the replay makes them.
  static void AddFrameFromPrepare(const Bytes& frame) { AndroidCapture::AddFrame(frame); }

  static const std::vector<Bytes>& Frames() { return m_frames; }
  static bool IsCreatingVideo() { return isStartCreateVideo; }
  // Forgets everything, as a restart would.
  static void Reset();

 private:
  static Task<> CreateVideoRoutine2d(std::shared_ptr<ISavedWorkData> work, Action<std::string> handler);
  static Task<> CreateVideoRoutine3d(std::shared_ptr<ISavedWorkData> work, Action<std::string> handler);
  static Task<> FinishVideo();
  static Bytes FilteredFrame(std::shared_ptr<Texture> picture, std::shared_ptr<Texture> result);
  static Bytes WhiteFrame();

  static inline std::vector<Bytes> m_frames;
  static inline std::shared_ptr<Texture> m_filter;
  static inline std::shared_ptr<Texture> m_lastTex;
  static inline std::shared_ptr<ISavedWorkData> _swd;
  static inline Handle<Popup> _m_popup;
  static inline ShareType _typeShare = ShareType::Unidefined;
  static inline bool isStartCreateVideo = false;
};

}  // namespace dotloom
