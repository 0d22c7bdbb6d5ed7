// A tab of the menu's footer or of the library's header: it carries its page, a highlighted and a plain look, and a
// badge.
//
// Fields: activeSprite, nonactiveSprite, text, activeColor, nonactiveColor, isActiveBold, isNeedTouchHighLight, badge,
// page, image, icon, activeFill, nonactiveFill, activeFont, nonactiveFont (font names such as "Bold").
#pragma once

#include <optional>
#include <vector>

#include "base/color.h"
#include "engine/input/pointer_event.h"
#include "engine/scene/node.h"
#include "game/menu/main_menu_page.h"

namespace dotloom {

class Image;
struct Sprite;
class TabBadge;
class Text;

class LibraryTabButton : public Component, public PointerDownHandler, public PointerUpHandler, public DragHandler {
 public:
  MainMenuPage Page() const { return page; }
  const Color& ActiveColor() const { return m_activeColor; }
  const Color& NonactiveColor() const { return m_nonactiveColor; }

  void OnPointerUp(PointerEvent& event) override;
  void OnPointerDown(PointerEvent& event) override;
  void OnDrag(PointerEvent& event) override;
  virtual void SetHighlighted(bool value);
  virtual void HightLight(bool value);
  virtual void ShowBadge(bool value, bool isBonusBadge = false);
  virtual void ShowTextBadge(bool value, std::string text);
  void SetTabButtonText(std::string_view key);

  void Describe(Fields& fields) override;

 private:
  void ApplySprite(bool value);

  std::shared_ptr<Sprite> m_activeSprite, m_nonactiveSprite;
  std::vector<Handle<Text>> m_text;
  Color m_activeColor = Color::White();
  Color m_nonactiveColor = Color::White();
  bool m_isActiveBold = false;
  bool isNeedTouchHighLight = false;
  Handle<TabBadge> m_badge;
  MainMenuPage page = MainMenuPage::None;
  Handle<Image> m_image;
  Handle<Image> m_icon;  // Takes the label colour, so the icon and its label light up together.
  std::optional<Color> m_activeFill, m_nonactiveFill;
  std::string m_activeFont,
      m_nonactiveFont;  // Applied only when both are set.  // The background's colour, for tabs drawn without sprites.
  bool m_isHighlighted = false;
};

}  // namespace dotloom
