// The base of every picture cell of the recycled lists: it binds one record, carries its grid index, delays its load by
// a queue position, hands taps to its list, tells when it is seen and plays the animated preview.
//
// Fields: animatedRawImage, animatedBadge, layoutElement, button, imageWaiter, mysteryView.
#pragma once

#include <memory>

#include "engine/scene/fields.h"
#include "engine/tasks/waits.h"
#include "engine/ui/button.h"
#include "engine/ui/raw_image.h"
#include "game/coloring/mystery/mystery_view.h"
#include "game/menu/animated_view_element.h"
#include "game/menu/lists/custom_grid.h"
#include "game/ui/widgets/indicators.h"
#include "game/ui/widgets/tap_detectors.h"
#include "game/ui/window_manager.h"

namespace dotloom {

class Texture;
template <class T>
class ImagesView;

// What a cell must do to count as seen: at most this share above the viewport's top, and the point this far down the
// cell above the viewport's bottom.
inline constexpr float kVisibleAboveShare = 0.34f;
inline constexpr float kVisibleBelowShare = 0.66f;
inline constexpr float kWaiterDelaySeconds = 2;

// One recyclable cell. The list binds a record with Init and asks for its picture with
// LoadContent; after the queue delay the subclass's LoadContentInternal does the real load, and
// Loaded, which the subclass answers, gates both the waiter and the visibility check.
template <class T>
class ViewableImageRenderer : public Component {
 public:
  bool Visible = false;

  virtual bool Loaded() const = 0;
  virtual bool Locked() const = 0;
  virtual std::shared_ptr<Texture> GetTexture() const = 0;

  virtual void Init(std::shared_ptr<T> viewableInfo) {
    // The old record's animation object goes first, so the call below has only the raw image and
    // the badge left to hide.
    _animatedViewElement.reset();
    RemoveAnimatedImage();
    m_viewableInfo = std::move(viewableInfo);
    if (!m_layoutElement) m_layoutElement = GetComponent<CustomGridChild>();
  }
  // An active cell starts its countdown now. An inactive one only parks the queue position in
  // m_loadQueue, and OnEnable picks it up later.
  virtual void LoadContent(int loadQueue) {
    if (IsActiveAndEnabled()) {
      StartRoutine(LoadRoutine(loadQueue));
    } else {
      m_loadQueue = loadQueue;
    }
  }
  virtual void LoadContentInternal() = 0;
  virtual void ShowWaiter() = 0;
  virtual void Clear() {
    _animatedViewElement.reset();
    m_viewableInfo.reset();
  }
  virtual bool IsSegmentLocked() const { return false; }
  virtual void OnScroll() { CheckIsVisible(); }
  virtual void BecomeVisible() {}
  // Must run before CheckIsVisible can report anything, as that returns early while these handles
  // are unset. It expects the cell two levels below the viewport node: cell, content, container.
  virtual void SetupTransforms() {
    m_transform = GetNode();
    m_transformParent = m_transform ? m_transform->Parent() : nullptr;
    m_container = m_transformParent ? m_transformParent->Parent() : nullptr;
  }
  // Top is the cell's offset from the viewport's top edge, with down being negative. For a cell
  // 100 high in a viewport of 500, it is visible while top is below 34 and above -434.
  // BecomeVisible fires only on the change from unseen to seen, and an early return leaves Visible
  // as it was.
  virtual void CheckIsVisible() {
    if (!Loaded() || !m_transform || !m_transformParent || !m_container || !GetNode()->IsActiveInTree()) return;
    const Handle<WindowManager> windows = WindowManager::Instance();
    if (windows && windows->GetCountActiveWindows() != 0) return;
    const float top = m_transform->AnchoredPosition().y + m_transformParent->AnchoredPosition().y;
    const float height = m_transform->Size().y;
    const float viewport = m_container->Size().y;
    const bool visible = top < kVisibleAboveShare * height && top - kVisibleBelowShare * height > -viewport;
    if (visible && !Visible) BecomeVisible();
    Visible = visible;
  }
  virtual void DebugInit() {}

  int Index() const { return m_layoutElement ? m_layoutElement->Index() : -1; }
  void SetIndex(int index) {
    if (!m_layoutElement) m_layoutElement = GetComponent<CustomGridChild>();
    if (m_layoutElement) m_layoutElement->SetIndex(index);
  }
  const std::shared_ptr<T>& ViewableInfo() const { return m_viewableInfo; }
  bool HasAnimation() const { return _animatedViewElement != nullptr; }

