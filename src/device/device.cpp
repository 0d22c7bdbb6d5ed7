/*
 * Keeps the one current Device and drives its parts. Part types must be registered through
 * DeviceParts::Add before the Device is constructed, since the constructor creates one part of
 * each. Starting, pausing and quitting then reach the parts in registration order. Messages to the
 * game leave through NativeBridge.
 */
#include "device/device.h"

#include <algorithm>

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "base/clock.h"
#include "device/device_facts.h"
#include "engine/render/screen.h"
#include "engine/scene/templates.h"

namespace dotloom {
namespace {

constexpr char kOverlayTemplate[] = "device/overlay";

Device*& CurrentDevice() {
  static Device* current = nullptr;
  return current;
}

// Built on the first call, so Add works even during static initialization, whichever source file
// is initialized first.
std::vector<DevicePartType>& PartTypes() {
  static std::vector<DevicePartType> types;
  return types;
}

}  // namespace

bool DeviceParts::Add(DevicePartType type) {
  PartTypes().push_back(std::move(type));
  return true;
}

const std::vector<DevicePartType>& DeviceParts::All() { return PartTypes(); }

Device::Device(const DeviceSettings& settings)
    : m_settings(settings), m_facts(std::make_unique<Json>(DeviceFacts::Load(settings.factsFile))) {
  if (CurrentDevice()) throw std::logic_error("there is a device already");
  CurrentDevice() = this;
  try {
    for (const DevicePartType& type : DeviceParts::All()) m_parts.push_back(type.create());
    for (const auto& part : m_parts) part->Start(*this);
    // Runs after every part has started, so a part's own answer wins over a fallback whatever the
    // order of the parts.
    for (Fallback& fallback : std::exchange(m_fallbacks, {})) {
      if (!NativeBridge::HasMethod(fallback.className, fallback.method)) fallback.answer();
    }
  } catch (...) {
    // A constructor that throws gets no destructor call, so the slot is freed here; otherwise no
    // later Device could be made.
    CurrentDevice() = nullptr;
    throw;
  }
}

Device::~Device() {
  // The overlay and the parts go while Current still returns this device.
  if (m_overlay) m_overlay->DestroyNow();
  m_parts.clear();
  CurrentDevice() = nullptr;
}

Device* Device::Current() { return CurrentDevice(); }

const Json* Device::Fact(std::string_view path) const { return DeviceFacts::Find(*m_facts, path); }

void Device::Send(std::string name, std::string data) { SendTo(kSdkChannel, std::move(name), std::move(data)); }

void Device::Send(std::string name, const Json& data) { Send(std::move(name), ToJsonText(data)); }

void Device::SendTo(std::string receiver, std::string name, std::string data) {
  NativeBridge::SendMessage(std::move(receiver), std::move(name), std::move(data));
}

Handle<Node> Device::Overlay() {
  if (!m_overlay) {
    m_overlay = Template::Load(kOverlayTemplate).Instantiate();
    m_overlay->MakePersistent();
  }
  return m_overlay;
}

void Device::Pause(bool paused) {
  double away = 0;
  if (paused) {
    m_pausedAt = Clock::UtcNow();
  } else if (m_pausedAt) {
    // Taking the time out of m_pausedAt makes a second resume in a row report 0 seconds. A pause
    // at 12:00:00 and a resume at 12:00:30 report 30.
    away = (Clock::UtcNow() - *std::exchange(m_pausedAt, std::nullopt)).TotalSeconds();
  }
  for (const auto& part : m_parts) {
    Guard([&] { part->OnPause(paused, away); }, "the device");
  }
}

void Device::Quit() {
  for (const auto& part : m_parts) Guard([&] { part->OnQuit(); }, "the device");
}

bool IsTabletScreen() {
  constexpr float kLargestTabletAspect = 1.5f;  // The longer side over the shorter; phones are longer.
  const Vec2 size = Screen::Size();
  const float longer = std::max(size.x, size.y);
  // The floor of 1 prevents division by zero. A 2048 by 1536 screen gives 1.33, a tablet; 2400 by
  // 1080 gives 2.22, a phone.
  const float shorter = std::max(1.0f, std::min(size.x, size.y));
  return longer / shorter <= kLargestTabletAspect;
}

}  // namespace dotloom
