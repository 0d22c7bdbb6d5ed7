// The game's end of the device's video muxer: every call first makes sure the muxer is there, and does nothing more
// without it.
#pragma once

#include <string>

#include "base/bytes.h"
#include "base/event.h"
#include "engine/scene/component.h"

namespace dotloom {

enum class ShareType : int32_t { Unidefined = -1, SaveToDisk = 0, Facebook = 1, Instagram = 2, ShareNative = 3 };

class AndroidCapture : public Component {
 public:
  static constexpr char kMuxerClass[] = "com.halvemoor.videoplugin.MMediaMuxer";
  static constexpr int kFrameSide = 640;

  // The handler is kept; the muxer reports no result to it.
  static void Init(Action<std::string> handler, ShareType shareType);
  static void AddFrame(const Bytes& frame, int count, bool last);
  static void AddFrame(const Bytes& frame);
  static void ConverImageToVideo();
  // Whether the device has a muxer.
  static bool OnCheckPluginAvalible();

 protected:
  void OnFirstFrame() override { OnCheckPluginAvalible(); }
  void OnEnable() override;

 private:
  static inline Action<std::string> _handle;
};

}  // namespace dotloom
