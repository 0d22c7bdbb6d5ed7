// Small behaviours that templates put on their nodes: rays and parts that turn for ever at a set speed, and
// one-line switches of a node's activity.
#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace dotloom {

class Fields;

// What the turning behaviours share: nothing happens until their nodes are set; then their view shows while they
// are enabled, and their parts turn every frame.
class TurningDecor : public Component {
 public:
  void SetViewActive(bool active);

 protected:
  void OnEnable() override { SetViewActive(true); }
  void OnUpdate() override;

  virtual bool HasNodes() const = 0;
  virtual Node& View() const = 0;
  virtual void Turn(float seconds) = 0;
  virtual void OnInitialized() {}

 private:
  bool TryInitialize();

  bool _isAddedForUpdate = false;
  bool _isInitialized = false;
};

// Turns one node about its z axis. Fields: speed (degrees a second; negative turns clockwise), gameObject, rt.
class RaysAnimatedObject : public TurningDecor {
 public:
  void Describe(Fields& fields) override;

 protected:
  bool HasNodes() const override { return _gameObject && _rt; }
  Node& View() const override { return *_gameObject; }
  void Turn(float seconds) override;

 private:
  float _speed = 0;
  Handle<Node> _gameObject;
  Handle<Node> _rt;
};

struct AnimTransforms {
  Handle<Node> RectTransform;
  float Speed = 0;  // Degrees a second.

  void Describe(Fields& fields);
};

// Turns several nodes, each at its own speed. Fields: rotations (records of rectTransform and speed), root.
class RotateObjects : public TurningDecor {
 public:
  void Describe(Fields& fields) override;

 protected:
  bool HasNodes() const override { return _rootGameObject && !_rotations.empty(); }
  Node& View() const override { return *_rootGameObject; }
  void Turn(float seconds) override;
  void OnInitialized() override { _count = static_cast<int>(_rotations.size()); }

 private:
  std::vector<AnimTransforms> _rotations;
  int _count = 0;
  Handle<Node> _rootGameObject;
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
