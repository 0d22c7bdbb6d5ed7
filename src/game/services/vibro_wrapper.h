// Haptic feedback for a right tap, a wrong tap and a finished colour, each behind its setting.
#pragma once

#include <memory>

namespace dotloom {

enum class VibroType { Right, Wrong, Complete };

class IVibroWrapperImpl {
 public:
  virtual ~IVibroWrapperImpl() = default;
  virtual bool IsVibroAvailable() = 0;
  virtual void PlayVibro(VibroType type) = 0;
};

// The device's vibration motor: one vibration a frame at most.
class VibroWrapper_Android : public IVibroWrapperImpl {
 public:
  bool IsVibroAvailable() override;
  void PlayVibro(VibroType type) override;

 private:
  int64_t m_playingFrame = -1;  // The frame of the last vibration; later frames may play again.
};

namespace VibroWrapper {
void PlayVibro(VibroType type);
bool IsVibroAvailable();
}  // namespace VibroWrapper

}  // namespace dotloom
