// Builds the strip of top banners above the library's lists: takes the banner bundle's templates whose show
// condition holds, places them side by side with a pagination point each, numbers them and hands them to the
// carousel. It rebuilds the strip whenever a source changes, and relays the strip's show and hide requests.
// Fields: movementComponent, bannerSliderGo, topBannerContainer, pointTemplate, pointsContainer, blockPlane,
// onDarkBanner, onLightBanner.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/color.h"
#include "engine/scene/node.h"
#include "engine/scene/templates.h"
#include "game/liveops/banners/ops_banner.h"
#include "game/menu/top_banner.h"

namespace dotloom {

class FullPageScroll;
class Graphic;
class TopBannerDaily;
class TopBannersController;
class TopBannersMovement;

// What a controller asks of the carousel that its template carries.
class IBannerSlider {
 public:
  virtual ~IBannerSlider() = default;
  virtual std::string LastAction() const = 0;  // "none", "swipe" or "auto".
  virtual bool AutoScrollEnabled() const = 0;
  virtual void SetAutoScrollEnabled(bool enabled) = 0;
  virtual Handle<TopBanner> GetCurrentBanner() const = 0;
  virtual void Init(const std::vector<Handle<TopBanner>>& banners) = 0;
  virtual void SetController(Handle<TopBannersController> controller) = 0;
  virtual void Dispose() = 0;
};

class TopBannersController : public Component {
 public:
  // Its width is every banner's; the height is the template's own.
  static constexpr float kBuildHeight = 20;

  virtual bool IsOpened() const;
  virtual bool IsClosed() const;
  const std::vector<Handle<TopBanner>>& ActiveBanners() const { return Banners; }
  const std::vector<Handle<Graphic>>& Points() const { return m_points; }
  Handle<Node> TopBannerContainer() const { return m_topBannerContainer; }
  Handle<Node> PointsContainer() const { return m_pointsContainer; }
  // Where on the screen the points and their container lie, which is all that lighting or colouring them changes.
  std::optional<Rect> PointsArea() const;
  Handle<TopBanner> CurrentBanner() const;
  std::string LastAction() const;
  IBannerSlider* BannerSlider() const { return _bannerSlider; }
  Handle<TopBannersMovement> Movement() const { return m_movementComponent; }

  // Asks for a rebuild, which runs on the app-wide routine host.
  void Reinit();
  // Makes the strip anew from the templates whose show condition holds, and restarts the carousel with it.
  void BuildStrip(const std::vector<Template>& templates);
  virtual void ShowBanners(bool force);
  virtual void HideBanners();
  void OnEndDragLibraryPage();
  // Points take the colour for a dark or light banner and keep their own alpha.
  void SetPaginationDark(bool isDarkBanner);
  void DebugInit();
  void RemoveBannersListeners();

  virtual void OnSelectBanner(const Handle<TopBanner>& banner);
  virtual void OnVerticalVisibleChanged(bool visible);

  // The first banner of the kind, if any.
  template <class T>
  Handle<T> FindBanner() const {
    for (const Handle<TopBanner>& banner : Banners) {
      if (!banner) continue;
      if (const Handle<T> found = banner->GetNode()->GetComponent<T>()) return found;
    }
    return nullptr;
  }
  bool TryGetFbBonus(std::string& pack) const;
  bool TryInvokeBonusBannerClick();

  void Describe(Fields& fields) override;

  std::vector<Handle<TopBanner>> Banners;
  bool IsVerticalVisible = false;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDestroy() override;

  virtual Task<> Rebuild();
  virtual void InstantiateTopBanners(const std::vector<Template>& templates, Vec2 size, Handle<Node> container);
  virtual void SortTopBanners(Vec2 size);
  void AddOpsBanners();
  void DestroyBanners();
  void HideBlockPlane();
  void ShowBlockPlane();
  // Sizes a new instance to the strip's width, ties it to this controller and lists it at `at` (the end when none).
  bool Adopt(const Handle<Node>& instance, Vec2 size, bool withPoint, std::optional<int> at = std::nullopt);
  float Width() const;

  bool m_rebuilding = false;

 private:
  void OnMovementChanging(float cover);
  void OnOpsBannersUpdated();
  void OnBannersDisposed();
  // Takes the carousel that the slider's node carries.
  void FetchBannerSlider();

