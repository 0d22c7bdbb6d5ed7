// What the showcase scene does: its cards fill the width, and the button on one opens a popup with that card's picture.
#include "engine/input/input.h"
#include "engine/scene/fields.h"
#include "engine/scene/templates.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/layout/grid_layout_group.h"
#include "engine/ui/raw_image.h"
#include "game/ui/localization/localization_manager.h"
#include "game/ui/windows/ui_manager.h"

namespace dotloom {
namespace {

constexpr int kPhoneColumns = 2;
constexpr int kTabletColumns = 3;
constexpr float kFadeSeconds = 0.15f;
constexpr float kGrowSeconds = 0.3f;
constexpr float kStartScale = 0.8f;

class Showcase final : public Component {
 public:
  void Describe(Fields& fields) override {
    fields("banner", m_banner)("cards", m_cards)("popup", m_popup)("box", m_box)("preview", m_preview)("closers",
                                                                                                       m_closers);
    fields("settings", m_settings);
  }

 private:
  void OnCreate() override {
    // The start-up sequence does this in the game; the showcase stands in for it.
    if (!LocalizationManager::Instance().Inited()) LocalizationManager::Instance().Init();
    std::vector<Handle<Node>> cards = m_cards->Children();
    cards.push_back(m_banner);
    for (const Handle<Node>& card : cards) {
      const Handle<RawImage> picture = card->GetComponentInChildren<RawImage>();
      card->GetComponentInChildren<Button>()->OnClick.Add(this, [this, picture] { Open(picture->GetTexture()); });
    }
    for (const Handle<Button>& closer : m_closers) closer->OnClick.Add(this, &Showcase::Close);
    if (m_settings) {
      m_settings->OnClick.Add(
          this, [] { UIManager::Instance().CreateNewUIElement<BaseWindow>(UiElementType::SettingsWindow); });
    }
  }

  void OnUpdate() override {
    if (!Input::BackPressed()) return;
    if (const Handle<BaseWindow> top = UIManager::Instance().GetTopPopup()) return top->BackButtonClick();
    if (m_popup->IsActiveAndEnabled()) Close();
  }

  void OnEnable() override { FitCards(); }
  void OnRectChanged() override { FitCards(); }

  void FitCards() {
    const Handle<GridLayoutGroup> grid = m_cards->GetComponent<GridLayoutGroup>();
    const int columns = Canvas::IsTablet() ? kTabletColumns : kPhoneColumns;
    const float room = GetNode()->Size().x - 2 * Theme::GetNumber("margin") - (columns - 1) * grid->Spacing().x;
    grid->SetColumns(columns);
    grid->SetCellSize({room / columns, grid->CellSize().y});
  }

  void Open(std::shared_ptr<Texture> picture) {
    m_motion.Kill();
    m_preview->SetTexture(std::move(picture));
    m_popup->SetActive(true);
    m_popup->SetAlpha(0);
    m_box->SetLocalScale(Vec3(kStartScale));
    m_motion = Sequence(this)
                   .Append(Tweens::Scale(m_box, 1, kGrowSeconds).SetEase(Ease::OutBack))
                   .Join(Tweens::Fade(m_popup, 1, kFadeSeconds));
  }

  void Close() {
    m_motion.Kill();
    m_motion = Tweens::Fade(m_popup, 0, kFadeSeconds).OnComplete([popup = m_popup] { popup->SetActive(false); });
  }

  Handle<Node> m_banner;
  Handle<Node> m_cards;
  Handle<CanvasGroup> m_popup;
  Handle<Node> m_box;
  Handle<RawImage> m_preview;
  std::vector<Handle<Button>> m_closers;
  Handle<Button> m_settings;
  Tween m_motion;
};

DOTLOOM_COMPONENT(Showcase)

}  // namespace
}  // namespace dotloom
