/*
 * Plays a vibration when the settings for its type allow it, through one Android implementation
 * shared by way of PerProcess. The settings are checked first; the implementation then makes sure
 * the native method exists and that nothing has played in this frame.
 */
#include "game/services/vibro_wrapper.h"

#include "engine/native/native_bridge.h"
#include "engine/scene/sole.h"
#include "engine/scene/time.h"
#include "game/core/app_data/app_data_keys.h"
#include "game/sdk/ab_switches.h"
#include "game/services/helpers.h"

namespace dotloom {

bool VibroWrapper_Android::IsVibroAvailable() {
  // Without a device, as in tools and tests, nothing vibrates.
  if (!NativeBridge::HasMethod(Helpers::VibroController, "IsVibroAvailable")) return false;
  return NativeBridge::Call<bool>(Helpers::VibroController, "IsVibroAvailable");
}

void VibroWrapper_Android::PlayVibro(VibroType type) {
  // Complete has no native method of its own and plays the same vibration as Right.
  const char* method = type == VibroType::Wrong ? "PlayVibroWrong" : "PlayVibroRight";
  if (!NativeBridge::HasMethod(Helpers::VibroController, method)) return;  // Nothing to vibrate without a device.
  // The first request in a frame wins whatever its type: a Wrong that follows a Right in the same
  // frame is dropped.
  if (m_playingFrame == Time::FrameCount()) return;
  m_playingFrame = Time::FrameCount();
  NativeBridge::Call(Helpers::VibroController, method);
}

namespace {

IVibroWrapperImpl& Implementation() { return PerProcess<VibroWrapper_Android>(); }

bool IsAllowed(VibroType type) {
  switch (type) {
    case VibroType::Right: return AppData::VibroRightEnabled.Get();
    // Wrong needs the haptic switch as well as its own setting.
    case VibroType::Wrong: return AbColorSwitcher::Instance().IsEnabledHaptic() && AppData::VibroWrongEnabled.Get();
    case VibroType::Complete: return AppData::VibroCompleteEnabled.Get();
  }
  return false;
}

}  // namespace

void VibroWrapper::PlayVibro(VibroType type) {
  if (IsAllowed(type)) Implementation().PlayVibro(type);
}

bool VibroWrapper::IsVibroAvailable() { return Implementation().IsVibroAvailable(); }

}  // namespace dotloom
