// A world whose language a test chooses, and which leaves no table or locale behind.
#pragma once

#include "engine/platform/application.h"
#include "engine/ui/text.h"
#include "game/ui/localization/localization_manager.h"
#include "game/ui/localization/lockit_info.h"
#include "support/world_fixture.h"

namespace dotloom {

class LocalizationTest : public WorldTest {
 protected:
  ~LocalizationTest() override {
    World::Reset();
    Application::Configure({});
    m_manager.DebugInit("");
    Templates::SetKeyCheck(nullptr);
  }

  // With the tables that ship.
  void StartOnDevice(const std::string& locale) {
    Application::Configure({.locale = locale});
    m_manager.DebugInit("");
    m_manager.Init();
  }

  void Speak(const std::string& locale, TextsByName texts = {}) {
    m_manager.DebugInit(locale);
    m_manager.ApplyLockit(std::make_shared<OneLanguageLockitInfo>(locale, std::move(texts), locale));
  }

  static Handle<Text> BuildText(const std::string& components, const std::string& size = "600 400") {
    return Build("<Node size='" + size + "'>" + components + "</Node>")->GetComponent<Text>();
  }

  LocalizationManager& m_manager = LocalizationManager::Instance();
};

}  // namespace dotloom
