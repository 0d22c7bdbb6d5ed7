/*
 * Turns decorative nodes a little every frame and handles a few switches of activity. Enabling a
 * turning behaviour and each of its frames pass through TryInitialize, which holds everything back
 * until the subclass reports its nodes. After that OnUpdate hands the frame's seconds to the
 * subclass's Turn.
 */
#include "game/core/decor/decorative_animations.h"

#include "engine/scene/fields.h"
#include "engine/scene/time.h"
#include "engine/ui/button.h"

namespace dotloom {

DOTLOOM_COMPONENT(RaysAnimatedObject)
DOTLOOM_COMPONENT(RotateObjects)
DOTLOOM_COMPONENT(DeactivateOnAwake)
DOTLOOM_COMPONENT(DontDestroyObject)
DOTLOOM_COMPONENT(SwitchActiveOnClick)

namespace {

void TurnAboutZ(Node& node, float degrees) {
  // Multiplying on the right turns the node about its own z axis, so a tilted node keeps its tilt;
  // 90 degrees a second over a 0.02 second frame adds 1.8.
  node.SetLocalRotation(node.LocalRotation() * FromEuler(Vec3(0, 0, degrees)));
}

}  // namespace

// ---- The turning behaviours

bool TurningDecor::TryInitialize() {
  // HasNodes is not asked again after the first success, so each Turn tests its handles itself.
  if (!_isInitialized && HasNodes()) {
    _isInitialized = true;
    OnInitialized();
  }
  return _isInitialized;
}

void TurningDecor::SetViewActive(bool active) {
  if (TryInitialize()) View().SetActive(active);
}

void TurningDecor::OnUpdate() {
  if (TryInitialize()) Turn(Time::Delta());
}

void RaysAnimatedObject::Describe(Fields& fields) { fields("speed", _speed)("gameObject", _gameObject)("rt", _rt); }

void RaysAnimatedObject::Turn(float seconds) {
  if (_rt) TurnAboutZ(*_rt, _speed * seconds);
}

void AnimTransforms::Describe(Fields& fields) { fields("rectTransform", RectTransform)("speed", Speed); }

void RotateObjects::Describe(Fields& fields) { fields("rotations", _rotations)("root", _rootGameObject); }

void RotateObjects::Turn(float seconds) {
  // _count was taken once in OnInitialized, so _rotations must not shrink afterwards.
  for (int i = 0; i < _count; ++i) {
    const AnimTransforms& rotation = _rotations[i];
    if (rotation.RectTransform) TurnAboutZ(*rotation.RectTransform, rotation.Speed * seconds);
  }
}

// ---- One-line behaviours

void DeactivateOnAwake::Describe(Fields& fields) { fields("gameObject", _gameObject); }

void DeactivateOnAwake::OnCreate() {
  if (_gameObject) _gameObject->SetActive(false);
}

void DontDestroyObject::OnCreate() { GetNode()->MakePersistent(); }

void SwitchActiveOnClick::Describe(Fields& fields) { fields("gameObject", _gameObject); }

void SwitchActiveOnClick::OnCreate() {
  const Handle<Button> button = GetComponent<Button>();
  if (!button) return;
  button->OnClick.Add(this, [this] {
    if (_gameObject) _gameObject->SetActive(!_gameObject->IsActiveSelf());
  });
}

}  // namespace dotloom
