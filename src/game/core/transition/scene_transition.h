// The full-screen cover that hides scene changes: a white overlay whose opacity is stepped frame by frame, and a plane
// that can block input.
#pragma once

#include "base/color.h"
#include "engine/scene/node.h"

namespace dotloom {

class RawImage;

class SceneTransition : public Component {
 public:
  static constexpr float kFadeSeconds = 0.2f;
  static constexpr const char* AlphaPropertyId = "_Alpha";  // The overlay material's opacity.

  // The latest created; before that, the first one in the loaded scenes.
  static Handle<SceneTransition> Instance();

  // Fades run only once this has been called.
  void Init() { inited = true; }
  bool IsInited() const { return inited; }
  float Alpha() const { return _currentAlpha; }
  bool BlockPlaneActive() const { return m_blockPlane && m_blockPlane->IsActiveSelf(); }
  void SetBlockPlane(bool isActive);
  void SetAlpha(float value);
  void SetAlphaZero() { SetAlpha(0); }
  void SetAlphaOne() { SetAlpha(1); }

  // Each lasts frameRate x time frames, whatever the frames' length, then runs the action. Before Init they end at
  // once without it. Run them on a component of your own.
  Task<> FadeOutCoroutine(float time, Action<> action);  // To transparent.
  Task<> FadeInCoroutine(float time, Action<> action);   // To opaque.

  // blockPlane, frameRate
  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;

 private:
  Task<> Fade(bool toOpaque, float time, Action<> action);
  Handle<RawImage> Image();

  Handle<RawImage> image;
  bool inited = false;
  float frameRate = 60;
  Color zeroAlpha = Color::White().WithAlpha(0);
  Color oneAlpha = Color::White();
  float _currentAlpha = 0;
  Handle<Node> m_blockPlane;
};

}  // namespace dotloom
