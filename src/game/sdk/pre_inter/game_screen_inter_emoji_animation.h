// A cartoon face with a phrase that pops up over the game screen just before an in-game interstitial, so that the cut
// to the advert does not come out of nowhere. The face and the phrase change from one run to the next.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/tween/tween.h"

namespace dotloom {

class BaseEmotionAnimator;
class CanvasGroup;
class Text;

// Fields: particles, emotionsContainer, emotions, phraseText, phraseKeys.
class GameScreenInterEmojiAnimation : public Component {
 public:
  static constexpr float _AnimationDuration = 0.6f;
  static constexpr float kPopOutDuration = 0.3f;

  // Plays once and calls `onComplete` at its end; a new call ends a run in progress without completing it.
  void Show(Action<> onComplete);
  // A still frame for recordings: -1 hides it, any other index shows that phrase on a random face.
  void ShowForScreencaster(int phraseIndex);
  int PhrasesCount() const { return static_cast<int>(_phraseKeys.size()); }
  static void ResetForTests();

  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  // A uniform draw that avoids the last one, unless there is only one.
  static int NextIndex(int count, int& last);
  void ShowPhrase(int index);
  void ShowEmotion(int index);

  Handle<Node> _particles;
  Handle<CanvasGroup> _emotionsContainer;
  std::vector<Handle<BaseEmotionAnimator>> _emotions;
  Handle<Text> _phraseText;
  std::vector<std::string> _phraseKeys;
  Tween _sequence;
  Handle<BaseEmotionAnimator> _currentEmotion;
};

}  // namespace dotloom
