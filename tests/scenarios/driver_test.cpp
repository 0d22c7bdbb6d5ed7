/*
 * Plays a small made-up screen through the driver's text commands and checks what the game and the
 * player's side make of it. Open starts the game, builds the screen from kScreen and hangs a
 * Witness on it, which logs pause, quit and destroy and runs a per-frame hook that a test may
 * swap. Tests that change m_options do so before Open, since the game starts there.
 */
#include <gmock/gmock.h>

#include "base/files.h"
#include "engine/assets/preferences.h"
#include "engine/input/input.h"
#include "engine/net/network.h"
#include "engine/ui/button.h"
#include "scenarios/scenario_fixture.h"

namespace dotloom {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using testing::ThrowsMessage;

// The default window shows this at half size, so ok covers x 50 to 250 and y 100 to 200. Three
// nodes are out of sight, each for its own reason: scrolled_away lies outside the list's mask,
// faded has alpha 0 and scrim is inactive.
constexpr char kScreen[] = R"(
  <Node name="screen"><Canvas/>
    <Node name="ok" anchor="top-left" pos="100 -200" size="400 200"><Image color="#FF0000"/><Button/>
      <Node name="label" anchor="stretch"><Text text="Color &lt;b>now&lt;/b>" size="20"/></Node>
    </Node>
    <Node name="list" size="400 400"><RectMask/>
      <Node name="inside" size="100 100"><Image/></Node>
      <Node name="scrolled_away" pos="0 -400" size="100 100"><Image/></Node>
    </Node>
    <Node name="faded" size="100 100"><CanvasGroup alpha="0"/></Node>
    <Node name="scrim" anchor="stretch" active="false"><Image/></Node>
  </Node>)";

class Witness : public Component {
 public:
  explicit Witness(std::vector<std::string>& log) : m_log(log) {}
  // Starts as an empty function, so that OnUpdate can call it without a check.
  Action<> eachFrame = [] {};

 private:
  void OnUpdate() override { eachFrame(); }
  void OnPause(bool paused) override { m_log.push_back(paused ? "pause" : "resume"); }
  void OnQuit() override { m_log.push_back("quit"); }
  void OnDestroy() override { m_log.push_back("destroy"); }

  std::vector<std::string>& m_log;
};

class DriverTest : public ScenarioTest {
 protected:
  // Closing destroys the Witness, which still writes to m_log, and this class's members are gone
  // by the time a base destructor runs. So the game has to close here.
  ~DriverTest() override { Close(); }

  Driver& Open() {
    Driver& game = Start("");
    m_screen = Template::Parse(kScreen).Instantiate();
    m_witness = m_screen->AddComponent<Witness>(m_log);
    m_screen->Find("ok")->GetComponent<Button>()->OnClick.Add(m_screen, [this] { ++m_clicks; });
    game.Step();
    return game;
  }
  void ExpectFailure(std::string_view command, const std::string& reason) {
    EXPECT_THAT([&] { Game().Run(command); }, ThrowsMessage<DriveError>(HasSubstr(reason))) << command;
  }

  Handle<Node> m_screen;
  Handle<Witness> m_witness;
  std::vector<std::string> m_log;
  int m_clicks = 0;
};

TEST_F(DriverTest, TapsByNamePathTextAndPointButNotThroughACover) {
  // Five of these count: the taps by name, path and text, the point 60 110 and the hold. The point
  // 40 110 misses, as the button begins at x 50. The label is found by its text without the bold
  // tags.
  Open().Run("tap ok\n\n# A comment\ntap screen/label\ntap \"Color now\"\ntap 60 110\nhold ok 1\ntap 40 110");
  EXPECT_EQ(m_clicks, 5);

  m_screen->Find("scrim")->SetActive(true);
  ExpectFailure("tap ok", "covered by screen/scrim");
  EXPECT_EQ(m_clicks, 5);
}

TEST_F(DriverTest, SeesOnlyWhatAPlayerWould) {
  const std::string tree = Open().Run("tree");
  EXPECT_THAT(tree, HasSubstr("    label [50 100 200x100] \"Color now\"\n"));
  EXPECT_THAT(tree, HasSubstr("inside"));
  for (const char* hidden : {"scrolled_away", "faded", "scrim"}) EXPECT_THAT(tree, Not(HasSubstr(hidden)));
}

TEST_F(DriverTest, SaysWhyACommandFails) {
  Open();
  // The value nan needs its own case because a comparison does not find it below 0. The window is
  // 540 wide, so its last x is 539. The label exists, but under ok and not under list.
  const std::pair<const char*, const char*> cases[] = {
      {"fly", "no command fly"},
      {"tap", "tap WHAT or tap X Y"},
      {"wait soon", "not a number"},
      {"wait nan", "not a number"},
      {"wait -1", "below 0"},
      {"tap \"Color", "not closed"},
      {"tap 540 10", "outside"},
      {"tap list/label", "not shown"},
      {"until gone ok", "gave up"},
      {"type hello", "no text field"},
      {"online 2", "online 0 or online 1"},
  };
  for (const auto& [command, reason] : cases) ExpectFailure(command, reason);

  m_witness->eachFrame = [] { throw std::runtime_error("planted"); };
  ExpectExceptions(1);
  ExpectFailure("wait 1", "exception");
}

