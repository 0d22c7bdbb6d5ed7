// A scene with a canvas, a window manager and window templates of its own, over the shipped files.
#pragma once

#include <fmt/format.h>

#include "engine/assets/embedded_files.h"
#include "engine/scene/fields.h"
#include "game/analytics_stand_in.h"
#include "game/ui/window_manager.h"
#include "game/ui/windows/window_popup.h"
#include "game/winscreen/win_window.h"
#include "support/overlay_source.h"
#include "support/pointer_fixture.h"

namespace dotloom {

// A popup that counts what the framework does to it.
class ProbeWindow : public WindowPopup {
 public:
  std::string WindowName() const override { return name; }
  void SendScreenOpened() override { ++screenEvents; }
  void Describe(Fields& fields) override {
    WindowPopup::Describe(fields);
    fields("name", name);
  }

  std::string name = "probe";
  int screenEvents = 0;
};

class ProbeWinWindow : public WinWindow {};

class WindowsTest : public PointerTest {
 protected:
  WindowsTest() {
    // Window types used as stand-ins: a slide from the right, a fade, a fade-and-pop and the win window.
    AddWindow("settings_window", "FromRight");
    AddWindow("recovery_popup", "Fade");
    AddWindow("recovery_interrupted_popup", "Fade");
    AddWindow("unlocking_window", "FadeScale");
    AddWindow("win_window", "None", "ProbeWinWindow");
    m_files->Add("templates/probe_buttons.xml", R"(
      <Node name="buttons" anchor="stretch">
        <ProbeWindow btnClose="#close"/>
        <Include template="ui/button" name="close" label="x"/>
        <Include template="ui/button" name="other" label="y" pos="0 300"/>
        <Include template="ui/button" name="unknown" label="z" pos="0 -300"/>
      </Node>)");
    EmbeddedFiles::SetSource(m_files);
    const Handle<Node> root = Build(R"(
      <Node name="ui">
        <Canvas/>
        <Node name="scene_windows" anchor="stretch"/>
        <Node name="popups" anchor="stretch"/>
        <WindowManager uiParent="#scene_windows" popupParent="#popups" canvas="#."/>
      </Node>)");
    manager = root->GetComponent<WindowManager>();
    popups = root->Find("popups");
    StepFrames();
  }
  ~WindowsTest() override { EmbeddedFiles::SetSource(m_shipped); }

  void AddWindow(const std::string& path, const std::string& style, const std::string& component = "ProbeWindow") {
    const std::string named = component == "ProbeWindow" ? fmt::format(R"(name="{}")", path) : "";
    m_files->Add("templates/" + path + ".xml",
                 fmt::format(R"(<Node name="{}" anchor="stretch"><Image color="$card"/><{} openStyle="{}" {}/></Node>)",
                             path, component, style, named));
  }

  template <class T = ProbeWindow>
  static Handle<T> Create(UiElementType type, std::optional<UIConfig> config = std::nullopt) {
    return UIManager::Instance().CreateNewUIElement<T>(type, {}, config);
  }

  // Steps until the window has finished its animation either way.
  static void Settle() { StepSeconds(0.6f); }

  static UIManager& Stack() { return UIManager::Instance(); }

  AnalyticsStandIn sentAnalytics;  // The windows report their screens.
  Handle<WindowManager> manager;
  Handle<Node> popups;

 private:
  std::shared_ptr<const AssetSource> m_shipped = EmbeddedFiles::Source();
  std::shared_ptr<OverlaySource> m_files = std::make_shared<OverlaySource>(m_shipped);
};

}  // namespace dotloom
