/*
 * Exercises nodes, components, templates, redraws and scene loading by building small trees from
 * XML and stepping frames. Probe is the main witness: its hooks append to the shared journal, so
 * one string comparison checks which hooks ran and in what order. SceneTest empties the journal
 * and swaps the embedded files for an in-memory FileMap, which holds the templates and scenes that
 * the tests name; its destructor puts the former source back. Exceptions thrown by hooks do not
 * reach the test, which states their number with ExpectExceptions.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>

#include "engine/assets/asset_source.h"
#include "engine/assets/embedded_files.h"
#include "support/world_fixture.h"

namespace dotloom {
namespace {

// Entries are tag, hook name and a space, with no tag for a Probe that was given none. Being
// global it outlives a test, so the fixture clears it.
std::string journal;

struct Stop {
  float at = 0;
  Handle<Node> target;
  void Describe(Fields& fields) { fields("at", at)("target", target); }
};

struct Probe : Component {
  std::string tag;
  Color color;
  // Written as #name in a template, and resolved to the Probe on the node of that name.
  Handle<Probe> peer;
  std::vector<Stop> stops;
  TextKey caption;
  bool throws = false;

  void Describe(Fields& fields) override {
    fields("tag", tag)("color", color)("peer", peer)("stops", stops)("caption", caption)("throws", throws);
  }
  void Note(const char* hook) {
    // Noted before the throw, so a failing hook still leaves its entry.
    journal += tag + hook + " ";
    if (throws) throw std::runtime_error("expected");
  }
  void OnCreate() override { Note("create"); }
  void OnEnable() override { Note("enable"); }
  void OnFirstFrame() override { Note("first"); }
  void OnUpdate() override { Note("update"); }
  void OnLateUpdate() override { Note("late"); }
  void OnDisable() override { Note("disable"); }
  void OnDestroy() override { Note("destroy"); }
  void OnPause(bool) override { Note("pause"); }
};
// Templates name Probe as an element. The components declared inside tests are added from code
// alone and do without this.
DOTLOOM_COMPONENT(Probe)

class FileMap : public AssetSource {
 public:
  explicit FileMap(std::map<std::string, std::string, std::less<>> files) : m_files(std::move(files)) {}
  std::optional<Bytes> Read(std::string_view path) const override {
    const auto file = m_files.find(path);
    return file == m_files.end() ? std::nullopt : std::optional(ToBytes(file->second));
  }
  std::vector<std::string> List(std::string_view) const override { return {}; }

 private:
  std::map<std::string, std::string, std::less<>> m_files;
};

class SceneTest : public WorldTest {
 protected:
  SceneTest() {
    journal.clear();
    EmbeddedFiles::SetSource(std::make_shared<FileMap>(FileMap({
        {"theme.xml", R"(<Theme><Token name="red" value="#FF0000"/><Token name="gap" value="20"/>
                         <Style name="loud" color="$red" tag="styled"/></Theme>)"},
        {"templates/frame.xml", R"(<Node name="frame" size="10"><Param name="tag" default="plain"/>
             <Probe tag="{tag}{0}" peer="#title"/> <Node name="title"><Probe/></Node> <Node name="body" slot="true"/></Node>)"},
        {"templates/loop.xml", R"(<Node><Include template="loop"/><Include template="loop"/></Node>)"},
        {"scenes/One.xml", R"(<Scene><Node name="a"><Probe peer="#b"/></Node><Node name="b"><Probe/></Node></Scene>)"},
        {"scenes/Broken.xml", "<Scene>"},
    })));
  }
  ~SceneTest() override {
    EmbeddedFiles::SetSource(m_embedded);
    Templates::SetKeyCheck(nullptr);
  }

 private:
  // Initialised before the constructor's body runs, so it holds the source that was there before
  // the FileMap took its place.
  std::shared_ptr<const AssetSource> m_embedded = EmbeddedFiles::Source();
};

TEST_F(SceneTest, LifeCycleWaitsForActivationAndDestructionForTheEndOfTheFrame) {
  const Handle<Node> node = Build(R"(<Node active="false"><Node><Probe/></Node></Node>)");
  const Handle<Probe> probe = node->GetComponentInChildren<Probe>(true);
  StepFrames();
  EXPECT_EQ(journal, "");
  node->SetActive(true);
  StepFrames();
  probe->SetEnabled(false);
  World::SetPaused(true);
  StepFrames();
  probe->SetEnabled(true);
  node->Destroy();
  EXPECT_TRUE(probe);
  StepFrames();
  // Nothing ran while the parent was inactive, not even create. The disabled Probe still hears of
  // the pause, and Destroy lets the frame's update and late update run before disable and destroy.
  EXPECT_EQ(journal, "create enable first update late disable pause enable update late disable destroy ");
  EXPECT_FALSE(probe);
  EXPECT_THROW(node->Name(), NullHandleError);
}

// A component with no update of its own is no longer called for one, yet starts once, whenever it is first live;
// the others keep their order, and one enabled again after a frame off goes to the end.
TEST_F(SceneTest, ComponentsWithoutUpdatesDropOutWhileTheOthersKeepTheirOrder) {
  struct FirstOnly : Component {
    std::string tag;
    void OnFirstFrame() override { journal += tag + "first "; }
  };
  struct LateOnly : Component {
    void OnLateUpdate() override { journal += "late "; }
  };
  const Handle<Node> node = Build(R"(<Node><Probe tag="a"/></Node>)");
  node->AddComponent<FirstOnly>()->tag = "f";
  node->AddComponent<LateOnly>();
  const Handle<FirstOnly> waiting = node->AddComponent<FirstOnly>();
  waiting->tag = "w";
  waiting->SetEnabled(false);
  const Handle<Probe> b = Node::Create("b")->AddComponent<Probe>();
  b->tag = "b";
  journal.clear();
  StepFrames(3);
  // All first-frame hooks run before any update, and within a frame all updates before any late
  // update. FirstOnly shows up in the first frame alone.
  EXPECT_EQ(journal,
            "afirst ffirst bfirst aupdate bupdate alate late blate aupdate bupdate alate late blate "
            "aupdate bupdate alate late blate ");

  journal.clear();
  const Handle<Probe> a = node->GetComponent<Probe>();
  a->SetEnabled(false);
  StepFrames();
  a->SetEnabled(true);
  waiting->SetEnabled(true);
  StepFrames();
  // The Probe tagged a rejoins behind b and does not start again; the waiting component gets its
  // first frame only now that it is enabled.
  EXPECT_EQ(journal, "adisable bupdate late blate aenable wfirst bupdate aupdate late blate alate ");
}

TEST_F(SceneTest, ThrowingHooksAndHandlersThatDestroyTheirOwnNodeLeaveTheRestRunning) {
  struct Raiser : Component {
    Event<> clicked;
    int raises = 0;
    void OnUpdate() override {
      clicked.Raise();
      // The first handler has destroyed this node by now, so the object has to stay in memory
      // until its hook returns.
      ++raises;
    }
  };
  const auto raiser = Node::Create("raiser")->AddComponent<Raiser>();
  raiser->clicked.Add(raiser, [raiser] { raiser->GetNode()->DestroyNow(); });
  // Same owner as the handler above, so it must be skipped although the event is already being
  // raised.
  raiser->clicked.Add(raiser, [] { FAIL() << "its owner is gone"; });
  Build(R"(<Node><Probe tag="x" throws="true"/><Probe tag="y"/></Node>)");
  journal.clear();
  StepFrames();
  EXPECT_FALSE(raiser);
  EXPECT_EQ(journal, "xfirst yfirst xupdate yupdate xlate ylate ");
  ExpectExceptions(7);  // Every hook of the thrower, up to its destruction.
}

TEST_F(SceneTest, RectanglesFollowTheirParentsAndZeroScalesAreNotInverted) {
  const Handle<Node> root = Build(R"(<Node size="200 100" pivot="0 0" pos="10 10">
      <Node name="bar" inset="$gap 0" anchor="stretch-top" size="0 30" pos="0 -5"><Node name="end" anchor="right" size="8"/></Node>
    </Node>)");
  const Handle<Node> end = root->Find("bar/end");
  // The gap of 20 on both sides leaves 160 of the 200 in width, starting at 10 + 20. The top is at
  // 110 - 5 = 105, and less the height of 30 that gives 75.
  EXPECT_EQ(root->Find("bar")->WorldRect(), (Rect{30, 75, 160, 30}));
  EXPECT_EQ(end->Position(), Vec3(190, 90, 0));
  root->SetSize({400, 100});
  root->SetLocalScale(Vec3(2));
  // In the root's own units the bar now ends at x = 380 with its middle at y = 80; doubled and
  // moved by 10, that is 770 and 170.
  EXPECT_EQ(end->Position(), Vec3(770, 170, 0));

  end->SetParent(nullptr, true);
  EXPECT_EQ(end->WorldRect(), (Rect{754, 162, 16, 16}));
  root->SetLocalScale({0, 2, 1});
  // y is (50 - 10) / 2 = 20; x, flattened by the zero scale, comes back as 0 instead of a division
  // by zero.
  EXPECT_EQ(root->InverseTransformPoint({50, 50, 0}), Vec3(0, 20, 0));
  EXPECT_THROW(root->SetParent(root->Child(0)), std::invalid_argument);
}

TEST_F(SceneTest, OnlyVisibleChangesAskForARedraw) {
  const Handle<Node> node = Build(R"(<Node pos="1 2"><Node name="hidden" active="false"/></Node>)");
  World::TakeRedrawRequest();
  node->SetAnchoredPosition({1, 2});
  node->Child(0)->SetAnchoredPosition({5, 5});
  StepFrames();
  EXPECT_FALSE(World::TakeRedrawRequest());
  node->SetAnchoredPosition({1, 3});
  EXPECT_TRUE(World::TakeRedrawRequest());
}

TEST_F(SceneTest, RedrawsOfAreasJoinAndAWholeRedrawOutweighsThem) {
  const Handle<Node> node = Build(R"(<Node pos="1 2"/>)");
  World::TakeRedrawRequest();
  World::RequestRedraw(Rect{10, 20, 5, 5});
  World::RequestRedraw(Rect{30, 0, 10, 10});
  EXPECT_EQ(World::RedrawArea(), (Rect{10, 0, 30, 25}));
  {
    // Within a confinement a node's own request is one for the area; outside it, for everything again.
    const World::ConfinedRedraws confined(Rect{0, 100, 50, 50});
    node->SetAnchoredPosition({1, 3});
    // An inner confinement to nothing silences requests until it ends, so the move to 4 adds no
    // area and asks for no whole redraw.
    const World::ConfinedRedraws nothing(std::nullopt);
    node->SetAnchoredPosition({1, 4});
  }
  EXPECT_EQ(World::RedrawArea(), (Rect{0, 0, 50, 150}));
  EXPECT_TRUE(World::TakeRedrawRequest());
  EXPECT_FALSE(World::TakeRedrawRequest());

  World::RequestRedraw(Rect{10, 20, 5, 5});
  node->SetAnchoredPosition({1, 5});
  // No area is returned both for a whole redraw and for none at all; TakeRedrawRequest tells the
  // two apart.
  EXPECT_EQ(World::RedrawArea(), std::nullopt);
  EXPECT_TRUE(World::TakeRedrawRequest());
  EXPECT_EQ(World::RedrawArea(), std::nullopt);
}

// A paced animation draws a frame only after one that drew nothing; any other request draws its change along, and
// a paced change is never dropped, only put off a frame.
TEST_F(SceneTest, PacedRedrawsTakeEveryOtherFrameAndRideWithOthers) {
  const Handle<Node> node = Build(R"(<Node pos="1 2"/>)");
  World::TakeRedrawRequest();
  World::TakeRedrawRequest();  // The last frame drew nothing.
  const auto pacedMove = [&](float y) {
    const World::ConfinedRedraws paced(Rect{0, 100, 50, 50}, World::Pace::EveryOtherFrame);
    node->SetAnchoredPosition({1, y});
  };
  std::vector<bool> drawn;
  for (int frame = 0; frame < 6; ++frame) {
    // Each step gives a new y, from 3 to 8, since setting an unchanged position would ask for
    // nothing.
    pacedMove(static_cast<float>(frame + 3));
    drawn.push_back(World::TakeRedrawRequest());
  }
  EXPECT_EQ(drawn, (std::vector<bool>{true, false, true, false, true, false}));
  // Put off, not lost: the frame after draws it.
  EXPECT_EQ(World::RedrawArea(), (Rect{0, 100, 50, 50}));
  EXPECT_TRUE(World::TakeRedrawRequest());

  pacedMove(20);
  World::RequestRedraw(Rect{0, 0, 10, 10});  // A frame drawn anyway takes the paced change with it.
  EXPECT_EQ(World::RedrawArea(), (Rect{0, 0, 50, 150}));
  EXPECT_TRUE(World::TakeRedrawRequest());
  EXPECT_FALSE(World::TakeRedrawRequest());
}

TEST_F(SceneTest, IncludesTakeParametersOverridesAndChildren) {
  const Handle<Node> root = Build(R"(<Node>
      <Include template="frame" name="first"/>
      <Include template="frame" name="second" tag="given" size="30">
        <Probe color="$red 0.5"/> <Override node="title"><Probe style="loud"/></Override> <Node name="extra"/>
      </Include></Node>)");
  const auto first = root->Child(0)->GetComponent<Probe>(), second = root->Child(1)->GetComponent<Probe>();
  EXPECT_EQ(first->tag, "plain{0}");
  EXPECT_EQ(first->peer->tag, "");
  EXPECT_EQ(second->tag, "given{0}");
  // The Probe inside the Include changed the template's own Probe: the given tag and the new
  // colour are found on one component.
  EXPECT_EQ(second->color, Color(1, 0, 0, 0.5f));
  EXPECT_EQ(second->peer->tag, "styled");
  EXPECT_EQ(second->GetNode()->Size(), Vec2(30));
  // Children of the Include go into the node marked as slot, here body.
  EXPECT_EQ(root->Find("extra")->Path(), "/second/body/extra");
}

TEST_F(SceneTest, ACopyRefersToItselfButKeepsOutsideReferences) {
  const Handle<Node> root = Build(R"(<Node><Node name="outside"/>
      <Node name="cell"><Probe tag="t" peer="#inner"><stops><Item at="1" target="#inner"/><Item target="#outside"/></stops></Probe>
        <Node name="inner"><Probe enabled="false"/></Node></Node></Node>)");
  journal.clear();
  const Handle<Node> copy = root->Find("cell")->Clone(root);
  const auto probe = copy->GetComponent<Probe>();
  // The inner Probe is copied disabled, so it is created without being enabled.
  EXPECT_EQ(journal, "tcreate tenable create ");
  EXPECT_TRUE(probe->peer->GetNode() == copy->Child(0));
  EXPECT_TRUE(probe->stops.at(0).target == copy->Child(0));
  EXPECT_TRUE(probe->stops.at(1).target == root->Child(0));
}

TEST_F(SceneTest, MistakesNameFileAndLineAndLeaveNothingBehind) {
  // No text key passes this check, so the caption case fails on any value; the fixture takes the
  // check out again.
  Templates::SetKeyCheck([](const std::string&) { return false; });
  // A node of this name exists in the world, yet #elsewhere is not found: references reach only
  // within the template.
  Node::Create("elsewhere");
  const std::pair<std::string, std::string> cases[] = {
      {"<Prob/>", "(text):2: unknown component <Prob>"},
      {"<Probe\n colour='1'/>", "(text):3: <Probe> has no field 'colour'"},
      {"<Probe color='red'/>", "(text):2: color: 'red' is not a colour"},
      {"<Probe color='$blue'/>", "(text):2: unknown theme token '$blue'"},
      {"<Probe peer='#elsewhere'/>", "(text):2: peer: there is no node"},
      {"<Probe caption='nope'/>", "(text):2: caption: unknown text key 'nope'"},
      {"<Probe stops='a b'/>", "(text):2: stops: expected fields, not the text 'a'"},
      {"<Node size='nan'/>", "(text):2: size: 'nan' is not a number"},
      {"<Include template='frame' tga='x'/>", "(text):2: 'tga' is no property"},
      {"<Include template='none'/>", "(text):2: unknown template 'none'"},
      {"<Include template='loop'/>", "templates/loop.xml:1: templates are nested too deeply"},
      {"<Node>", "(text):2: "},
  };
  for (const auto& [inner, message] : cases) {
    EXPECT_THAT([&] { Build("<Node><Probe/>\n" + inner + "</Node>"); },
                testing::ThrowsMessage<TemplateError>(testing::StartsWith(message)));
  }
  EXPECT_EQ(World::Roots().size(), 1u);
  EXPECT_EQ(journal, "");
}

TEST_F(SceneTest, ABundleCannotGrowItsTemplatesWithoutBound) {
  std::map<std::string, std::string, std::less<>> files{
      {"templates/deep0.xml", R"(<Node><Node><Node><Node slot="true"/></Node></Node></Node>)"},
      {"templates/wide0.xml", "<Node/>"},
      {"templates/long.xml", "<Node>" + std::string(2 << 20, ' ') + "</Node>"},
  };
  // Each file doubles the one before: in depth, by going into its slot, or in width.
  for (int level = 0; level < 15; ++level) {
    // The inner copy goes into the outer one's slot and offers a new slot at its own bottom, so
    // depth doubles at each level. In width, wide15 comes to 2^16 - 1 = 65535 nodes from 16 short
    // files.
    files[fmt::format("templates/deep{}.xml", level + 1)] = fmt::format(
        R"(<Include template="deep{0}"><Include template="deep{0}"><Node slot="true"/></Include></Include>)", level);
    files[fmt::format("templates/wide{}.xml", level + 1)] =
        fmt::format(R"(<Node><Include template="wide{0}"/><Include template="wide{0}"/></Node>)", level);
  }
  const auto bundle = std::make_shared<FileMap>(std::move(files));
  EXPECT_TRUE(Template::Load("deep3", bundle).Instantiate());
  const std::pair<std::string, std::string> cases[] = {
      {"deep13", "nested too deeply"}, {"wide15", "too large"}, {"long", "too large"}};
  for (const auto& [name, message] : cases) {
    EXPECT_THAT([&] { Template::Load(name, bundle).Instantiate(); },
                testing::ThrowsMessage<TemplateError>(testing::HasSubstr(message)));
  }
}

TEST_F(SceneTest, ABundleCannotUseUpTheRenderLayers) {
  const auto bundle = std::make_shared<FileMap>(FileMap({}));
  for (const char* form : {"<Node layer='node{}'/>", "<Node><Camera layers='camera{}'/></Node>"}) {
    std::string xml = "<Node>";
    // Every pass asks for a layer name not used before, so the template must be refused before it
    // takes up the layers that the rest of the program needs.
    for (int i = 0; i < 40; ++i) xml += fmt::format(fmt::runtime(form), i);
    EXPECT_THROW(Template::Parse(xml + "</Node>", bundle).Instantiate(), TemplateError);
  }
  const int layer = Layers::Index("AfterTheBundle");
  EXPECT_EQ(Template::Parse("<Node layer='AfterTheBundle'/>", bundle).Instantiate()->Layer(), layer);
}

TEST_F(SceneTest, HooksThatSetEachOtherOffForEverAreCutShort) {
  struct Blinker : Component {
    void OnEnable() override {
      SetActive(false);
      // This calls OnEnable again before the present call has returned, without end unless the
      // engine stops it.
      SetActive(true);
    }
  };
  Node::Create("blinker")->AddComponent<Blinker>();
  ExpectExceptions(2);  // The innermost OnDisable and OnEnable.
  Build("<Node><Probe/></Node>");
  EXPECT_EQ(journal, "create enable ");
}

TEST_F(SceneTest, ANodeMovedUnderADyingOneIsDestroyedInFull) {
  struct Collector : Component {
    Handle<Node> lent;
    // Runs while the node is already being destroyed, so the lent tree arrives as a late child and
    // must still get its disable and destroy.
    void OnDestroy() override { lent->SetParent(GetNode()); }
  };
  const auto collector = Node::Create("pool")->AddComponent<Collector>();
  collector->lent = Build("<Node><Probe/></Node>");
  collector->GetNode()->DestroyNow();
  EXPECT_EQ(journal, "create enable disable destroy ");
}

TEST_F(SceneTest, LoadingReplacesAllButPersistentNodesAndABrokenSceneReplacesNothing) {
  const Handle<Node> kept = Node::Create("kept"), dropped = Node::Create("dropped");
  kept->MakePersistent();
  // The file is an unclosed element, so the load fails with one exception and both nodes stay.
  World::LoadSceneAsync("Broken");
  ExpectExceptions(1);
  StepFrames();
  const Completion<> load = World::LoadSceneAsync("One");
  // The swap waits for the next frame: until then the old node lives and the load is not done.
  EXPECT_TRUE(dropped && !load.IsDone());
  StepFrames();
  EXPECT_TRUE(kept && !dropped && load.IsDone());
  EXPECT_EQ(World::Find("a")->GetComponent<Probe>()->peer->GetNode()->GetScene()->Name(), "One");

  World::UnloadSceneAsync(World::ActiveScene());
  StepFrames(2);
  EXPECT_EQ(World::ActiveSceneName(), "");
  EXPECT_EQ(World::Roots().size(), 1u);
}

TEST_F(SceneTest, TheActiveSceneIsAskedForByItsWholeName) {
  EXPECT_FALSE(World::IsActiveScene(""));
  const Handle<Scene> menu = World::CreateScene("MenuScene");
  World::SetActiveScene(menu);
  EXPECT_TRUE(World::IsActiveScene("MenuScene"));
  // A prefix, a longer name, another case and the empty name must all miss.
  for (const char* other : {"Menu", "MenuScene2", "menuscene", ""}) EXPECT_FALSE(World::IsActiveScene(other)) << other;
  World::UnloadScene(menu);
  EXPECT_FALSE(World::IsActiveScene("MenuScene"));
}

}  // namespace
}  // namespace dotloom
