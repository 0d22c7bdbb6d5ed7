#include <gmock/gmock.h>

#include <chrono>
#include <thread>

#include <fmt/format.h>

#include "engine/native/native_bridge.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "game/liveops/banners/ops_banner.h"
#include "game/liveops/holiday/pfh_banner.h"
#include "game/liveops/ops_core.h"
#include "game/liveops/services/services_container.h"
#include "game/menu/banners/banner_slider.h"
#include "game/menu/banners/banner_slider_my_works.h"
#include "game/menu/banners/link_banners.h"
#include "game/menu/banners/top_banner_scrolling.h"
#include "game/menu/banners/top_banners_controller.h"
#include "game/services/helpers.h"
#include "game/ui/localization/localization_fixture.h"
#include "support/pointer_fixture.h"

namespace dotloom {
namespace {

constexpr char kStrip[] = R"(
  <Node name="strip" size="1000 490">
    <TopBannerControllerLibrary bannerSliderGo="#slider" topBannerContainer="#row" pointTemplate="menu/banners/point"
                                pointsContainer="#dots"/>
    <Node name="slider" size="1000 400">
      <BannerSlider content="#row" horizontal="true" vertical="false" deltaTimeNextBanner="3"/>
      <Node name="row" anchor="left" pivot="0 0.5" size="0 400">
        <HorizontalLayoutGroup spacing="80" controlHeight="false"/>
      </Node>
    </Node>
    <Node name="dots" size="400 16"><HorizontalLayoutGroup spacing="14"/></Node>
  </Node>)";

// A link banner, which is always shown; `extra` adds to its component.
Template Banner(const std::string& id, int order, const std::string& extra = {}) {
  return Template::Parse(fmt::format(R"(<Node name="{0}" size="400 400">
      <TopBannerUrl bannerId="{0}" order="{1}" {2}/><Node name="background" anchor="stretch"><Image/></Node>
    </Node>)",
                                     id, order, extra));
}

class TopBannersTest : public PointerTest {
 protected:
  TopBannersTest() {
    // The strip takes the events' template service when it is made.
    ServicesContainer::Container().RegisterSingle<IPrefabLoadService>(std::make_shared<PrefabLoadService>());
    m_strip = Show(kStrip);
    m_controller = m_strip->GetComponent<TopBannersController>();
  }

  void BuildAndSettle(const std::vector<Template>& templates) {
    m_controller->BuildStrip(templates);
    StepFrames(3);
  }
  std::vector<std::string> StripIds() const {
    std::vector<std::string> ids;
    for (const Handle<TopBanner>& banner : m_controller->Banners) ids.push_back(banner->BannerId());
    return ids;
  }
  std::vector<int> Indexes() const {
    std::vector<int> indexes;
    for (const Handle<TopBanner>& banner : m_controller->Banners) indexes.push_back(banner->Index());
    return indexes;
  }
  int LitPoint() const {
    const auto& points = m_controller->Points();
    for (size_t k = 0; k < points.size(); ++k) {
      if (points[k]->GetColor().a == BannerSlider::kLitPoint) return static_cast<int>(k);
    }
    return -1;
  }
  // The banner in view after each of `count` auto-advances, with the point lit for it.
  std::vector<std::pair<std::string, int>> Advance(int count) {
    std::vector<std::pair<std::string, int>> seen;
    for (int i = 0; i < count; ++i) {
      StepSeconds(3.5f);
      seen.emplace_back(m_controller->CurrentBanner()->BannerId(), LitPoint());
    }
    return seen;
  }

  Handle<Node> m_strip;
  Handle<TopBannersController> m_controller;
};

TEST(PlatformVersionTest, AdmitsTheVersionsOfItsWindow) {
  struct Case {
    int min, max, version;
    bool admitted;
  };
  for (const Case& c :
       {Case{0, 0, 1, true}, Case{0, 0, 99999, true}, Case{700, 710, 710, true}, Case{700, 710, 711, false},
        Case{700, 710, 699, false}, Case{700, 0, 5000, true}, Case{720, 0, 710, false}}) {
    const PlatformVersion window{.AndroidMinVersion = c.min, .AndroidMaxVersion = c.max};
    EXPECT_EQ(window.Admits(c.version), c.admitted) << c.min << ".." << c.max << " " << c.version;
  }
}