  Handle<TopBannersMovement> m_movementComponent;
  Handle<Node> m_bannerSliderGo;
  Handle<Node> m_topBannerContainer;
  Template m_pointTemplate;
  Handle<Node> m_pointsContainer;
  Handle<Node> m_blockPlane;
  Color m_onDarkBanner{1, 1, 1, 1};
  Color m_onLightBanner{0, 0, 0, 1};

  bool _isNeedReinitBannersOnActivate = false;
  IBannerSlider* _bannerSlider = nullptr;
  Handle<Component> _bannerSliderHandle;  // Tells whether the carousel still exists.
  std::vector<Handle<Graphic>> m_points;
  std::shared_ptr<IPrefabLoadService> _templateLoadService;
  std::optional<OpsBannersFabric> _opsBannersFabric;
};

// The library's strip: ties the daily banner's picture views to the strip's visibility and the banner in view.
class TopBannerControllerLibrary : public TopBannersController {
 public:
  void OnSelectBanner(const Handle<TopBanner>& banner) override;
  void OnVerticalVisibleChanged(bool visible) override;

 protected:
  void OnDestroy() override;
  void OnPause(bool paused) override;

 private:
  Handle<TopBannerDaily> DailyBanner();

  Handle<TopBannerDaily> m_dailyBanner;
};

// The my-works strip: the meta-game banner and the live-ops banners only. It tells its page whether it has any. The
// page's full-page scroll moves it, and tells whether it is open.
// Fields (besides the base's): fullPageScroll.
class TopBannersControllerMyWorks : public TopBannersController {
 public:
  Event<bool> OnReinitBanners;

  bool IsOpened() const override;
  bool IsClosed() const override;
  void ShowBanners(bool force) override;
  void HideBanners() override;
  void OnSelectBanner(const Handle<TopBanner>&) override {}
  void OnVerticalVisibleChanged(bool) override {}
  void Describe(Fields& fields) override;

 protected:
  Task<> Rebuild() override;
  void SortTopBanners(Vec2 size) override;

 private:
  std::optional<Template> GetMetaBanner() const;

  Handle<FullPageScroll> m_fullPageScroll;
};

// The face of the strip for the rest of the app.
class IBannersAdapter {
 public:
  virtual ~IBannersAdapter() = default;
  virtual bool IsShown() const = 0;
  virtual bool IsHidden() const = 0;
  virtual bool AutoScrollEnabled() const = 0;
  virtual void SetAutoScrollEnabled(bool enabled) = 0;
  virtual int ActiveBannersCount() const = 0;
  virtual void Show(bool force) = 0;
  virtual void Hide() = 0;
  virtual bool TryGetFbBonus(std::string& pack) = 0;
  virtual bool TryInvokeBonusBannerClick() = 0;
  virtual void OnEndDragLibraryPage() = 0;
  virtual void Reinit() = 0;
  virtual void DebugInit() = 0;
};

class OldBannersAdapter : public IBannersAdapter {
 public:
  explicit OldBannersAdapter(Handle<TopBannersController> controller) : _topBannersController(std::move(controller)) {}

  bool IsShown() const override { return _topBannersController && _topBannersController->IsOpened(); }
  bool IsHidden() const override { return _topBannersController && _topBannersController->IsClosed(); }
  bool AutoScrollEnabled() const override;
  void SetAutoScrollEnabled(bool enabled) override;
  int ActiveBannersCount() const override {
    return _topBannersController ? static_cast<int>(_topBannersController->Banners.size()) : 0;
  }
  void Show(bool force) override {
    if (_topBannersController) _topBannersController->ShowBanners(force);
  }
  void Hide() override {
    if (_topBannersController) _topBannersController->HideBanners();
  }
  bool TryGetFbBonus(std::string& pack) override {
    return _topBannersController && _topBannersController->TryGetFbBonus(pack);
  }
  bool TryInvokeBonusBannerClick() override {
    return _topBannersController && _topBannersController->TryInvokeBonusBannerClick();
  }
  void OnEndDragLibraryPage() override {
    if (_topBannersController) _topBannersController->OnEndDragLibraryPage();
  }
  void Reinit() override {
    if (_topBannersController) _topBannersController->Reinit();
  }
  void DebugInit() override {
    if (_topBannersController) _topBannersController->DebugInit();
  }

 private:
  const Handle<TopBannersController> _topBannersController;
};

// The taps that banner kinds share.
namespace BannerClickActions {
void Meta();
void Liveops();
void Daily();
void DailyLongTap();
void Fb(const std::string& link);
void Ops(const std::string& analyticsName);
}  // namespace BannerClickActions

}  // namespace dotloom
