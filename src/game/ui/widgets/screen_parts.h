// Small fixed parts of the main menu and the win screen.
#pragma once

#include "engine/render/render_assets.h"
#include "engine/scene/fields.h"
#include "game/menu/main_menu_page.h"

namespace dotloom {

class FullPageScroll;
class Image;

// The shadow under the menu's top bar. Fields: disableForTablet, topShadow, topShadowEventImage, topShadowImage.
class ShadowImage : public Component {
 public:
  void SwitchEventShadow(MainMenuPage page);
  void Describe(Fields& fields) override;

 private:
  void OnCreate() override;

  bool m_disableForTablet = false;
  Handle<Image> m_topShadow;
  std::shared_ptr<Sprite> m_topShadowEventImage, m_topShadowImage;
};

// The message of an empty works page, which follows the banner strip. Fields: noWorks, allCompleted, fullScroll.
class WorksMessageBlock : public Component {
 public:
  void ShowAllCompletedView() { ShowView(/*allCompleted=*/true); }
  void ShowNoWorksView() { ShowView(/*allCompleted=*/false); }
  // For a page that is built apart from the scroll. Call it before the block is shown.
  void SetFullScroll(Handle<FullPageScroll> scroll) { m_fullScroll = std::move(scroll); }
  void Describe(Fields& fields) override;

 private:
  void OnEnable() override;
  void OnDisable() override;
  void ShowView(bool allCompleted);
  void Place();

  Handle<Node> m_noWorks, m_allCompleted;
  Handle<FullPageScroll> m_fullScroll;
};

// Tints the image on its node with the menu's white.
class BackgroundColor : public Component {
  void OnCreate() override;
};

// Leaves the win screen only its right zoom button. Fields: defaultWinButton, midZoomButton, rightZoomButton.
class BigToSmallDisabler : public Component {
 public:
  void Describe(Fields& fields) override;

 private:
  void OnFirstFrame() override;

  Handle<Node> m_defaultWinButton, m_midZoomButton, m_rightZoomButton;
};

}  // namespace dotloom
