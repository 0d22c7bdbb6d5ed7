// Random input. It draws from a generator of its own, so that it does not change the game's luck. Besides the
// player's gestures it minimises the window, hands the game links and loses and regains the connection.
#include <random>

#include "drive/driver.h"
#include "drive/sight.h"
#include "engine/input/event_system.h"
#include "engine/net/network.h"

namespace dotloom {
namespace {

constexpr float kLongestGestureSeconds = 0.6f;
constexpr float kLongestRestSeconds = 0.3f;
constexpr float kMostNotches = 4;
constexpr float kLongestPauseSeconds = 2;

// The game's own links, and links that are broken or name what does not exist.
constexpr const char* kLinks[] = {
    "zeraduv://new",
    "zeraduv://daily",
    "zeraduv://meta",
    "zeraduv://themedevent",
    "zeraduv://liveops",
    "zeraduv://preparation?eventId=pfh_holiday",
    "zeraduv://bonus?pack=pack_music",
    "zeraduv://bonus?pack=pack_sports&exp_date=20991231",
    "zeraduv://bonus_image?pack=pack_music&id=20261130_music_drum",
    "zeraduv://main?localType=%7B%22day%22:2,%22text%22:1%7D",
    "",
    "zeraduv://",
    "zeraduv:new",
    "zeraduv://bonus?pack",
    "zeraduv://bonus?pack=",
    "zeraduv://bonus?pack=a&pack=b",
    "zeraduv://bonus?pack=../../Saves&exp_date=2030",
    "zeraduv://bonus?pack=pack_music&exp_date=20000101",
    "zeraduv://bonus_image?pack=pack_music&id=nothing",
    "zeraduv://preparation?eventId=",
    "zeraduv://preparation?eventId=nothing",
    "zeraduv://main?localType=%7B%22day%22:%22x%22%7D",
    "zeraduv://main?localType=%7B",
    "zeraduv://nowhere/at/all?x=1#y",
    "https://example.com/zeraduv://new",
};

// Draws every random choice of a monkey run from one generator. OnAControl also depends on what is
// on the screen, so the same seed leads to the same inputs only while the game behaves the same.
class Dice {
 public:
  Dice(Driver& driver, uint64_t seed) : m_driver(driver), m_generator(seed) {}

  uint64_t Bits() { return m_generator(); }
  float Between(float low, float high) { return std::uniform_real_distribution(low, high)(m_generator); }
  float Seconds() { return Between(0, kLongestGestureSeconds); }

  Vec2 Anywhere() {
    const Vec2 size = m_driver.Geometry().ScreenSize();
    // Picks a point of the game's screen, not of the bars beside it, and keeps 1 away from the
    // edges. The braces fix the order of the draws: x first, then y.
    return m_driver.Geometry().ToWindow({Between(1, size.x - 1), Between(1, size.y - 1)});
  }

  // Controls cover little of the screen, so blind taps alone would seldom get anywhere.
  Vec2 OnAControl() {
    std::vector<ShownNode> controls = ShownNodes();
    // Keeps a node only if it handles clicks itself and a touch on its centre would reach it. One
    // that lies under a popup is dropped, because the raycast finds another handler or none.
    std::erase_if(controls, [](const ShownNode& shown) {
      if (shown.rect.IsEmpty() || EventSystem::HandlersOn<PointerClickHandler>(shown.node).empty()) return true;
      return EventSystem::FindHandler<PointerClickHandler>(EventSystem::Raycast(shown.rect.Center())) != shown.node;
    });
    // Also keeps the remainder below from dividing by zero.
    if (controls.empty()) return Anywhere();
    return m_driver.Geometry().ToWindow(controls[Bits() % controls.size()].rect.Center());
  }

 private:
  Driver& m_driver;
  std::mt19937_64 m_generator;
};

struct Antic {
  // A share of the sum of all weights, not a percentage.
  int weight;
  void (*perform)(Driver& driver, Dice& dice);
};

// The weights add up to 102, so a tap on a control comes up about 39 times in 100. The pinch draws
// an exponent from -1 to 1, which gives factors from about 0.37 to 2.72: spreading and closing are
// equally likely, and the factor stays above 0 as Pinch demands. The last entry turns the
// connection to the opposite of what it is.
constexpr Antic kAntics[] = {
    {40, [](Driver& driver, Dice& dice) { driver.Tap(dice.OnAControl()); }},
    {20, [](Driver& driver, Dice& dice) { driver.Tap(dice.Anywhere()); }},
    {18, [](Driver& driver, Dice& dice) { driver.Drag(dice.Anywhere(), dice.Anywhere(), dice.Seconds()); }},
    {5, [](Driver& driver, Dice& dice) { driver.Hold(dice.Anywhere(), dice.Seconds()); }},
    {5, [](Driver& driver, Dice& dice) { driver.Wheel(dice.Anywhere(), dice.Between(-kMostNotches, kMostNotches)); }},
    {5, [](Driver& driver, Dice& dice) { driver.Pinch(dice.Anywhere(), std::exp(dice.Between(-1, 1))); }},
    {6, [](Driver& driver, Dice&) { driver.Back(); }},
    {1, [](Driver& driver, Dice& dice) { driver.Pause(dice.Between(0, kLongestPauseSeconds)); }},
    {1, [](Driver& driver, Dice& dice) { driver.Link(kLinks[dice.Bits() % std::size(kLinks)]); }},
    {1, [](Driver& driver, Dice&) { driver.SetOnline(Network::IsOffline()); }},
};

const Antic& ChooseAntic(Dice& dice) {
  int total = 0;
  for (const Antic& antic : kAntics) total += antic.weight;
  int roll = static_cast<int>(dice.Bits() % total);
  // Takes the weights off the roll until it falls below 0. A roll of 65 goes to 25, 5 and then
  // -13, which picks the drag. The roll starts below the total, so some entry is always found and
  // the result can be dereferenced.
  return *std::ranges::find_if(kAntics, [&](const Antic& antic) { return (roll -= antic.weight) < 0; });
}

}  // namespace

void Driver::Monkey(int inputs) {
  Dice dice(*this, m_monkeySeed);
  // While this is set, Step withdraws any quit the inputs bring about.
  m_refusesQuit = true;
  // Used as a guard: its deleter clears the flag on every way out, also when an input throws.
  const std::unique_ptr<bool, void (*)(bool*)> allowQuitAfterwards(&m_refusesQuit, [](bool* flag) { *flag = false; });
  for (int input = 0; input < inputs && !HasQuit(); ++input) {
    ChooseAntic(dice).perform(*this, dice);
    // Up to 18 frames of rest, so that some inputs arrive while the game is still busy with the
    // last one.
    Wait(dice.Between(0, kLongestRestSeconds));
  }
  // The next monkey command goes on with other inputs, which still follow from the first seed.
  // After an exception the old seed stays.
  m_monkeySeed = dice.Bits();
}

}  // namespace dotloom