  // The callbacks hold a handle and test it at tap time instead of keeping a bare pointer. The
  // list is stored even when the button has no ButtonPointer.
  void SubscribePointer(Handle<ImagesView<T>> view) {
    m_view = std::move(view);
    const Handle<ButtonPointer> pointer = m_button ? m_button->GetComponent<ButtonPointer>() : nullptr;
    if (!pointer) return;
    pointer->InitTap([self = Handle<ViewableImageRenderer>(this)] {
      if (self) self->OnTap();
    });
    pointer->InitLongTap([self = Handle<ViewableImageRenderer>(this)] {
      if (self) self->OnLongTap();
    });
  }
  // A plain click listener, for a cell outside the lists.
  void SubscribeClick(Action<std::shared_ptr<T>, Handle<ViewableImageRenderer>> handler) {
    const Handle<Button> button = m_button ? m_button->GetComponent<Button>() : nullptr;
    if (!button) return;
    // The record is read when the click comes, so a cell bound anew passes its current record, not
    // the one it had here.
    button->OnClick.Add(this, [this, handler = std::move(handler)] {
      if (handler) handler(m_viewableInfo, Handle<ViewableImageRenderer>(this));
    });
  }
  void OnTap();
  void OnLongTap();
  void ShowWaiterForce() {
    if (m_imageWaiter) m_imageWaiter->SetActive(true);
  }

  void Describe(Fields& fields) override {
    fields("animatedRawImage", _animatedRawImage)("animatedBadge", _animatedBadge)("layoutElement", m_layoutElement)(
        "button", m_button)("imageWaiter", m_imageWaiter)("mysteryView", _mysteryView);
  }

 protected:
  // Starts a load parked by LoadContent. A subclass that overrides this must call it, or the
  // parked load never begins.
  void OnEnable() override {
    if (m_loadQueue >= 0) StartRoutine(LoadRoutine(m_loadQueue));
  }
  void OnUpdate() override {
    if (_animatedViewElement) _animatedViewElement->Animate();
  }

  void RemoveAnimatedImage() {
    if (_animatedRawImage) _animatedRawImage->SetEnabled(false);
    if (_animatedBadge) _animatedBadge->SetActive(false);
    ClearAnimatedTextures();
  }
  void ClearAnimatedTextures() {
    if (_animatedViewElement) _animatedViewElement->ClearTextures();
  }
  Task<> ShowWaiterDelay() {
    co_await WaitSeconds(kWaiterDelaySeconds);
    // One line covers both outcomes: a cell still loading shows the waiter, and one that finished
    // during the delay has it hidden.
    if (m_imageWaiter) m_imageWaiter->SetActive(!Loaded());
  }

  Handle<RawImage> _animatedRawImage;
  Handle<Node> _animatedBadge;
  Handle<CustomGridChild> m_layoutElement;
  Handle<Node> m_button;
  Handle<ImageWaiterNew> m_imageWaiter;
  Handle<MysteryView> _mysteryView;  // The cover of an unfinished mystery picture.
  std::unique_ptr<AnimatedViewElement> _animatedViewElement;
  Handle<Node> m_transform, m_transformParent, m_container;
  Routine m_waiterRoutine;
  std::string _lastLoadingIdImage;
  std::shared_ptr<T> m_viewableInfo;
  Handle<ImagesView<T>> m_view;
  // The parked queue position; -1 means that no load is waiting.
  int m_loadQueue = -1;

 private:
  Task<> LoadRoutine(int loadQueue) {
    // Position 0 loads without waiting and position 3 waits three frames, which spreads a page's
    // loads over time. The parked position is cleared before the load, so a later enable doesn't
    // repeat it.
    for (int frame = 0; frame < loadQueue; ++frame) co_await NextFrame();
    m_loadQueue = -1;
    LoadContentInternal();
  }
};

}  // namespace dotloom

#include "game/menu/lists/images_view.h"

namespace dotloom {

// Defined after images_view.h is included, because the class above only forward-declares
// ImagesView. Without SubscribePointer there is no list and the tap is dropped.
template <class T>
void ViewableImageRenderer<T>::OnTap() {
  if (m_view) m_view->TapElementHandler(m_viewableInfo, Handle<ViewableImageRenderer>(this));
}

template <class T>
void ViewableImageRenderer<T>::OnLongTap() {
  if (m_view) m_view->LongTapElementHandler(m_viewableInfo, Handle<ViewableImageRenderer>(this));
}

}  // namespace dotloom
