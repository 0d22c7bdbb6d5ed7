// The holiday scene and banner come from templates loaded by name through the live-ops template service.
#include <gmock/gmock.h>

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

}  // namespace
}  // namespace dotloom
