/*
 * Turns a line of text into a call on the Driver. A table pairs usage texts with help and a
 * function; RunCommand cuts the line and each usage into words with the same Split, Match lays the
 * two side by side and collects the words that stand in placeholders, and the function of the
 * first entry that fits reads them by index from Arguments. The indices an entry reads must
 * therefore agree with the placeholders in its own usage. The table is one for the whole program,
 * and AddCommands can extend it before main begins.
 */
#include "drive/commands.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "drive/driver.h"

namespace dotloom {
namespace {

using Words = std::vector<std::string>;
using Args = const Arguments&;

constexpr std::string_view kBlanks = " \t\r";
// Small enough that the count given to monkey still fits an int after rounding.
constexpr float kLargestNumber = 1e9f;

// The table is a local static, built on the first call. AddCommands can thus run while another
// file's globals are being initialised, whatever the order of those files, and still find the
// built-in entries in place.
std::vector<Command>& Table() {
  static std::vector<Command> table = {
      {"wait S", "Let S seconds pass", [](Driver& d, Args a, auto&) { d.Wait(a.Amount(0)); }},
      {"until scene NAME", "Wait for a scene; every until gives up after 60 s",
       [](Driver& d, Args a, auto&) { d.UntilScene(a.Unquoted(0)); }},
      {"until shown WHAT", "Wait for something to appear", [](Driver& d, Args a, auto&) { d.UntilShown(a.Word(0)); }},
      {"until gone WHAT", "Wait for it to go", [](Driver& d, Args a, auto&) { d.UntilGone(a.Word(0)); }},
      {"tap WHAT", "Tap it; fails if it is covered", [](Driver& d, Args a, auto&) { d.Tap(a.Word(0)); }},
      {"tap X Y", "Tap a point", [](Driver& d, Args a, auto&) { d.Tap(a.Point(0)); }},
      {"hold WHAT S", "Press it for S seconds",
       [](Driver& d, Args a, auto&) { d.Hold(d.Locate(a.Word(0)), a.Amount(1)); }},
      {"drag X Y X Y S", "Drag from one point to another in S seconds",
       [](Driver& d, Args a, auto&) { d.Drag(a.Point(0), a.Point(2), a.Amount(4)); }},
      {"wheel X Y N", "Turn the wheel N notches up; below 0, down",
       [](Driver& d, Args a, auto&) { d.Wheel(a.Point(0), a.Number(2)); }},
      {"wheel WHAT N", "Turn the wheel over it",
       [](Driver& d, Args a, auto&) { d.Wheel(d.Locate(a.Word(0)), a.Number(1)); }},
      {"pinch X Y FACTOR", "Multiply the distance between two fingers",
       [](Driver& d, Args a, auto&) { d.Pinch(a.Point(0), a.Number(2)); }},
      {"back", "Press the back key", [](Driver& d, Args, auto&) { d.Back(); }},
      {"key F1", "Press F1, which opens the debug tools with --debug", [](Driver& d, Args, auto&) { d.PressF1(); }},
      {"type TEXT", "Type into the field being edited", [](Driver& d, Args a, auto&) { d.Type(a.Unquoted(0)); }},
      {"pause S", "Minimise the window for S seconds", [](Driver& d, Args a, auto&) { d.Pause(a.Amount(0)); }},
      {"link URL", "Hand the game a link", [](Driver& d, Args a, auto&) { d.Link(a.Unquoted(0)); }},
      {"online 0", "Lose the connection", [](Driver& d, Args, auto&) { d.SetOnline(false); }},
      {"online 1", "Get it back", [](Driver& d, Args, auto&) { d.SetOnline(true); }},
      {"monkey N", "Make N random inputs, pauses, links and network changes, never quitting",
       [](Driver& d, Args a, auto&) { d.Monkey(RoundToInt(a.Amount(0))); }},
      {"shot FILE", "Save the window as a PNG", [](Driver& d, Args a, auto&) { d.Shot(a.Unquoted(0)); }},
      {"tree", "Print the visible nodes with rectangles and texts", [](Driver& d, Args, auto& out) { out = d.Tree(); }},
      {"state", "Print the game's state as one line of JSON",
       [](Driver& d, Args, auto& out) { out = d.State().dump() + '\n'; }},
  };
  return table;
}

// A quote counts only at the start of a word, and the word keeps both quotes: until scene "Main
// Menu" gives three words, the last with its blank inside.
Words Split(std::string_view line) {
  Words words;
  for (size_t start; (start = line.find_first_not_of(kBlanks)) != std::string_view::npos;) {
    line.remove_prefix(start);
    size_t end = line.find_first_of(kBlanks);
    if (line.starts_with('"')) {
      end = line.find('"', 1);
      // The test sees the position of the closing quote; the increment then moves past it, so that
      // substr takes the quote too.
      if (end++ == std::string_view::npos) throw DriveError("a quote is not closed");
    }
    words.emplace_back(line.substr(0, end));
    // Uses the word's size, not end, which is npos when the word runs to the end of the line.
    line.remove_prefix(words.back().size());
  }
  return words;
}

// Literal words must be equal, case included. With the usage "drag X Y X Y S", the line "drag 10
// 20 30 40 0.5" gives five arguments, so Point(0) is 10 20, Point(2) is 30 40 and Amount(4) is
// 0.5.
std::optional<Arguments> Match(const Words& usage, const Words& words) {
  if (usage.size() != words.size()) return std::nullopt;
  Words arguments;
  for (size_t i = 0; i < usage.size(); ++i) {
    if (std::isupper(usage[i].front())) {
      arguments.push_back(words[i]);
    } else if (usage[i] != words[i]) {
      return std::nullopt;
    }
  }
  return Arguments(std::move(arguments));
}

}  // namespace

// Split refuses an unclosed quote, so a word that begins with one also ends with one.
std::string Arguments::Unquoted(size_t index) const {
  const std::string& word = Word(index);
  return word.starts_with('"') ? word.substr(1, word.size() - 2) : word;
}

float Arguments::Number(size_t index) const {
  const std::string& word = Word(index);
  float number = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), number);
  // Reading must stop at the string's closing null, so "5x" is refused. The negated comparison
  // also turns away "nan", which from_chars accepts but which compares false with everything.
  if (error != std::errc() || *end != '\0' || !(std::abs(number) <= kLargestNumber)) {
    throw DriveError("{} is not a number", word);
  }
  return number;
}

