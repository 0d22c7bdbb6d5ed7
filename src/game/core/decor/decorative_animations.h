// Small behaviours that templates put on their nodes: rays and parts that turn for ever at a set speed, and
// one-line switches of a node's activity.
#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace dotloom {

class Fields;

// Turns one node about its z axis. Fields: speed (degrees a second; negative turns clockwise), gameObject, rt.
class RaysAnimatedObject : public Component {
 public:
  void SetViewActive(bool active);
  void Describe(Fields& fields) override;

 protected:
  void OnEnable() override { SetViewActive(true); }
  void OnUpdate() override;

 private:
  // Until both nodes are set it neither turns nor switches anything.
  bool TryInitialize();

  float _speed = 0;
  Handle<Node> _gameObject;
  Handle<Node> _rt;
  bool _isAddedForUpdate = false;
  bool _isInitialized = false;
};

struct AnimTransforms {
  Handle<Node> RectTransform;
  float Speed = 0;  // Degrees a second.

  void Describe(Fields& fields);
};

// Turns several nodes, each at its own speed. Fields: rotations (records of rectTransform and speed), root.
class RotateObjects : public Component {
 public:
  void SetViewActive(bool active);
  void Describe(Fields& fields) override;

 protected:
  void OnEnable() override { SetViewActive(true); }
  void OnUpdate() override;

 private:
  bool TryInitialize();

  std::vector<AnimTransforms> _rotations;
  int _count = 0;
  Handle<Node> _rootGameObject;
  bool _isAddedForUpdate = false;
  bool _isInitialized = false;
};

// Fields: gameObject, which is switched off at creation.
class DeactivateOnAwake : public Component {
 public:
  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;

 private:
  Handle<Node> _gameObject;
};

// Keeps its own node across scene changes.
class DontDestroyObject : public Component {
 protected:
  void OnCreate() override;
};

// Each click of the button on its own node switches gameObject on or off. Fields: gameObject.
class SwitchActiveOnClick : public Component {
 public:
  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;

 private:
  Handle<Node> _gameObject;
};

}  // namespace dotloom
