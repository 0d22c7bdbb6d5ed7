/*
 * Opens the developer tools on F1 and closes them one at a time on the back key. The installed
 * node registers itself as the single instance, creates the console at once and fills the cheats
 * window at the first F1. From then on the window's buttons open panels under the panels node,
 * start long jobs or call the debug controller. The cheats window and the panels take turns in
 * front: opening a panel hides the window, and F1 raises the window over the panels.
 */
#include "game/debug/debug_tools.h"

#include <cmath>

#include "base/log.h"
#include "engine/input/input.h"
#include "engine/platform/application.h"
#include "engine/scene/fields.h"
#include "engine/scene/sole.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"
#include "game/debug/cheats/cheat_sections.h"
#include "game/debug/cheats/cheats_window.h"
#include "game/debug/console.h"
#include "game/debug/debug_controller.h"
#include "game/debug/debug_panels.h"
#include "game/ui/coroutine_controller.h"
#include "game/ui/window_manager.h"

namespace dotloom {

DOTLOOM_COMPONENT(DebugTools)

void DebugTools::Install() {
  // A second call finds the registered instance and leaves it alone, so installing twice does no
  // harm.
  if (!Application::IsDebug() || DebugTools::Instance()) return;
  const Handle<Node> node = Template::Load(kTemplate).Instantiate();
  node->MakePersistent();
  Log::Info("The debug tools are on: F1 opens them");
}

Handle<DebugTools> DebugTools::Instance() { return Sole<DebugTools>::Get(); }

void DebugTools::RunJob(Task<> job) {
  // The job is moved into the one branch that runs. With neither host alive it is dropped with a
  // warning, and no error reaches the caller.
  if (const Handle<CoroutineController> host = CoroutineController::Instance()) {
    host->StartRoutine(std::move(job));
  } else if (const Handle<DebugTools> tools = Instance()) {
    tools->StartRoutine(std::move(job));
  } else {
    Log::Warning("A developer job found no routine host to run on");
  }
}

void DebugTools::Describe(Fields& fields) {
  fields("panels", m_panels)("consoleTemplate", m_consoleTemplate)("memoryTemplate", m_memoryTemplate)(
      "screenshotTemplate", m_screenshotTemplate)("generatorTemplate", m_generatorTemplate)("openImageTemplate",
                                                                                            m_openImageTemplate);
}

void DebugTools::OnCreate() {
  Sole<DebugTools>::Register(this, IfOneLives::Replace);
  // Before any component's update, so that the key never reaches the screens under the tools.
  World::Phase(FramePhase::Input).Add(this, &DebugTools::TakeBackKey);
  // The console goes under the panels node, like the panels opened later, which is why
  // CloseFrontTool has to tell it apart from them.
  if (m_consoleTemplate) m_console = m_consoleTemplate.Instantiate<Console>(m_panels ? m_panels : GetNode());
}

void DebugTools::OnUpdate() {
  if (!Input::KeyWentDown(Key::F1)) return;
  Input::ConsumeKey(Key::F1);
  ToggleCheats();
}

void DebugTools::ToggleCheats() {
  // Initialize runs at every toggle, while the sections are added once, guarded by m_filled;
  // adding them again would repeat the buttons.
  Cheats::Initialize(GetNode());
  if (!m_filled) FillCheats();
  if (const Handle<CheatsWindow> window = Cheats::Window()) {
    window->GetNode()->SetAsLastSibling();
    window->Toggle();
  }
}

void DebugTools::TogglePanel(const Template& panel, const std::string& name) {
  const Handle<Node> parent = m_panels ? m_panels : GetNode();
  // The name is what marks a panel as open. The first press finds no "memory_panel" and makes one
  // under that name; the next press finds it and destroys it. Two panels must therefore not share
  // a name.
  if (const Handle<Node> open = parent->Find(name)) {
    open->Destroy();
    return;
  }
  if (!panel) return;
  panel.Instantiate(parent)->SetName(name);
  ShowPanels();
}

// The back key closes the tool in front and goes no further: it never asks to leave the game from under a panel.
void DebugTools::TakeBackKey() {
  if (Input::BackPressed() && CloseFrontTool()) Input::ConsumeKey(Key::Back);
}

bool DebugTools::CloseFrontTool() {
  // F1 puts the cheats window in front of the panels; a panel that opens hides it.
  if (Cheats::IsShown()) {
    Cheats::Hide();
    return true;
  }
  // Without a panels node the back key handles the cheats window alone.
  if (!m_panels) return false;
  const std::vector<Handle<Node>> panels = m_panels->Children();
  // Later siblings lie in front, so the walk goes backwards and stops at the first tool it closes.
  // With the console on screen and then memory and screenshots opened, three presses close
  // screenshots, memory and console in turn; the fourth finds nothing, and the key passes on to
  // the game.
  for (auto panel = panels.rbegin(); panel != panels.rend(); ++panel) {
    if (!*panel || !(*panel)->IsActiveSelf()) continue;
    if (m_console && *panel == m_console->GetNode()) {
      // The console is hidden, not destroyed, because its node must go on collecting the log.
      // While it is off the screen it is passed over, or it would swallow the key with nothing to
      // see.
      if (!m_console->IsOnScreen()) continue;
      m_console->SetIsShown(false);
    } else {
      (*panel)->SetActive(false);  // Gone at once; the node itself goes at the end of the frame.
      (*panel)->Destroy();
    }
    return true;
  }
  return false;
}

// A panel comes in front, and the cheats window makes way; F1 brings it back.
void DebugTools::ShowPanels() {
  if (m_panels) m_panels->SetAsLastSibling();
  if (Cheats::IsShown()) Cheats::Hide();
}

void DebugTools::FillCheats() {
  m_filled = true;
  TimeCheatsInitializer::Init();
  // The handlers below keep this reference, so the controller must exist by the first F1 and
  // outlive the window's buttons.
  DebugController& debug = *DebugController::Instance();
  // The template is held by reference, as it is a member that lives as long as the tools, but the
  // name is copied, since the string passed in is a temporary.
  const auto panel = [this](const Template& panel, const std::string& name) {
    return [this, &panel, name] { TogglePanel(panel, name); };
  };
  Cheats::GetSection("Panels", "Tools")
      .AddButton(
          "Console",
          [this] {
            // The button may also have hidden the console, so the panels come forward only when it
            // is really on screen afterwards.
            m_console->SetIsShown(!m_console->IsShown());
            if (m_console->IsOnScreen()) ShowPanels();
          },
          // The console is drawn only while the debug captions are on.
          [this] { return m_console && Console::IsDrawn(); })
      .AddButton("Memory", panel(m_memoryTemplate, "memory_panel"))
      .AddButton("Screenshots", panel(m_screenshotTemplate, "screenshot_panel"))
      .AddButton("Save generator", panel(m_generatorTemplate, "generator_panel"))
      .AddButton("Open picture", panel(m_openImageTemplate, "open_image_panel"))
      .AddButton("A/B tests", [this] {
        const Handle<WindowManager> windows = WindowManager::Instance();
        // This window comes from the window manager instead of a template, and the cheats window
        // makes way only if it did open.
        if (windows && windows->OpenDebugAbChangerWindow()) ShowPanels();
      });
  // Operations that return a task go through RunJob; the others finish within the click.
  Cheats::GetSection("Works", "Tools")
      .AddButton("Complete library", [&debug] { RunJob(debug.MakeSaves()); })
      .AddButton("Complete books", [&debug] { RunJob(debug.MakeSaves2()); })
      .AddButton("Themed event", [&debug] { debug.ExecuteEvents(); })
      .AddLineBreaker()
      .AddButton("List difficulties", [&debug] { RunJob(debug.GetImagesInfo()); })
      .AddButton("Save difficulty lists", [&debug] { debug.SaveImagesInfo(); });
  Cheats::GetSection("Developer", "Tools")
      .AddToggle("Debug captions",
                 [&debug](bool on) {
                   // The flag is set before the event, so a listener that reads it sees the new
                   // value.
                   debug.EnableDebugTexts = on;
                   debug.OnEnableDebugTexts.Raise(on);
                 })
      .AddButton("Clear preferences", [&debug] { debug.ClearPrefs(); })
      .AddButton("Send log", [&debug] { debug.ClickLogView(); })
      .AddLineBreaker()
      .AddDynamicLabel([&debug] { return "Frame rate " + std::to_string(std::lround(debug.Fps())); });
  Cheats::GetSection("Crash tests", "Tools")
      .AddButton("Crash", [] { DebugSimulator::SimulateCrash(); })
      .AddButton("Non-fatal", [&debug] { debug.SimulateNonFatal(); })
      .AddButton("Hang", [] { DebugSimulator::SimulateANR(); });
  Cheats::InitDemo();
  // The tab is chosen last, when all the sections have been added.
  if (const Handle<CheatsWindow> window = Cheats::Window()) window->SwitchToTab(0);
}

}  // namespace dotloom