TEST_F(TopBannersTest, TheStripPlacesEachShownTemplateOnceWithAPointAndItsNumber) {
  struct Case {
    std::vector<Template> templates;
    std::vector<std::string> strip;
    std::vector<int> indexes;
    size_t points;
  };
  const std::vector<Case> cases = {
      {{Banner("a", 10)}, {"a"}, {0}, 1},
      // Two banners are doubled so that the carousel can loop; each copy lights its original's point.
      {{Banner("a", 10), Banner("b", 20)}, {"a", "b", "a", "b"}, {0, 1, 0, 1}, 2},
      {{Banner("a", 10), Banner("b", 20), Banner("c", 30)}, {"a", "b", "c"}, {0, 1, 2}, 3},
      // A second template with the same id, and one switched off, are left out.
      {{Banner("a", 10), Banner("a", 20), Banner("off", 25, R"(isActive="false")"), Banner("c", 30)},
       {"a", "c", "a", "c"},
       {0, 1, 0, 1},
       2},
      {{}, {}, {}, 0},
  };
  for (const Case& c : cases) {
    BuildAndSettle(c.templates);
    EXPECT_EQ(StripIds(), c.strip);
    EXPECT_EQ(Indexes(), c.indexes);
    EXPECT_EQ(m_controller->Points().size(), c.points);
    EXPECT_EQ(m_controller->TopBannerContainer()->ChildCount(), static_cast<int>(c.strip.size()));
  }
}

// The running events' banners open the strip, without a meta-game banner, in the order the events gave them.
TEST_F(TopBannersTest, EventBannersOpenTheStripInTheOrderOfTheirModels) {
  OpsCore::BannersModels = std::make_shared<std::vector<std::shared_ptr<OpsBannerModel>>>();
  for (const char* name : {"first", "second", "third"}) {
    OpsCore::BannersModels->push_back(std::make_shared<PfhBannerModel>(name, name, Color::White(), Color::White(),
                                                                       DateTime(2030, 1, 1), nullptr, nullptr, "", ""));
  }
  BuildAndSettle({Banner("a", 10)});
  std::vector<std::string> strip;
  for (const Handle<TopBanner>& banner : m_controller->Banners) {
    const Handle<OpsBanner> event = banner->GetNode()->GetComponent<OpsBanner>();
    strip.push_back(event ? event->AnalyticName() : banner->BannerId());
  }
  OpsCore::BannersModels = nullptr;
  EXPECT_THAT(strip, testing::ElementsAre("first", "second", "third", "a"));
  EXPECT_EQ(Indexes(), (std::vector<int>{0, 1, 2, 3}));
}

// A strip rebuilt again before its carousel has started, as the sources at the menu's start do, opens on its first
// banner.
TEST_F(TopBannersTest, AStripRebuiltTwiceInARowOpensOnItsFirstBanner) {
  m_controller->BuildStrip({Banner("a", 10), Banner("b", 20), Banner("c", 30)});
  StepFrames();
  BuildAndSettle({Banner("a", 10), Banner("b", 20), Banner("c", 30)});
  ASSERT_TRUE(m_controller->CurrentBanner());
  EXPECT_EQ(m_controller->CurrentBanner()->BannerId(), "a");
  EXPECT_EQ(m_controller->Points().front()->GetColor().a, 1);
}

TEST_F(TopBannersTest, ThreeBannersAdvanceEveryThreeSecondsWithoutEnd) {
  BuildAndSettle({Banner("a", 10), Banner("b", 20), Banner("c", 30)});
  EXPECT_EQ(m_controller->CurrentBanner()->BannerId(), "a");
  EXPECT_EQ(LitPoint(), 0);
  const std::vector<std::pair<std::string, int>> cycle = {{"b", 1}, {"c", 2}, {"a", 0}};
  std::vector<std::pair<std::string, int>> expected;
  for (int round = 0; round < 3; ++round) expected.insert(expected.end(), cycle.begin(), cycle.end());
  EXPECT_EQ(Advance(9), expected);
  EXPECT_EQ(m_controller->LastAction(), "auto");
}

TEST_F(TopBannersTest, TwoBannersTakeTurnsAndTheLitPointFollowsTheBannerInView) {
  BuildAndSettle({Banner("a", 10), Banner("b", 20)});
  // The copies that let the pair loop are whole banners, as tall as their originals.
  for (const Handle<TopBanner>& banner : m_controller->Banners) EXPECT_EQ(banner->GetNode()->Size().y, 400);
  EXPECT_EQ(Advance(4), (std::vector<std::pair<std::string, int>>{{"b", 1}, {"a", 0}, {"b", 1}, {"a", 0}}));
}

