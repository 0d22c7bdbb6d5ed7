/*
 * Fills the cheats window with sections and opens a picture by a typed id. The fillers fetch a
 * section with Cheats::GetSection and append controls to it, often in one chain of calls. The
 * demonstration's callbacks do nothing or only log, so it changes no game state. The picture panel
 * wires its buttons on creation; Open then strips the typed id and leaves the search to a callback
 * that it passes to the data manager.
 */
#include "game/debug/cheats/cheat_sections.h"

#include <fmt/format.h>

#include <stdexcept>

#include "base/log.h"
#include "engine/scene/fields.h"
#include "engine/scene/time.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "game/catalogue/data_manager.h"
#include "game/catalogue/records/images_info.h"
#include "game/coloring/image_open_type.h"
#include "game/core/main_manager.h"
#include "game/debug/cheats/cheats_window.h"
#include "game/menu/main_menu_page.h"

namespace dotloom {

DOTLOOM_COMPONENT(CheatsInitializer)
DOTLOOM_COMPONENT(OpenCheatsButton)
DOTLOOM_COMPONENT(EditorTimeCheats)
DOTLOOM_COMPONENT(DebugOpenImagePanel)

void OpenCheatsButton::Describe(Fields& fields) { fields("clickDelay", clickDelay); }

void TimeCheatsInitializer::Init() {
  CheatsSection& section = Cheats::GetSection("Time", "Common");
  // The caption is a function and not a string, so the label can follow the scale after the
  // section is built.
  section.AddDynamicLabel([] { return fmt::format("Current scale: x{}", Time::Scale()); });
  // An empty entry stands for a line break.
  const std::vector<std::pair<std::string, float>> buttons = {
      {"", 0},   {"x0", 0}, {"x0.1", 0.1f}, {"x0.5", 0.5f}, {"", 0}, {"x1", 1},   {"x2", 2},
      {"x3", 3}, {"", 0},   {"x5", 5},      {"x10", 10},    {"", 0}, {"Reset", 1}};
  for (const auto& [caption, scale] : buttons) {
    // The test is on the caption and not on the scale, because "x0" also carries 0 and needs a
    // button.
    if (caption.empty()) {
      section.AddLineBreaker();
    } else {
      // The scale is captured by value, since the button outlives the table, which is gone when
      // Init returns.
      section.AddButton(caption, [scale] { Time::SetScale(scale); });
    }
  }
}

// GetSection takes the section's name first and its tab second, so the sections that name "Demo
// Buttons" share one tab.
void Cheats::InitDemo() {
  const auto nothing = [] {};
  const auto buttons = [&](CheatsSection& section, std::vector<std::string> captions) {
    for (const std::string& caption : captions) section.AddButton(caption, nothing);
  };
  buttons(GetSection("Simple Buttons", "Demo Buttons"), {"Button 1", "Button 2", "Button 3", "Button 4", "Button 5"});
  buttons(GetSection("Another buttons", "Demo Buttons"),
          {"Button 1", "Button 2", "Button 3", "Button 4", "Button 5", "Button 6"});
  buttons(GetSection("And again", "Demo Buttons"),
          {"Button 1", "Button 2", "Button 3", "Button 4", "Button 5", "Button 6 not so long",
           "Button 7 that is very long", "Button 8 has the longest caption of all"});
  GetSection("Line by line", "Demo Buttons")
      .AddButton("Button 1", nothing)
      .AddLineBreaker()
      .AddButton("Button 2", nothing)
      .AddLineBreaker()
      .AddButton("Button 3", nothing)
      .AddLineBreaker()
      .AddButton("Button 4", nothing);

  for (const std::string& caption : {"Label 1", "Label 2", "Label 3", "Label 4", "Label 5"}) {
    // Relies on GetSection giving back the section already made under these names, so that the
    // five labels stay together.
    GetSection("Labels", "Demo Labels").AddLabel(caption, false);
  }
  for (const std::string& caption :
       {"Label 1", "Label 2", "Label 3", "Label 4 not so long", "Label 5 very very long label"}) {
    GetSection("With bounds", "Demo Labels").AddLabel(caption, true);
  }
  GetSection("Dynamic", "Demo Labels")
      .AddDynamicLabel([] { return fmt::format("Frame count {}", Time::FrameCount()); })
      .AddLineBreaker()
      .AddDynamicLabel([] { return fmt::format("Time passed {:.2f}", Time::RealNow()); });

  for (const std::string& caption : {"Toggle", "Long toggle", "Very long toggle", "Very very long toggle"}) {
    GetSection("Toggles", "Demo Toggles").AddToggle(caption, [](bool) {}, [] { return true; }, true);
  }
  GetSection("Button + Label + Toggle", "Demo Misc")
      .AddButton("Some button", nothing)
      .AddLabel("some label")
      .AddToggle("some toggle", [](bool) {});
  // The arguments follow the order of CheatsSlider::Configure: a range of 1 to 100, a start of 50
  // or 25, and whether only whole values are allowed.
  GetSection("Sliders", "Demo Sliders")
      .AddSlider(
          "Volume", [](float) {}, 1, 100, 50, false)
      .AddSlider("SFX", [](float) {}, 1, 100, 25, true);
  // The number callbacks get a value that is already parsed; text that is no number does not reach
  // them.
  GetSection("Input fields", "Demo Buttons with Input")
      .AddButtonInt("Integer", [](int value) { Log::Info(std::to_string(value)); })
      .AddButtonFloat("Float", [](float value) { Log::Info(fmt::format("{}", value)); })
      .AddButtonString("String", [](std::string text) { Log::Info(text); });

  // The start values are spelled int32_t{0}, int64_t{100} and 0.0f so that value, callback and
  // steps agree on one type.
  CheatsSection& shortcuts = GetSection("Integer, long, float", "Demo Value Change Shortcut");
  shortcuts.AddValueChangeShortcut("Integer", int32_t{0}, [](int32_t) {}, std::vector<int32_t>{1, 10, 100, 1000});
  shortcuts.AddValueChangeShortcut(
      "Long", int64_t{100}, [](int64_t) {}, std::vector<int64_t>{1, 100, 1000000, 1000000000});
  shortcuts.AddValueChangeShortcut("Float", 0.0f, [](float) {}, std::vector<float>{0.001f, 0.05f, 0.25f, 0.5f, 1.5f});
  // Ten powers are the most that fit: 10^9 is below the int32_t limit of 2147483647, and one more
  // multiplication would overflow.
  constexpr int kPowersOfTen = 10;  // 10^0 to 10^9.
  std::vector<int32_t> powers{1};
  while (powers.size() < kPowersOfTen) powers.push_back(powers.back() * 10);
  GetSection("Many options", "Demo Value Change Shortcut")
      .AddValueChangeShortcut("Integer", int32_t{0}, [](int32_t) {}, powers);
}

// ---- Opening a picture by id

void DebugOpenImagePanel::Describe(Fields& fields) {
  fields("input", _input)("openButton", m_openButton)("closeButton", m_closeButton);
}

void DebugOpenImagePanel::OnCreate() {
  // Each button is optional, so a panel that lacks one still answers the other.
  if (m_openButton) m_openButton->OnClick.Add(this, &DebugOpenImagePanel::Open);
  if (m_closeButton) m_closeButton->OnClick.Add(this, &DebugOpenImagePanel::Close);
}

std::string DebugOpenImagePanel::IdOf(const std::string& typed) {
  std::string id = typed;
  std::erase(id, ' ');
  return id;
}

void DebugOpenImagePanel::Open() {
  const std::string id = IdOf(_input ? _input->GetText() : std::string());
  // The callback holds its own copy of the id and does not touch the panel, so the panel may be
  // closed before the images arrive.
  DataManager::Instance().GetImages(false, [id](std::shared_ptr<ImagesInfo> images) {
    std::shared_ptr<ImageInfo> found;
    if (images) {
      for (const std::shared_ptr<ImageInfo>& picture : images->GetAllImages()) {
        // Null entries are skipped, and the first picture with the id wins. The comparison is
        // exact, so upper and lower case count as different.
        if (picture && picture->Id == id) {
          found = picture;
          break;
        }
      }
    }
    // A missing list and an id that matches nothing both end here. The throw happens inside the
    // callback, so it passes through the code that runs the callback.
    if (!found) throw std::invalid_argument("[debug] not right image id");
    // Without a main manager the request is dropped without an error.
    if (const Handle<MainManager> manager = MainManager::Instance()) {
      manager->StartWorkbook(found, ImageOpenType::New, MainMenuPage::Settings, {}, true);
    }
  });
}

}  // namespace dotloom
