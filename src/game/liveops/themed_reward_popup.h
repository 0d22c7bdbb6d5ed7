// The rewards of a themed-event target, a page a reward with its dots, whose buttons lead from page to page and, on
// the last, collect them and close the popup, for any reward, an empty one too.
#pragma once

#include <functional>

#include "base/color.h"
#include "base/event.h"
#include "game/liveops/themed_event.h"
#include "game/ui/windows/window_popup.h"

namespace dotloom {

class Button;
class RawImage;
class ImageInfo;
class ImageWaiterNew;
class SkeinScrollRect;
class Text;

enum class EventRewardPageKind { Picture, Bomb, Wand, CellsFinder, Nothing };

struct EventRewardPagePlan {
  EventRewardPageKind kind;
  int count = 0;
  std::string pictureId;
  bool operator==(const EventRewardPagePlan&) const = default;
};

// Which pages a reward gets, in the order they scroll. A reward of pictures or of all three boosters lays out a page
// for each of them, newest picture first; any other shows its first booster alone. A picture the catalogue does not
// know gets no page; a reward of nothing gets a page that says so.
std::vector<EventRewardPagePlan> PlanEventRewardPages(const EventReward& reward,
                                                      const std::function<bool(const std::string&)>& isKnown);

// One page. Fields: point (the dot that is copied), rootPoint, activeColor, imageReward, countLabel, caption, BtnClose,
// BtnCloseLabel, waiter; and the art nodes named after the kinds, of which the page shows its own.
class UIPopupEventRewardPage : public Component {
 public:
  void ShowKind(EventRewardPageKind kind);
  void InitSimple(int count);
  void InitImage(const std::shared_ptr<ImageInfo>& picture);
  void InitNothing();
  // `count` dots with the `current`th tinted, when there is more than one page; the button says whether more follow.
  void SetPoints(int count, int current);
  Handle<Button> GetBtnClose() const { return m_btnClose; }
  void Describe(Fields& fields) override;

 protected:
  void OnDestroy() override;

 private:
  void RequestImage(std::shared_ptr<ImageInfo> picture);

  Handle<Node> m_point;
  Handle<Node> m_rootPoint;
  Color m_activeColor = Color::White();
  Handle<RawImage> m_imageReward;
  Handle<Text> m_countLabel;
  Handle<Text> m_caption;
  Handle<Button> m_btnClose;
  Handle<Text> m_btnCloseLabel;
  Handle<ImageWaiterNew> m_waiter;
  Handle<Node> m_art;
};

// Fields as WindowPopup's, and skeinScrollRect, pageTemplate, pagesRoot, title.
class UIPopupEventRewards : public WindowPopup {
 public:
  static constexpr char kWindowName[] = "EventReward";
  static constexpr char kPopupType[] = "g_event_win";

  // Raised as the popup closes.
  Event<> PopupHide;

  void Init(const EventReward& reward);
  void CloseButtonClick() override;
  void BackButtonClick() override { CloseButtonClick(); }
  std::string WindowName() const override { return kWindowName; }
  void Describe(Fields& fields) override;

  const std::vector<Handle<UIPopupEventRewardPage>>& Pages() const { return m_pages; }

 protected:
  void OnCreate() override;

 private:
  void FillTitle();
  Task<> ReinitScroller();

  Handle<SkeinScrollRect> m_skeinScrollRect;
  Handle<Node> m_pageTemplate;
  Handle<Node> m_pagesRoot;
  Handle<Text> m_title;
  std::vector<Handle<UIPopupEventRewardPage>> m_pages;
  bool m_closed = false;
};

}  // namespace dotloom
