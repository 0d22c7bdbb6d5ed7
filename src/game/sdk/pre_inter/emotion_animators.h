// The cartoon faces that play before an in-game interstitial. Each face moves its own parts in a short sequence of
// steps, measured from the pose its parts have when the sequence is built.
#pragma once

#include <vector>

#include "base/math.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"

namespace dotloom {

// The pose of one moving part.
struct AnimatorElementState {
  Vec2 anchoredPosition;
  Vec3 scale;
  Quat rotation;
};

class BaseEmotionAnimator : public Component {
 public:
  virtual Sequence CreateEmotionTween() = 0;
  void SaveInitialState();
  void RestoreInitialState();
  bool HasInitialState() const { return !_elementStates.empty(); }

 protected:
  void OnCreate() override;
  // The parts the face moves, in the order of its fields.
  virtual std::vector<Handle<Node>> Elements() const = 0;

  // Takes the pose the steps are measured from.
  void CapturePoses();
  // Building blocks of the steps, from a part's pose at the time the sequence is built.
  Tween MoveBy(const Handle<Node>& part, Vec2 offset, float seconds) const;
  Tween MoveBack(const Handle<Node>& part, float seconds) const;
  Tween RotateTo(const Handle<Node>& part, float degrees, float seconds) const;  // From the part's start angle.
  Tween RotateBack(const Handle<Node>& part, float seconds) const { return RotateTo(part, 0, seconds); }
  Tween ScaleY(const Handle<Node>& part, float scale, float seconds) const;
  Tween ScaleAll(const Handle<Node>& part, float scale, float seconds) const;

 private:
  const AnimatorElementState& StartOf(const Handle<Node>& part) const;

  std::vector<Handle<Node>> _elements;
  std::vector<AnimatorElementState> _elementStates;
  std::vector<AnimatorElementState> m_buildPoses;  // Read when the sequence is built.
};

// Blinks, raises its brows and winks. Fields: leftBrow, rightBrow, leftEye, rightEye.
class Emotion2Animator : public BaseEmotionAnimator {
 public:
  static constexpr float _BaseTweenTime = 0.25f;
  static constexpr float _EyeOffset = 3;
  static constexpr float _EyeBigOffset = 5;
  Sequence CreateEmotionTween() override;
  void Describe(Fields& fields) override;

 protected:
  std::vector<Handle<Node>> Elements() const override { return {_leftBrow, _rightBrow, _leftEye, _rightEye}; }

 private:
  Handle<Node> _leftBrow, _rightBrow, _leftEye, _rightEye;
};

// Waves, tips its glasses and pulls a face. Fields: hand, glasses, mouth, eye.
class Emotion3Animator : public BaseEmotionAnimator {
 public:
  static constexpr float _BaseTweenTime = 0.25f;
  static constexpr float _BottomHandRotation = -4;
  static constexpr float _BottomHandPositionX = -2;
  static constexpr float _BottomHandPositionY = -4;
  static constexpr float _TopHandRotation = 45;
  static constexpr float _TopHandPositionX = 5;
  static constexpr float _TopHandPositionY = 4;
  static constexpr float _GlassesOffsetY = 3;
  static constexpr float _GlassesRotation = 22;
  static constexpr float _MouthOffsetY = 6;
  static constexpr float _MouthRotation = 16;
  Sequence CreateEmotionTween() override;
  void Describe(Fields& fields) override;

 protected:
  std::vector<Handle<Node>> Elements() const override { return {_hand, _glasses, _mouth, _eye}; }

 private:
  Handle<Node> _hand, _glasses, _mouth, _eye;
};

// Throws its arms up with a wide mouth. Fields: leftHand, rightHand, leftEye, rightEye, mouth.
class Emotion4Animator : public BaseEmotionAnimator {
 public:
  static constexpr float _BaseTweenTime = 0.55f;
  static constexpr float _HandRotationOffset = -35;
  static constexpr float _EyePositionOffsetY = 7;
  static constexpr float _MouthScaleOffset = 1.4f;
  static constexpr float _AnimationPauseDelay = 0.1f;
  Sequence CreateEmotionTween() override;
  void Describe(Fields& fields) override;

 protected:
  std::vector<Handle<Node>> Elements() const override { return {_leftHand, _rightHand, _leftEye, _rightEye, _mouth}; }

 private:
  Handle<Node> _leftHand, _rightHand, _leftEye, _rightEye, _mouth;
};

// Lifts its hat and ends with an OK sign. Fields: hat, leftBrow, rightBrow, leftEye, rightEye, mouth, hand, okHand.
class Emotion5Animator : public BaseEmotionAnimator {
 public:
  static constexpr float _BaseTweenTime = 0.25f;
  static constexpr float _HandRotationOffset = 75;
  static constexpr float _HandPositionOffset = 12;
  static constexpr float _HatAnimationInsertTime = 0.5f * _BaseTweenTime;
  static constexpr float _HatRotationOffset = -25;
  static constexpr float _HatPositionOffset = 12;
  static constexpr float _HatTweenTimeDelimeter = 1.5f;
  static constexpr float _FaceElementsPositionOffset = 5;
  static constexpr float _FinalHandRotationOffset = -4;
  static constexpr float _OkHandRotationOffset = 15;
  static constexpr float _OkHandPositionOffsetX = -12;
  static constexpr float _OkHandPositionOffsetY = -6;
  Sequence CreateEmotionTween() override;
  void Describe(Fields& fields) override;

 protected:
  std::vector<Handle<Node>> Elements() const override {
    return {_hat, _leftBrow, _rightBrow, _leftEye, _rightEye, _mouth, _hand, _okHand};
  }

 private:
  Handle<Node> _hat, _leftBrow, _rightBrow, _leftEye, _rightEye, _mouth, _hand, _okHand;
};

}  // namespace dotloom
