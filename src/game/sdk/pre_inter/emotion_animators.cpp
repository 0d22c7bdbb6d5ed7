/*
 * Builds the tween sequences of four cartoon faces on a base class that keeps two sets of poses
 * for the face's parts. SaveInitialState takes the pose that RestoreInitialState later writes
 * back. CapturePoses takes the pose from which the step helpers work out their targets, so each
 * CreateEmotionTween calls it before its first step. Both sets run parallel to _elements, which is
 * read again from Elements() whenever a pose is taken.
 */
#include "game/sdk/pre_inter/emotion_animators.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "engine/scene/fields.h"
#include "engine/scene/node.h"

namespace dotloom {

// ---- Base

namespace {

// Each part's pose as it is now; a part that is not set has the neutral one.
std::vector<AnimatorElementState> PosesOf(const std::vector<Handle<Node>>& parts) {
  // An unset part still gets an entry, so that index i means the same part in the poses and in the
  // list of parts.
  std::vector<AnimatorElementState> poses;
  for (const Handle<Node>& part : parts) {
    poses.push_back(part ? AnimatorElementState{part->AnchoredPosition(), part->LocalScale(), part->LocalRotation()}
                         : AnimatorElementState{});
  }
  return poses;
}

}  // namespace

// Fills the list of parts but takes no pose, so RestoreInitialState does nothing until
// SaveInitialState has run.
void BaseEmotionAnimator::OnCreate() { _elements = Elements(); }

// Call it while the face is at rest: whatever pose the parts have now is the one that
// RestoreInitialState brings back.
void BaseEmotionAnimator::SaveInitialState() {
  _elements = Elements();
  _elementStates = PosesOf(_elements);
}

// Kept apart from the initial state, so building a sequence does not change what a restore returns
// to.
void BaseEmotionAnimator::CapturePoses() {
  _elements = Elements();
  m_buildPoses = PosesOf(_elements);
}

// Puts back position, scale and rotation but not whether a part is active; Emotion5Animator resets
// that itself when it builds its sequence.
void BaseEmotionAnimator::RestoreInitialState() {
  for (size_t i = 0; i < _elementStates.size() && i < _elements.size(); ++i) {
    const Handle<Node>& element = _elements[i];
    // The neutral pose stored for an unset part is a placeholder and is not written anywhere.
    if (!element) continue;
    element->SetAnchoredPosition(_elementStates[i].anchoredPosition);
    element->SetLocalScale(_elementStates[i].scale);
    element->SetLocalRotation(_elementStates[i].rotation);
  }
}

// Finds a part by its place in _elements, so a part used in a step must also be returned by
// Elements(), or the build throws. The reference points into m_buildPoses and holds until the next
// CapturePoses.
const AnimatorElementState& BaseEmotionAnimator::StartOf(const Handle<Node>& part) const {
  const auto found = std::ranges::find(_elements, part);
  // The size test catches a build without CapturePoses: after OnCreate a face has, say, four parts
  // and no poses.
  if (found == _elements.end() || m_buildPoses.size() != _elements.size()) {
    throw std::logic_error("A face's part moved before its pose was taken");
  }
  return m_buildPoses[static_cast<size_t>(found - _elements.begin())];
}

// The target is counted from the captured pose, not from where the previous step ended. Moves of
// (-2, -4) and then (5, 4) therefore end at start + (5, 4), not at start + (3, 0).
Tween BaseEmotionAnimator::MoveBy(const Handle<Node>& part, Vec2 offset, float seconds) const {
  return Tweens::MoveAnchored(part, StartOf(part).anchoredPosition + offset, seconds);
}

Tween BaseEmotionAnimator::MoveBack(const Handle<Node>& part, float seconds) const { return MoveBy(part, {}, seconds); }

// Adds the degrees to the start angle around z: a part captured at 10 and turned by 75 goes to 85.
// RotateBack passes 0 and so returns to the start angle.
Tween BaseEmotionAnimator::RotateTo(const Handle<Node>& part, float degrees, float seconds) const {
  return Tweens::Rotate(part, ToEuler(StartOf(part).rotation) + Vec3(0, 0, degrees), seconds);
}

// Axis 1 is y. The scale is a factor of the start scale: 0 flattens an eye, and 1 opens it to its
// own height even if that was 0.8.
Tween BaseEmotionAnimator::ScaleY(const Handle<Node>& part, float scale, float seconds) const {
  return Tweens::ScaleAlong(part, 1, StartOf(part).scale.y * scale, seconds);
}

// Also a factor: a mouth that starts at 0.5 and is scaled by 1.4 goes to 0.7.
Tween BaseEmotionAnimator::ScaleAll(const Handle<Node>& part, float scale, float seconds) const {
  return Tweens::Scale(part, StartOf(part).scale * scale, seconds);
}

// ---- Faces

void Emotion2Animator::Describe(Fields& fields) {
  // A part added here must be added to Elements() as well before a step can use it.
  BaseEmotionAnimator::Describe(fields);
  fields("leftBrow", _leftBrow)("rightBrow", _rightBrow)("leftEye", _leftEye)("rightEye", _rightEye);
}

// Five appended steps of 0.25 s make 1.25 s; the joined tweens run alongside the step before them.
Sequence Emotion2Animator::CreateEmotionTween() {
  // The helpers read the poses while the chain below is being built, not when a step plays, so the
  // capture has to come first.
  CapturePoses();
  constexpr float t = _BaseTweenTime;
  const Vec2 down{0, -_EyeOffset}, up{0, _EyeOffset};
  return Sequence(this)
      // A blink with the brows down.
      .Append(ScaleY(_leftEye, 0, t))
      .Join(ScaleY(_rightEye, 0, t))
      .Join(MoveBy(_leftBrow, down, t))
      .Join(MoveBy(_rightBrow, down, t))
      .Append(ScaleY(_leftEye, 1, t))
      .Join(ScaleY(_rightEye, 1, t))
      .Join(MoveBack(_leftBrow, t))
      .Join(MoveBack(_rightBrow, t))
      // Brows up, then a wink.
      .Append(MoveBy(_leftBrow, up, t))
      .Join(MoveBy(_rightBrow, up, t))
      .Append(MoveBack(_leftBrow, t))
      .Join(MoveBy(_rightBrow, {0, -_EyeBigOffset}, t))
      .Join(ScaleY(_rightEye, 0, t))
      .Append(MoveBack(_rightBrow, t))
      .Join(ScaleY(_rightEye, 1, t));
}

void Emotion3Animator::Describe(Fields& fields) {
  BaseEmotionAnimator::Describe(fields);
  fields("hand", _hand)("glasses", _glasses)("mouth", _mouth)("eye", _eye);
}

Sequence Emotion3Animator::CreateEmotionTween() {
  CapturePoses();
  constexpr float t = _BaseTweenTime;
  // The glasses move from 0.375 s to 0.5 s, the second half of the hand's upward step, and finish
  // together with it.
  constexpr float kGlassesStart = 1.5f * t, kGlassesTime = 0.5f * t;
  return Sequence(this)
      .Append(RotateTo(_hand, _BottomHandRotation, t))
      .Join(MoveBy(_hand, {_BottomHandPositionX, _BottomHandPositionY}, t))
      .Append(RotateTo(_hand, _TopHandRotation, t))
      .Join(MoveBy(_hand, {_TopHandPositionX, _TopHandPositionY}, t))
      .Insert(kGlassesStart, MoveBy(_glasses, {0, _GlassesOffsetY}, kGlassesTime))
      .Insert(kGlassesStart, RotateTo(_glasses, _GlassesRotation, kGlassesTime))
      .Append(ScaleY(_eye, 0, t))
      .Join(MoveBy(_mouth, {_MouthOffsetY, 0}, t))
      .Join(RotateTo(_mouth, _MouthRotation, t))
      .Append(ScaleY(_eye, 1, t))
      .Join(MoveBack(_mouth, t))
      .Join(RotateBack(_mouth, t))
      .Append(MoveBack(_hand, t))
      .Join(RotateBack(_hand, t))
      .Join(MoveBack(_glasses, t))
      .Join(RotateBack(_glasses, t));
}

void Emotion4Animator::Describe(Fields& fields) {
  BaseEmotionAnimator::Describe(fields);
  fields("leftHand", _leftHand)("rightHand", _rightHand)("leftEye", _leftEye)("rightEye", _rightEye)("mouth", _mouth);
}

// Lasts 0.55 s up, 0.1 s held and 0.55 s back, 1.2 s in all.
Sequence Emotion4Animator::CreateEmotionTween() {
  CapturePoses();
  constexpr float t = _BaseTweenTime;
  const Vec2 up{0, _EyePositionOffsetY};
  const auto eased = [](Tween tween) { return tween.SetEase(Ease::OutSine); };
  Sequence sequence = Sequence(this)
                          .Append(eased(RotateTo(_leftHand, _HandRotationOffset, t)))
                          .Join(eased(RotateTo(_rightHand, _HandRotationOffset, t)))
                          .Join(eased(MoveBy(_leftEye, up, t)))
                          .Join(eased(MoveBy(_rightEye, up, t)))
                          .Join(ScaleAll(_mouth, _MouthScaleOffset, t))
                          .AppendInterval(_AnimationPauseDelay)
                          .Append(eased(RotateBack(_leftHand, t)))
                          .Join(eased(RotateBack(_rightHand, t)))
                          .Join(eased(MoveBack(_leftEye, t)))
                          .Join(eased(MoveBack(_rightEye, t)))
                          .Join(ScaleAll(_mouth, 1, t));
  // This ease is set on the sequence as a whole, besides those of the single tweens; the two mouth
  // tweens have none of their own.
  sequence.SetEase(Ease::OutSine);
  return sequence;
}

void Emotion5Animator::Describe(Fields& fields) {
  BaseEmotionAnimator::Describe(fields);
  fields("hat", _hat)("leftBrow", _leftBrow)("rightBrow", _rightBrow)("leftEye", _leftEye)("rightEye", _rightEye);
  fields("mouth", _mouth)("hand", _hand)("okHand", _okHand);
}

Sequence Emotion5Animator::CreateEmotionTween() {
  CapturePoses();
  constexpr float t = _BaseTweenTime;
  // The last run ended with the OK sign on and the hand off, which no saved pose covers, so a
  // repeat has to switch them back here.
  if (_okHand) _okHand->SetActive(false);
  if (_hand) _hand->SetActive(true);
  const Vec2 down{0, -_FaceElementsPositionOffset};
  const Handle<Node> face[] = {_leftBrow, _rightBrow, _leftEye, _rightEye, _mouth};
  // The hat starts at 0.125 s and takes 0.25 / 1.5, about 0.17 s. It gets no step back in this
  // sequence, so it stays lifted until RestoreInitialState is called.
  Sequence sequence =
      Sequence(this)
          .Append(RotateTo(_hand, _HandRotationOffset, t))
          .Join(MoveBy(_hand, {_HandPositionOffset, _HandPositionOffset}, t))
          .Insert(_HatAnimationInsertTime, RotateTo(_hat, _HatRotationOffset, t / _HatTweenTimeDelimeter))
          .Insert(_HatAnimationInsertTime, MoveBy(_hat, {_HatPositionOffset, 0}, t / _HatTweenTimeDelimeter));
  // These moves run from 0.125 s to 0.375 s, beyond the 0.25 s of the hand's first step.
  for (const Handle<Node>& part : face) sequence.Insert(_HatAnimationInsertTime, MoveBy(part, down, t));
  // The hand comes back and, as it arrives, turns into the OK sign.
  sequence.Append(RotateTo(_hand, _FinalHandRotationOffset, t).OnComplete([this] {
    // The handles are tested again because this runs later, when the step has finished.
    if (_hand) _hand->SetActive(false);
    if (_okHand) _okHand->SetActive(true);
  }));
  sequence.Join(MoveBack(_hand, t));
  for (const Handle<Node>& part : face) sequence.Join(MoveBack(part, t));
  // The OK sign turns to an absolute angle of 15, while its move is counted from its captured
  // position.
  return sequence.Append(Tweens::Rotate(_okHand, {0, 0, _OkHandRotationOffset}, t))
      .Join(MoveBy(_okHand, {_OkHandPositionOffsetX, _OkHandPositionOffsetY}, t));
}

DOTLOOM_COMPONENT(Emotion2Animator)
DOTLOOM_COMPONENT(Emotion3Animator)
DOTLOOM_COMPONENT(Emotion4Animator)
DOTLOOM_COMPONENT(Emotion5Animator)

}  // namespace dotloom
