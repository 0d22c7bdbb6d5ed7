/*
 * Runs the pop-up from start to end: Show stops a run in progress, picks a phrase and a face,
 * saves the face's pose and chains the pop-in, the face's own sequence and the pop-out, after
 * which the pose is restored. ShowForScreencaster uses the same phrase and face methods but builds
 * no tween. The last picks live outside the class, so all its instances share them.
 */
#include "game/sdk/pre_inter/game_screen_inter_emoji_animation.h"

#include "base/random.h"
#include "engine/scene/fields.h"
#include "engine/scene/node.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "game/sdk/pre_inter/emotion_animators.h"
#include "game/ui/localization/arabic_support_helper.h"
#include "game/ui/localization/localization_manager.h"

namespace dotloom {

namespace {

constexpr float kStartScale = 0.5f;
constexpr float kFadedAlpha = 0.5f;

// No index equals -1, so the first draw is kept as it falls.
int _lastEmotionIndex = -1;
int _lastPhraseIndex = -1;

}  // namespace

void GameScreenInterEmojiAnimation::ResetForTests() {
  _lastEmotionIndex = -1;
  _lastPhraseIndex = -1;
}

void GameScreenInterEmojiAnimation::Describe(Fields& fields) {
  Component::Describe(fields);
  fields("particles", _particles)("emotionsContainer", _emotionsContainer)("emotions", _emotions);
  fields("phraseText", _phraseText)("phraseKeys", _phraseKeys);
}

void GameScreenInterEmojiAnimation::OnCreate() {
  if (_emotionsContainer) _emotionsContainer->GetNode()->SetActive(false);
}

// Stops the tweens and their callbacks from outliving the component.
void GameScreenInterEmojiAnimation::OnDestroy() { _sequence.Kill(); }

int GameScreenInterEmojiAnimation::NextIndex(int count, int& last) {
  if (count <= 0) return -1;
  int index = Random::Range(0, count);
  // A repeat moves on to the next index and wraps at the end: with count 3 and last 1, draws of 0,
  // 1 and 2 give 0, 2 and 2. With count 1 it comes back to 0.
  if (index == last) index = (index + 1) % count;
  last = index;
  return index;
}

void GameScreenInterEmojiAnimation::ShowPhrase(int index) {
  // NextIndex gives -1 for an empty list; the text then stays as it was.
  if (!_phraseText || index < 0 || index >= PhrasesCount()) return;
  const LocalizationManager& texts = LocalizationManager::Instance();
  _phraseText->SetText(texts.GetString(_phraseKeys[static_cast<size_t>(index)], true));
  if (texts.IsArabicLocale()) StartRoutine(ArabicSupportHelper::TryFixArabicLines(_phraseText));
}

// An index of -1 hides all the faces and clears the current one, and Show then plays the pop-in
// and pop-out alone. Any other index must lie within _emotions.
void GameScreenInterEmojiAnimation::ShowEmotion(int index) {
  for (size_t i = 0; i < _emotions.size(); ++i) {
    if (_emotions[i]) _emotions[i]->GetNode()->SetActive(static_cast<int>(i) == index);
  }
  _currentEmotion = index >= 0 ? _emotions[static_cast<size_t>(index)] : nullptr;
}

void GameScreenInterEmojiAnimation::Show(Action<> onComplete) {
  // An interrupted face is put back first, so that the pose it keeps for the next run is its own.
  if (_sequence.IsActive()) {
    _sequence.Kill();
    if (_currentEmotion && _currentEmotion->HasInitialState()) _currentEmotion->RestoreInitialState();
  }
  // Without a container nothing plays and onComplete is not called.
  if (!_emotionsContainer) return;
  const Handle<Node> container = _emotionsContainer->GetNode();
  container->SetActive(false);
  if (_particles) _particles->SetActive(false);
  container->SetActive(true);
  // Keeps the container invisible until the first callback of the sequence sets its alpha to 1.
  _emotionsContainer->SetAlpha(0);

  ShowPhrase(NextIndex(PhrasesCount(), _lastPhraseIndex));
  ShowEmotion(NextIndex(static_cast<int>(_emotions.size()), _lastEmotionIndex));
  // Has to follow the choice of the face and come before its tweens run, as this is the pose the
  // last callback restores.
  if (_currentEmotion) _currentEmotion->SaveInitialState();
  container->SetLocalScale(Vec3(kStartScale));

  // The callbacks hold copies of the handles instead of this, and test them when they run.
  const Handle<CanvasGroup> group = _emotionsContainer;
  const Handle<Node> particles = _particles;
  Sequence sequence = Sequence(this)
                          .AppendCallback([group, particles] {
                            if (group) group->SetAlpha(1);
                            if (particles) particles->SetActive(true);
                          })
                          .Append(Tweens::Scale(container, 1, _AnimationDuration).SetEase(Ease::OutBack));
  if (_currentEmotion) sequence.Append(_currentEmotion->CreateEmotionTween());
  const Handle<BaseEmotionAnimator> emotion = _currentEmotion;
  // With Emotion2Animator a run takes 0.6 + 1.25 + 0.3 = 2.15 s. The face is put back once the
  // container has shrunk to 0, so the jump is not seen.
  _sequence = sequence.Append(Tweens::Fade(group, kFadedAlpha, kPopOutDuration))
                  .Join(Tweens::Scale(container, 0, kPopOutDuration))
                  .AppendCallback([emotion] {
                    if (emotion) emotion->RestoreInitialState();
                  })
                  .OnComplete(std::move(onComplete));
}

void GameScreenInterEmojiAnimation::ShowForScreencaster(int phraseIndex) {
  if (!_emotionsContainer) return;
  const Handle<Node> container = _emotionsContainer->GetNode();
  if (phraseIndex == -1) {
    if (_currentEmotion && _currentEmotion->HasInitialState()) _currentEmotion->RestoreInitialState();
    _emotionsContainer->SetAlpha(0);
    container->SetActive(false);
    return;
  }
  container->SetActive(true);
  _emotionsContainer->SetAlpha(1);
  // A finished Show leaves the container at scale 0, so the still frame must set it again.
  container->SetLocalScale(Vec3(1));
  ShowPhrase(phraseIndex);
  ShowEmotion(NextIndex(static_cast<int>(_emotions.size()), _lastEmotionIndex));
}

DOTLOOM_COMPONENT(GameScreenInterEmojiAnimation)

}  // namespace dotloom