// A slide, its end, where the row loops, and the point lit after it change only the strip's band and the points:
// no frame of theirs draws the whole screen, and each covers what it changes.
TEST_F(TopBannersTest, ASlideAndItsEndDrawOnlyTheStripAndItsPoints) {
  BuildAndSettle({Banner("a", 10), Banner("b", 20), Banner("c", 30)});
  StepSeconds(1);
  while (World::TakeRedrawRequest()) continue;
  const Rect strip = ScreenRect(*m_strip);
  const Rect band{0, strip.y, static_cast<float>(Screen::Width()), strip.height};
  const Rect dots = *m_controller->PointsArea();
  const auto holds = [](const Rect& outer, const Rect& inner) {
    return outer.Contains(inner.Min()) && outer.Contains(inner.Max() - Vec2(0.01f));
  };
  int drawn = 0, lit = LitPoint(), relit = 0;
  for (int frame = 0; frame < 7 * Time::kFramesPerSecond; ++frame) {
    const float x = m_controller->TopBannerContainer()->AnchoredPosition().x;
    StepFrames();
    const std::optional<Rect> area = World::RedrawArea();
    const bool moved = m_controller->TopBannerContainer()->AnchoredPosition().x != x;
    const bool pointChanged = std::exchange(lit, LitPoint()) != lit;
    if (!World::TakeRedrawRequest()) continue;
    ++drawn;
    ASSERT_TRUE(area) << "frame " << frame;
    EXPECT_TRUE(holds(Rect::FromCorners(glm::min(band.Min(), dots.Min()), glm::max(band.Max(), dots.Max())), *area));
    if (moved) EXPECT_TRUE(holds(*area, band)) << "frame " << frame;
    if (pointChanged) {
      ++relit;
      EXPECT_TRUE(holds(*area, dots)) << "frame " << frame;
    }
  }
  EXPECT_GT(drawn, 10);
  EXPECT_EQ(relit, 2);
}

TEST_F(TopBannersTest, ASingleBannerStaysInPlace) {
  BuildAndSettle({Banner("a", 10)});
  const float x = m_controller->TopBannerContainer()->AnchoredPosition().x;
  EXPECT_EQ(Advance(2), (std::vector<std::pair<std::string, int>>{{"a", 0}, {"a", 0}}));
  EXPECT_EQ(m_controller->TopBannerContainer()->AnchoredPosition().x, x);
  EXPECT_FALSE(m_controller->PointsContainer()->IsActiveSelf());  // One point is no pagination.
}

// A carousel whose start was cut short by its page hiding has not measured its row: a drag then moves nothing and
// throws nothing.
TEST_F(TopBannersTest, ACarouselThatHasNotStartedIgnoresADrag) {
  m_controller->BuildStrip({Banner("a", 10), Banner("b", 20), Banner("c", 30)});
  const Handle<Node> slider = m_strip->Find("slider");
  slider->SetActive(false);  // Ends the start, which runs on the carousel when there is no lasting host.
  StepFrames(3);
  slider->SetActive(true);
  StepFrames(3);
  const float x = m_controller->TopBannerContainer()->AnchoredPosition().x;
  Press();
  Move({-300, 0});
  Move({-300, 0});
  Release();
  StepFrames(3);
  EXPECT_EQ(m_controller->TopBannerContainer()->AnchoredPosition().x, x);
}

// A drag that ends short of where it began springs back, one that ends exactly there turns to the next banner.
TEST_F(TopBannersTest, ADragBackToItsStartTurnsToTheNextBannerAndAShortOneSpringsBack) {
  BuildAndSettle({Banner("a", 10), Banner("b", 20), Banner("c", 30), Banner("d", 40), Banner("e", 50)});
  const auto drag = [&](float out, float back) {
    Press();
    Move({-out, 0});  // Moves the row twice: once as the drag begins, once as it goes on.
    Move({back, 0});
    Release();
    StepSeconds(1);
    return m_controller->CurrentBanner()->BannerId();
  };
  EXPECT_EQ(drag(150, 297), "a");
  EXPECT_EQ(m_controller->LastAction(), "none");
  EXPECT_EQ(drag(150, 300), "b");
  EXPECT_EQ(m_controller->LastAction(), "swipe");
}