TEST_F(DriverTest, AWideWindowHasBarsAndKeepsTapsInPlace) {
  m_options.game.window.size = {1000, 800};
  Driver& game = Open();
  const Vec2i point = game.Locate("ok");
  game.Tap("ok");
  EXPECT_EQ(m_clicks, 1);

  const Bitmap shot = game.Screenshot();
  // Taps count y from the top and bitmap rows from the bottom, hence 800 - y; the 25 moves up from
  // there, still on the button.
  EXPECT_EQ(shot.At(point.x, 800 - point.y + 25), (Color32{255, 0, 0, 255}));
  // The page takes 600 of the 1000 columns, 200 to 799, and both sides of each edge are checked.
  for (const int x : {199, 800}) EXPECT_EQ(shot.At(x, 5), App::BarColor().ToBytes());
  for (const int x : {200, 799}) EXPECT_EQ(shot.At(x, 5), Theme::GetColor("page").ToBytes());
}

TEST_F(DriverTest, ClocksRunThroughAPauseButFramesDoNot) {
  // This is 01:00 UTC on 1 January. Two seconds of frames and an hour's pause bring it to 02:00
  // UTC, which is two seconds past midnight locally.
  ASSERT_TRUE(m_options.SetNow("2031-12-31T23:00:00-02:00"));
  Open().Run("wait 2\npause 3600");
  EXPECT_THAT(m_log, ElementsAre("pause", "resume"));
  EXPECT_EQ(Clock::Now().ToString("yyyy-MM-dd HH:mm:ss"), "2032-01-01 00:00:02");
  EXPECT_EQ(Clock::UtcNow().ToString("HH:mm"), "02:00");
  EXPECT_NEAR(Time::RealNow(), 3602, 0.1);
  EXPECT_NEAR(Time::Now(), 2, 0.1);
}

TEST_F(DriverTest, PinchWheelBackAndLinksReachTheGame) {
  Driver& game = Open();
  std::vector<float> spans;
  float notches = 0;
  m_witness->eachFrame = [&] {
    const auto& touches = Input::Touches();
    // The last distance between the two touches over the first is the zoom, 3 here.
    if (touches.size() == 2) spans.push_back(glm::distance(touches[0].position, touches[1].position));
    if (Input::BackPressed()) m_log.push_back("back");
    notches += Input::WheelDelta().y;
  };
  Application::LinkReceived().Add(m_screen, [&](const std::string& link) { m_log.push_back(link); });

  game.Run("pinch 270 480 3\nwheel 10 10 -2.5\nback\nlink zeraduv://picture/7");
  ASSERT_FALSE(spans.empty());
  EXPECT_NEAR(spans.back() / spans.front(), 3, 0.01);
  EXPECT_EQ(notches, -2.5f);
  EXPECT_THAT(m_log, ElementsAre("back", "zeraduv://picture/7"));
}

TEST_F(DriverTest, PreferencesAreOnDiskAfterAPauseAndAfterClosing) {
  Driver& game = Open();
  Preferences::SetString("first", "before the pause");
  // A pause of no length is enough to get the file written.
  game.Pause(0);
  EXPECT_THAT(ReadTextFile(Application::DataFolder() / "preferences.json"), HasSubstr("before the pause"));

  Preferences::SetInt("second", 7);
  Close();
  Open();
  EXPECT_EQ(Preferences::GetInt("second"), 7);
}

TEST_F(DriverTest, NetworkOptionsTakeEffect) {
  m_options.game.offline = true;
  m_options.game.application.contentHost = "http://127.0.0.1:9/tree";
  Driver& game = Open();
  EXPECT_EQ(Network::DefaultContentHost(), "http://127.0.0.1:9/tree/");
  EXPECT_FALSE(Network::IsReachable());
  game.Run("online 1");
  EXPECT_TRUE(Network::IsReachable());
}

TEST_F(DriverTest, TheMonkeyNeverQuitsButThePlayerCan) {
  Driver& game = Open();
  // A back press during the monkey's run would quit the game through this hook, and HasQuit would
  // tell.
  m_witness->eachFrame = [] {
    if (Input::BackPressed()) Application::Quit();
  };
  game.Run("monkey 150");
  EXPECT_GT(m_clicks, 10);
  EXPECT_FALSE(game.HasQuit());

  m_log.clear();
  game.Run("back");
  // The back command itself succeeds; the quit shows in the command after it.
  ExpectFailure("wait 1", "has quit");
  Close();
  EXPECT_THAT(m_log, ElementsAre("pause", "quit", "destroy"));
}

}  // namespace
}  // namespace dotloom
