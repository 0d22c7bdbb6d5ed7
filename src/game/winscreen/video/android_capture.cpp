/*
 * Passes the video's frames and commands to the muxer class on the device through the native
 * bridge. That class counts as present when it has a CreateVideo method, and this one probe stands
 * for every other method called here.
 */
#include "game/winscreen/video/android_capture.h"

#include "base/log.h"
#include "engine/native/native_bridge.h"
#include "game/ui/localization/localization_manager.h"

namespace dotloom {

DOTLOOM_COMPONENT(AndroidCapture)

bool AndroidCapture::OnCheckPluginAvalible() { return NativeBridge::HasMethod(kMuxerClass, "CreateVideo"); }

void AndroidCapture::OnEnable() {
  if (OnCheckPluginAvalible()) NativeBridge::Call(kMuxerClass, "ClearTask");
}

void AndroidCapture::Init(Action<std::string> handler, ShareType shareType) {
  // Stored before the check, so a new handler replaces the old one even on a device with no muxer.
  _handle = std::move(handler);
  if (!OnCheckPluginAvalible()) return;
  NativeBridge::Call(kMuxerClass, "Init", kFrameSide, kFrameSide, "Create Video!", "Wait a few seconds ",
                     LocalizationManager::Instance().GetString("share_image_text"), static_cast<int>(shareType));
}

void AndroidCapture::AddFrame(const Bytes& frame, int count, bool last) {
  if (OnCheckPluginAvalible()) NativeBridge::Call(kMuxerClass, "AddFrame", frame, count, last);
}

void AndroidCapture::AddFrame(const Bytes& frame) {
  if (OnCheckPluginAvalible()) NativeBridge::Call(kMuxerClass, "AddFrame", frame);
}

void AndroidCapture::ConverImageToVideo() {
  if (!OnCheckPluginAvalible()) {
    // The other calls drop out silently; only a request for the video itself leaves a trace in the
    // log.
    Log::Error("CODEC : sharePluginClass is null");
    return;
  }
  NativeBridge::Call(kMuxerClass, "CreateVideo");
}

}  // namespace dotloom