TEST_F(TopBannersTest, AFailedTrackingRequestOpensNothingAndFreesTheBanner) {
  const Handle<Node> node = Build(R"(<Node size="400 400">
      <TopBannerOtherApp bannerId="app" actualBanner="true" isOpenOnlyIfAnalyticsSent="true">
        <settings><android noAppLinks="https://example.invalid/app" analyticsLink="http://127.0.0.1:9/track?id="/>
        </settings>
      </TopBannerOtherApp>
    </Node>)");
  StepFrames();
  const Handle<TopBannerOtherApp> banner = node->GetComponent<TopBannerOtherApp>();
  int opened = 0;
  NativeBridge::Register(node.Get(), Helpers::SystemTool, "isPackageInstalled",
                         [](const std::string&) { return false; });
  NativeBridge::Register(node.Get(), Helpers::Application, "OpenURL", [&](const std::string&) { ++opened; });
  for (int attempt = 0; attempt < 2; ++attempt) {
    banner->ClickWithoutAnalitics();
    EXPECT_TRUE(banner->IsOpening());
    banner->ClickWithoutAnalitics();  // Ignored while the request runs.
    // The refused connection answers in real time, which a busy machine can stretch well past a few frames.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (banner->IsOpening() && std::chrono::steady_clock::now() < deadline) {
      StepFrames();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(banner->IsOpening()) << "attempt " << attempt;
  }
  EXPECT_EQ(opened, 0);
}

// An installed app is launched by its id or opened by its link, else the no-app link opens; a banner that hides once
// the app is installed is left out. With no tracking link the link opens at once, even when it waits for tracking.
TEST_F(TopBannersTest, TheOtherAppBannerLaunchesOrLinksAsTheAppIsInstalled) {
  struct Case {
    bool installed, byId, hideIfInstalled;
    const char* appLink;
    bool shown;
    const char* launched;
    const char* opened;
  };
  for (const Case& c : {Case{true, true, false, "app://open", true, "com.example.other", ""},
                        Case{true, false, false, "app://open", true, "", "app://open"},
                        Case{true, false, false, "", true, "", "https://example.invalid/store"},
                        Case{false, true, false, "app://open", true, "", "https://example.invalid/store"},
                        Case{true, false, true, "app://open", false, "", "app://open"},
                        Case{false, false, true, "app://open", true, "", "https://example.invalid/store"}}) {
    const Handle<Node> node = Build(fmt::format(R"(<Node size="400 400">
        <TopBannerOtherApp bannerId="app" actualBanner="true" isOpenOnlyIfAnalyticsSent="true">
          <settings><android appId="com.example.other" appLink="{}" noAppLinks="https://example.invalid/store"
                             isOpenAppById="{}" hideIfInstalled="{}"/></settings>
        </TopBannerOtherApp>
      </Node>)",
                                                c.appLink, c.byId, c.hideIfInstalled));
    StepFrames();
    const Handle<TopBannerOtherApp> banner = node->GetComponent<TopBannerOtherApp>();
    std::string launched, opened;
    NativeBridge::Register(node.Get(), Helpers::SystemTool, "isPackageInstalled",
                           [&](const std::string&) { return c.installed; });
    NativeBridge::Register(node.Get(), Helpers::SystemTool, "LaunchPackageInstalled", [&](const std::string& id) {
      launched = id;
      return true;
    });
    NativeBridge::Register(node.Get(), Helpers::Application, "OpenURL", [&](const std::string& url) { opened = url; });
    EXPECT_EQ(banner->IsNeedToShow(), c.shown) << c.installed << c.byId << c.hideIfInstalled;
    banner->ClickWithoutAnalitics();
    StepFrames(2);
    EXPECT_EQ(launched, c.launched) << c.installed << c.byId << c.appLink;
    EXPECT_EQ(opened, c.opened) << c.installed << c.byId << c.appLink;
    EXPECT_FALSE(banner->IsOpening());
    node->DestroyNow();
  }
}

// The my-works strip of three banners, whose slider takes the pointer.
constexpr char kMyWorksStrip[] = R"(
    <Node name="strip" size="1000 490">
      <TopBannersControllerMyWorks bannerSliderGo="#slider" topBannerContainer="#row"
                                   pointTemplate="menu/banners/point" pointsContainer="#dots"/>
      <Node name="slider" size="1000 400">
        <Image/>
        <BannerSliderMyWorks content="#row" horizontal="true" vertical="false"/>
        <Node name="row" anchor="left" pivot="0 0.5" size="0 400">
          <HorizontalLayoutGroup spacing="80" controlHeight="false"/>
        </Node>
      </Node>
      <Node name="dots" size="400 16"><HorizontalLayoutGroup spacing="14"/></Node>
    </Node>)";

