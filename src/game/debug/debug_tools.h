// The way in to the developer tools for a game started with --debug: F1 opens and closes the cheats window, whose
// tabs hold the time scale, the panels (console, memory, screenshots, save generator, a picture by id), the debug
// operations and the demonstration controls. The console listens from the start, so that it holds the whole log.
//
// Fields: panels, consoleTemplate, memoryTemplate, screenshotTemplate, generatorTemplate, openImageTemplate.
#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/scene/templates.h"
#include "engine/tasks/task.h"

namespace dotloom {

class Console;

class DebugTools : public Component {
 public:
  static constexpr char kTemplate[] = "debug/tools";

  // Makes the tools once; nothing without --debug.
  static void Install();
  static Handle<DebugTools> Instance();
  // Starts a long developer job on the shared routine host, or else on the tools themselves.
  static void RunJob(Task<> job);

  void ToggleCheats();
  // Opens a panel by its template, or closes it when it is open.
  void TogglePanel(const Template& panel, const std::string& name);

  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  void FillCheats();
  void ShowPanels();
  void TakeBackKey();
  bool CloseFrontTool();

  Handle<Node> m_panels;
  Template m_consoleTemplate, m_memoryTemplate, m_screenshotTemplate, m_generatorTemplate, m_openImageTemplate;
  Handle<Console> m_console;
  bool m_filled = false;
};

}  // namespace dotloom