float Arguments::Amount(size_t index) const {
  if (Number(index) < 0) throw DriveError("{} is below 0", Word(index));
  return Number(index);
}

bool AddCommands(std::vector<Command> commands) {
  // New entries go behind the existing ones, so an earlier form that fits the same words still
  // wins.
  std::ranges::move(commands, std::back_inserter(Table()));
  return true;
}

std::string DescribeCommands() {
  std::string text;
  for (const Command& command : Table()) text += fmt::format("  {:<22}{}\n", command.usage, command.help);
  return text;
}

std::string RunCommand(Driver& driver, std::string_view line) {
  const size_t start = line.find_first_not_of(kBlanks);
  // Comes before Split, so a lone quote in a comment line raises no error. Past this point there
  // is at least one word, which front() below relies on.
  if (start == std::string_view::npos || line[start] == '#') return {};
  const Words words = Split(line);

  Words forms;
  for (const Command& command : Table()) {
    const Words usage = Split(command.usage);
    if (const std::optional<Arguments> arguments = Match(usage, words)) {
      // Asked only after a match, so a mistyped command is still reported as such once the game
      // has quit.
      if (driver.HasQuit()) throw DriveError("the game has quit");
      std::string output;
      command.run(driver, *arguments, output);
      return output;
    }
    // Collects the forms that share the first word: "tap" alone is answered with "expected tap
    // WHAT or tap X Y".
    if (usage.front() == words.front()) forms.push_back(command.usage);
  }
  throw forms.empty() ? DriveError("there is no command {}", words.front())
                      : DriveError("expected {}", fmt::join(forms, " or "));
}

}  // namespace dotloom