TEST_F(PointerTest, TheMyWorksCarouselLoopsOnItsTimerInTheSameDirection) {
  const Handle<Node> strip = Show(kMyWorksStrip);
  const Handle<TopBannersController> controller = strip->GetComponent<TopBannersController>();
  controller->BuildStrip({Banner("a", 30), Banner("b", 20), Banner("c", 10)});
  StepSeconds(BannerSliderMyWorks::SwipeSpeed + 0.1f);  // Each tick's move ends this long after it.
  std::vector<std::string> seen;
  std::vector<float> rows;
  for (int tick = 0; tick < 4; ++tick) {
    StepSeconds(BannerSliderMyWorks::DeltaTimeNextBanner);
    seen.push_back(controller->CurrentBanner()->BannerId());
    rows.push_back(controller->TopBannerContainer()->AnchoredPosition().x);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"b", "c", "a", "b"}));
  // From the last banner the first moves behind it, so the row keeps scrolling left by one slide.
  EXPECT_FLOAT_EQ(rows[2], -1080 * 2);
  EXPECT_EQ(controller->CurrentBanner()->Index(), 1);
  EXPECT_EQ(controller->LastAction(), "auto");
}

// The longer the drag, the shorter the move that finishes it: the drag's pixels against the banner's width in units, so
// that on a window of half the canvas' width a drag over half the window still leaves most of the move.
TEST_F(PointerTest, AMyWorksSwipeLastsTheMoveThatTheDragInPixelsLeaves) {
  Screen::Set({.size = {540, 960}});
  const Handle<Node> strip = Show(kMyWorksStrip);
  const Handle<TopBannersController> controller = strip->GetComponent<TopBannersController>();
  controller->BuildStrip({Banner("a", 30), Banner("b", 20), Banner("c", 10)});
  StepSeconds(BannerSliderMyWorks::SwipeSpeed + 0.1f);
  ASSERT_EQ(controller->CurrentBanner()->BannerId(), "a");
  Press({270, 480});
  for (int step = 0; step < 14; ++step) {
    Move({-20, 0});
    StepFrames();
  }
  Release();
  // At most 280 pixels against a banner 1000 units wide leave more than 0.14 s of the 0.2 s move; as units of the
  // canvas, twice as many, they would leave less than 0.1 s.
  StepSeconds(0.115f);
  EXPECT_EQ(controller->CurrentBanner()->BannerId(), "a") << "the move ended early";
  StepSeconds(0.1f);
  EXPECT_EQ(controller->CurrentBanner()->BannerId(), "b");
  EXPECT_EQ(controller->LastAction(), "swipe");
}

TEST(BannerHandOverTest, ADragStepGoesToTheScrollThatItsEdgeCalls) {
  struct Case {
    float dy;
    bool shown, hidden, listAtTop, listEnabled, pageEnabled;
    std::optional<BannerHandOver> handOver;
  };
  for (const Case& c : {
           Case{-3, true, false, true, true, false, BannerHandOver{false, false}},  // down at the top: open on
           Case{-3, false, true, true, true, false, BannerHandOver{false, true}},   // down at the top of a closed strip
           Case{3, false, true, false, false, true, BannerHandOver{true, true}},    // up past a closed strip
           Case{3, true, false, true, true, false, BannerHandOver{false, true}},    // up on an open strip: close it
           Case{-3, false, false, false, true, false, std::nullopt},                // down inside the list
           Case{3, false, true, false, true, false, std::nullopt},                  // up inside the list
       }) {
    EXPECT_EQ(ChooseBannerHandOver(c.dy, c.shown, c.hidden, c.listAtTop, c.listEnabled, c.pageEnabled), c.handOver)
        << c.dy << " shown " << c.shown << " hidden " << c.hidden;
  }
}

}  // namespace
}  // namespace dotloom

namespace dotloom {
namespace {

// In Arabic the title and the subtitle are re-broken each on its own: a title that cannot be laid out yet does not
// hold the subtitle back.
TEST_F(LocalizationTest, ABannersSubtitleIsReBrokenWhileItsTitleStillWaitsForAWidth) {
  Speak("ar", {{"title", "aaaa bbbb cccc"}, {"subtitle", "aaaa bbbb cccc"}});
  const Handle<Node> banner = Build(R"(<Node size="400 400">
      <TopBannerUrl header="#title" description="#subtitle" headerString="title" descriptionString="subtitle"/>
      <Node name="title" size="0 60"><Text overflow="Truncate"/></Node>
      <Node name="subtitle" size="150 60"><Text overflow="Truncate"/></Node>
    </Node>)");
  StepFrames(3);
  EXPECT_EQ(banner->Find("subtitle")->GetComponent<Text>()->GetText(), "cccc\nbbbb \naaaa");
  EXPECT_EQ(banner->Find("title")->GetComponent<Text>()->GetText(), "aaaa bbbb cccc");
  EXPECT_FALSE(banner->GetComponent<TopBanner>()->IsArabicFixCompleted());
}

}  // namespace
}  // namespace dotloom
