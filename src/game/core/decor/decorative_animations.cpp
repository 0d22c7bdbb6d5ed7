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
  node.SetLocalRotation(node.LocalRotation() * FromEuler(Vec3(0, 0, degrees)));
}

}  // namespace

// ---- RaysAnimatedObject

void RaysAnimatedObject::Describe(Fields& fields) { fields("speed", _speed)("gameObject", _gameObject)("rt", _rt); }

bool RaysAnimatedObject::TryInitialize() {
  if (!_isInitialized && _gameObject && _rt) _isInitialized = true;
  return _isInitialized;
}

void RaysAnimatedObject::SetViewActive(bool active) {
  if (TryInitialize()) _gameObject->SetActive(active);
}

void RaysAnimatedObject::OnUpdate() {
  if (TryInitialize() && _rt) TurnAboutZ(*_rt, _speed * Time::Delta());
}

// ---- RotateObjects

void AnimTransforms::Describe(Fields& fields) { fields("rectTransform", RectTransform)("speed", Speed); }

void RotateObjects::Describe(Fields& fields) { fields("rotations", _rotations)("root", _rootGameObject); }

bool RotateObjects::TryInitialize() {
  if (!_isInitialized && _rootGameObject && !_rotations.empty()) {
    _count = static_cast<int>(_rotations.size());
    _isInitialized = true;
  }
  return _isInitialized;
}

void RotateObjects::SetViewActive(bool active) {
  if (TryInitialize()) _rootGameObject->SetActive(active);
}

void RotateObjects::OnUpdate() {
  if (!TryInitialize()) return;
  for (int i = 0; i < _count; ++i) {
    const AnimTransforms& rotation = _rotations[i];
    if (rotation.RectTransform) TurnAboutZ(*rotation.RectTransform, rotation.Speed * Time::Delta());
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
