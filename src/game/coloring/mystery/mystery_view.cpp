/*
 * Chooses a mystery cover by the picture's height and shows, fades or hides it on the board's
 * sprite renderer. The default covers can be started early on worker threads; Default then
 * collects them, draws what is still undone and shares one configuration between views. A
 * configuration must be paired by difficulty before a height can be looked up in it, which
 * OnCreate and SetConfig both see to.
 */
#include "game/coloring/mystery/mystery_view.h"

#include <atomic>
#include <future>
#include <iterator>

#include "engine/render/renderers.h"
#include "engine/render/sprite.h"
#include "engine/tasks/workers.h"
#include "engine/tween/tween.h"
#include "game/catalogue/records/image_info_helper.h"
#include "game/coloring/mystery/mystery_covers.h"

namespace dotloom {

namespace {

struct CoverSpec {
  ImageDifficulty difficulty;
  // Percentages that FadePercents hands out for the cover: a MEDIUM picture gives 15 and 45.
  float startFade, finishFade;
};
// Bigger pictures are zoomed further before their cells are readable, so their covers stay longer.
constexpr CoverSpec kCovers[] = {{ImageDifficulty::SUPER_EASY, 5, 35},
                                 {ImageDifficulty::EASY, 10, 40},
                                 {ImageDifficulty::MEDIUM, 15, 45},
                                 {ImageDifficulty::HARD, 20, 50},
                                 {ImageDifficulty::FULLSCREEN, 25, 55}};

// The board sprite's scale: the cover's pixels against the board's own reference size.
constexpr float kBoardReferencePixels = 512, kBoardPixelsPerUnit = 96.9697f, kBoardFit = 0.3789f;

// A cover drawn ahead, its texture's pixels too (a megabyte each, copied in): by a worker, or by the main thread if
// it needs it before a worker took the job. The texture is no other thread's until the main thread takes it.
struct CoverAhead {
  std::packaged_task<std::shared_ptr<Texture>()> draw;
  // Must stay declared after draw, because members are initialised in declaration order and this
  // one takes its future from the task.
  std::future<std::shared_ptr<Texture>> texture = draw.get_future();
  std::atomic<bool> taken = false;

