// The holiday scene and banner come from templates loaded by name through the live-ops template service.
#include <gmock/gmock.h>

#include "engine/render/camera.h"
#include "engine/render/renderers.h"
#include "engine/render/sprite.h"
#include "engine/scene/node.h"
#include "game/liveops/banners/ops_banner.h"
#include "game/liveops/holiday/pfh_balance.h"
#include "game/liveops/holiday/pfh_banner.h"
#include "game/liveops/holiday/pfh_event_screen.h"
#include "game/liveops/services/services_container.h"
#include "support/gl_fixture.h"

namespace dotloom {
namespace {

// Knows every template but one.
class TemplatesWithout : public IPrefabLoadService {
 public:
  explicit TemplatesWithout(std::string missing) : m_missing(std::move(missing)) {}
  std::optional<Template> LoadPrefabByName(const std::string& path) override {
    return path == m_missing ? std::nullopt : PrefabLoadService().LoadPrefabByName(path);
  }

 private:
  std::string m_missing;
};

class PfhInstallerTest : public GlTest {
 protected:
  PfhInstallerTest() : GlTest({540, 960}) {
    root = Build(R"(<Node name="screen"><Canvas/><Node name="ui" anchor="stretch"/></Node>)");
  }
  Handle<Node> root;
};

TEST_F(PfhInstallerTest, TheSceneIsBuiltFromItsNamedTemplates) {
  const PfhInstaller installer(std::make_shared<PrefabLoadService>());
  const Handle<PfhUiInstaller> ui = installer.InstallUiInstaller(root->Find("ui"));
  ASSERT_TRUE(ui);
  EXPECT_TRUE(ui->InstallUiCanvas(root->Find("ui")));
  const Handle<Node> popups = ui->InstallPopupCanvas(root->Find("ui"));
  ASSERT_TRUE(popups);
  EXPECT_NE(ui->InstallPopupCanvas(root->Find("ui")), popups) << "each call makes a new layer";
  EXPECT_TRUE(installer.CreateChangeSceneAnimations(root));
  const Handle<PfhViewElement> background = installer.CreateBackground(nullptr, root);
  ASSERT_TRUE(background);
  EXPECT_EQ(background->Id(), PfhViewElement::BackgroundElementId);
  const PfhElements items = installer.CreatePfhElements({{.id = "tree"}, {.id = "tree"}, {.id = "gift"}}, root);
  EXPECT_EQ(items.size(), 2u) << "of two items with one id, the later is kept";

  const auto banner = PrefabLoadService().LoadPrefabByName(OpsBannersFabric::PfhBannerKey);
  ASSERT_TRUE(banner) << OpsBannersFabric::PfhBannerKey;
  EXPECT_TRUE(banner->Instantiate(root)->GetComponent<PfhBanner>());
}

// The screen's loading takes a throw for a loading error and shows its popup.
TEST_F(PfhInstallerTest, AMissingTemplateThrowsInsteadOfBuildingHalfAScene) {
  for (const char* missing :
       {PfhInstaller::kUiInstaller, PfhInstaller::kViewElement, PfhInstaller::kChangeSceneAnimations}) {
    const PfhInstaller installer(std::make_shared<TemplatesWithout>(missing));
    EXPECT_THROW(
        {
          installer.InstallUiInstaller(root);
          installer.CreateBackground(nullptr, root);
          installer.CreatePfhElements({{.id = "tree"}}, root);
          installer.CreateChangeSceneAnimations(root);
        },
        std::runtime_error)
        << missing;
  }
}

// The background fills the screen's height whatever its shape, so the items keep their places against the screen's
// panels; a screen wider than the scaled background gets the background's edges stretched across its sides.
TEST_F(PfhInstallerTest, TheBackgroundFillsTheHeightAndReachesTheSidesOfAWiderScreenAfterAResizeToo) {
  const Handle<Node> scene = Build(R"(
    <Node name="scene">
      <Node name="camera" pos="0 0 -10"><Camera orthographic="true" size="10" main="true"/></Node>
      <Node name="environment"/>
    </Node>)");
  const PfhInstaller installer(std::make_shared<PrefabLoadService>());
  // Twice as tall as the camera's view of 20 units, at 100 pixels a unit: it is halved.
  const auto sprite = Sprite::Create(Texture::Create(2250, 4000));
  const Handle<PfhViewElement> background = installer.CreateBackground(sprite, scene->Find("environment"));
  const PfhElements items = installer.CreatePfhElements({{.id = "sled", .position = {1, -1}}}, background->GetNode());
  const Handle<Node> sled = items.at("sled")->GetNode();
  const auto sides = [&] {
    std::vector<Handle<SpriteRenderer>> found;
    for (const Handle<Node>& child : background->GetNode()->Children()) {
      if (!child->GetComponent<PfhViewElement>()) found.push_back(child->GetComponent<SpriteRenderer>());
    }
    return found;
  };
  // The world x of the outer edge of the sides, or of the background itself when it has none.
  const auto reach = [&] {
    float left = -sprite->LocalBounds().width / 2 * background->GetNode()->WorldScale().x, right = -left;
    for (const Handle<SpriteRenderer>& side : sides()) {
      const Rect bounds = side->GetSprite()->LocalBounds();
      left = std::min(left, side->GetNode()->TransformPoint({bounds.Min(), 0}).x);
      right = std::max(right, side->GetNode()->TransformPoint({bounds.Max(), 0}).x);
    }
    return std::pair(left, right);
  };

  // A phone's 9:16 screen shows 11.25 of the background's 11.25 units across.
  PFHSceneZoom::Resize(background);
  EXPECT_FLOAT_EQ(background->GetNode()->LocalScale().x, 0.5f);
  EXPECT_EQ(background->GetNode()->Position(), Vec3(0));
  EXPECT_TRUE(sides().empty());
  EXPECT_FLOAT_EQ(sled->Position().x, 0.5f) << "the items scale with the background";

  // A tablet's 3:4 shows 15 units across: the same scale, with 1.875 units filled at each side.
  Screen::Set({.size = {768, 1024}});
  EXPECT_FLOAT_EQ(background->GetNode()->LocalScale().x, 0.5f);
  EXPECT_FLOAT_EQ(sled->Position().y, -0.5f);
  ASSERT_EQ(sides().size(), 2u);
  const auto [left, right] = reach();
  EXPECT_LE(left, -7.5f);
  EXPECT_GE(right, 7.5f);
  for (const Handle<SpriteRenderer>& side : sides()) {
    EXPECT_EQ(side->SortingOrder(), background->GetSpriteRenderer()->SortingOrder());
    EXPECT_EQ(side->GetSprite()->texture, sprite->texture) << "the background's own picture";
  }

  // Back to a phone's shape, the sides go again.
  Screen::Set({.size = {540, 960}});
  EXPECT_TRUE(sides().empty());
}

}  // namespace
}  // namespace dotloom
