// The cover over a mystery picture until it is coloured: on the board it fades as the player zooms in, in lists and
// popups it stands in for the preview. The cover and the zoom range of its fade depend on the picture's difficulty.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/scene/node.h"

namespace dotloom {

enum class ImageDifficulty;
class Image;
class SpriteRenderer;
struct Sprite;

struct MysteryDifficultConfig {
  ImageDifficulty Difficulty{};
  std::shared_ptr<Sprite> Image;
  float StartFadePercent = 0;   // Zoom percentage at which the board's cover starts to fade,
  float FinishFadePercent = 0;  // and at which it is gone.
};

// The covers of the difficulties, paired by difficulty on first use.
class MysteryDifficultConfigScriptable {
 public:
  explicit MysteryDifficultConfigScriptable(std::vector<MysteryDifficultConfig> configs = {})
      : _mysteryConfig(std::move(configs)) {}
  // The game's own covers, one per 2D difficulty.
  static std::shared_ptr<MysteryDifficultConfigScriptable> Default();
  // Starts drawing the game's covers on workers, so that Default, called later on the main thread, finds them drawn.
  static void DrawDefaultAhead();

  void Pair();
  const std::map<ImageDifficulty, MysteryDifficultConfig>& PairedMysteryConfig() const { return _pairedMysteryConfig; }

 private:
  std::vector<MysteryDifficultConfig> _mysteryConfig;
  std::map<ImageDifficulty, MysteryDifficultConfig> _pairedMysteryConfig;
};

enum class MysteryViewState { Showing = 0, Hidden = 1 };

class MysteryView : public Component {
 public:
  // Shows the cover of the difficulty of a picture that many cells high, when there is one.
  virtual void Init(int height);
  virtual void Hide() { _currentState = MysteryViewState::Hidden; }
  virtual void HideWithAnimate() { _currentState = MysteryViewState::Hidden; }
  virtual void Show(const std::shared_ptr<Sprite>& sprite) { _currentState = MysteryViewState::Showing; }

  std::optional<MysteryDifficultConfig> GetConfigWithHeight(int height) const;
  // The zoom percentages between which the board's cover fades, when the difficulty has a cover.
  std::optional<std::pair<float, float>> FadePercents(int height) const;
  MysteryViewState State() const { return _currentState; }
  bool IsShown() const { return _currentState == MysteryViewState::Showing; }
  // The board's cover fades; elsewhere the cover is opaque.
  virtual void SetAlpha(float alpha) {}
  void SetConfig(std::shared_ptr<MysteryDifficultConfigScriptable> config);

 protected:
  void OnCreate() override;

  std::shared_ptr<MysteryDifficultConfigScriptable> _mysteryConfig;
  MysteryViewState _currentState = MysteryViewState::Hidden;
};

// The board's cover, a sprite over the board.
class MysterySpriteRendererView final : public MysteryView {
 public:
  static constexpr float kHideSeconds = 0.5f;

  void Describe(Fields& fields) override;  // renderer
  void Hide() override;
  void HideWithAnimate() override;
  void Show(const std::shared_ptr<Sprite>& sprite) override;
  // Only while the cover shows.
  void SetAlphaMystery(float alpha);
  void SetAlpha(float alpha) override { SetAlphaMystery(alpha); }

 private:
  Handle<SpriteRenderer> _mysteryRenderer;
};

// The cover in list cells and popups: a backing and the cover image.
class MysteryElementView final : public MysteryView {
 public:
  void Describe(Fields& fields) override;  // backImage, mysteryImage
  void Hide() override;
  void Show(const std::shared_ptr<Sprite>& sprite) override;

 private:
  Handle<dotloom::Image> _backImage, _mysteryImage;
};

}  // namespace dotloom