  explicit CoverAhead(ImageDifficulty difficulty) : draw([difficulty] { return DrawMysteryCover(difficulty); }) {}
  // A packaged task throws if run twice, so the exchange lets only the first caller draw. The
  // loser returns at once, perhaps before the texture is ready, and has to wait on the future.
  void Draw() {
    if (!taken.exchange(true)) draw();
  }
};

// Main thread only. Empty until DrawDefaultAhead, and again once Default has taken the covers.
std::vector<std::shared_ptr<CoverAhead>> g_coversAhead;
bool g_defaultStarted = false;

}  // namespace

void MysteryDifficultConfigScriptable::DrawDefaultAhead() {
  if (std::exchange(g_defaultStarted, true)) return;
  for (const CoverSpec& cover : kCovers) {
    auto ahead = std::make_shared<CoverAhead>(cover.difficulty);
    // The job shares ownership, so one that starts after Default has dropped its list still finds
    // a live object, sees it taken and does nothing.
    Workers::Post([ahead] { ahead->Draw(); });
    g_coversAhead.push_back(std::move(ahead));
  }
}

std::shared_ptr<MysteryDifficultConfigScriptable> MysteryDifficultConfigScriptable::Default() {
  static const std::shared_ptr<MysteryDifficultConfigScriptable> shared = [] {
    // Set here too, so that a later DrawDefaultAhead posts no jobs for covers that already exist.
    g_defaultStarted = true;
    const std::vector<std::shared_ptr<CoverAhead>> ahead = std::exchange(g_coversAhead, {});
    std::vector<MysteryDifficultConfig> configs;
    for (size_t i = 0; i < std::size(kCovers); ++i) {
      const CoverSpec& cover = kCovers[i];
      std::shared_ptr<Texture> texture;
      // The list follows the order of kCovers, so the index matches; it is empty if nothing was
      // drawn ahead. Draw does the work here if no worker has begun, otherwise get blocks until
      // that worker finishes.
      if (i < ahead.size()) {
        ahead[i]->Draw();
        texture = ahead[i]->texture.get();
      } else {
        texture = DrawMysteryCover(cover.difficulty);
      }
      configs.push_back({cover.difficulty, Sprite::Create(std::move(texture)), cover.startFade, cover.finishFade});
    }
    return std::make_shared<MysteryDifficultConfigScriptable>(std::move(configs));
  }();
  return shared;
}

void MysteryDifficultConfigScriptable::Pair() {
  // Views sharing a configuration each call this, and equal sizes mean the work is done. If a
  // difficulty is listed twice, the first entry wins.
  if (_pairedMysteryConfig.size() == _mysteryConfig.size()) return;
  std::map<ImageDifficulty, MysteryDifficultConfig> paired;
  for (const MysteryDifficultConfig& config : _mysteryConfig) paired.try_emplace(config.Difficulty, config);
  _pairedMysteryConfig = std::move(paired);
}

// ---- MysteryView

void MysteryView::OnCreate() {
  if (!_mysteryConfig) _mysteryConfig = MysteryDifficultConfigScriptable::Default();
  _mysteryConfig->Pair();
  Hide();
}

void MysteryView::SetConfig(std::shared_ptr<MysteryDifficultConfigScriptable> config) {
  _mysteryConfig = std::move(config);
  if (_mysteryConfig) _mysteryConfig->Pair();
}

// Empty without a configuration or without an entry for the difficulty; Init then shows nothing
// and FadePercents returns nothing.
std::optional<MysteryDifficultConfig> MysteryView::GetConfigWithHeight(int height) const {
  if (!_mysteryConfig) return std::nullopt;
  const auto& paired = _mysteryConfig->PairedMysteryConfig();
  const auto found = paired.find(ImageInfoHelper::GetDifficultyTypeWithHeight(height));
  if (found == paired.end()) return std::nullopt;
  return found->second;
}

void MysteryView::Init(int height) {
  if (const std::optional<MysteryDifficultConfig> config = GetConfigWithHeight(height)) Show(config->Image);
}

std::optional<std::pair<float, float>> MysteryView::FadePercents(int height) const {
  const std::optional<MysteryDifficultConfig> config = GetConfigWithHeight(height);
  if (!config) return std::nullopt;
  return std::pair(config->StartFadePercent, config->FinishFadePercent);
}

// ---- MysterySpriteRendererView

void MysterySpriteRendererView::Describe(Fields& fields) { fields("renderer", _mysteryRenderer); }

void MysterySpriteRendererView::Show(const std::shared_ptr<Sprite>& sprite) {
  MysteryView::Show(sprite);
  if (!_mysteryRenderer) return;
  if (sprite) {
    // Cancels the sprite's own resolution. For a sprite spanning its texture, the height comes to
    // 512 / 96.9697 * 0.3789, about 2 units before any parent scale, whatever its pixel size. At
    // 100 pixels per unit and 512 pixels high, the factor is about 0.39.
    const float factor =
        sprite->pixelsPerUnit * kBoardReferencePixels / (sprite->texture->Height() * kBoardPixelsPerUnit) * kBoardFit;
    _mysteryRenderer->GetNode()->SetLocalScale(Vec3(factor, factor, 0));
  }
  _mysteryRenderer->SetSprite(sprite);
  // A fade still running from HideWithAnimate would lower the alpha again and disable the renderer
  // at its end, so it is stopped before both are restored.
  Tweens::KillAll(_mysteryRenderer);
  _mysteryRenderer->SetColor(_mysteryRenderer->GetColor().WithAlpha(1));
  _mysteryRenderer->SetEnabled(true);
}

void MysterySpriteRendererView::Hide() {
  MysteryView::Hide();
  if (_mysteryRenderer) _mysteryRenderer->SetEnabled(false);
}

void MysterySpriteRendererView::HideWithAnimate() {
  MysteryView::HideWithAnimate();
  if (!_mysteryRenderer) return;
  // The renderer stays enabled until the fade ends. The callback holds the renderer's handle and
  // not the view, and tests it in case the renderer is gone by then.
  Tweens::Fade(_mysteryRenderer, 0.0f, kHideSeconds).OnComplete([renderer = _mysteryRenderer] {
    if (renderer) renderer->SetEnabled(false);
  });
}

void MysterySpriteRendererView::SetAlphaMystery(float alpha) {
  // Outside the Showing state the alpha is ignored, so zooming cannot bring back a cover that is
  // not being shown.
  if (!_mysteryRenderer || !_mysteryRenderer->IsEnabled() || _currentState != MysteryViewState::Showing) return;
  _mysteryRenderer->SetColor(_mysteryRenderer->GetColor().WithAlpha(alpha));
}

DOTLOOM_COMPONENT(MysterySpriteRendererView)

}  // namespace dotloom
