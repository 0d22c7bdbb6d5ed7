/*
 * Tells the player that a bonus picture or pack has been unlocked and offers the way to the bonus
 * tab. Init stores the two names and Fill turns them into text, at once and again on each
 * localization update. Leaving for the library and closing both go through the window manager when
 * there is one, with a fallback for scenes that lack it.
 */
#include "game/economy/unlock_bonus_window.h"

#include "base/format.h"
#include "engine/scene/fields.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/core/main_manager.h"
#include "game/menu/main_menu.h"
#include "game/ui/localization/arabic_support_helper.h"
#include "game/ui/localization/localization_manager.h"
#include "game/ui/settings/audio_manager.h"
#include "game/ui/window_manager.h"

namespace dotloom {
namespace {

void PlayClick() {
  if (const Handle<AudioManager> audio = AudioManager::Instance()) audio->PlayClick();
}

}  // namespace

void UnlockBonusWindow::OnCreate() {
  WindowPopup::OnCreate();
  RouteCloseButtonToCloseButtonClick();
  if (m_goButton) m_goButton->OnClick.Add(this, &UnlockBonusWindow::GoToLibrary);
}

void UnlockBonusWindow::OnFirstFrame() {
  WindowPopup::OnFirstFrame();
  LocalizationManager::Instance().LockitUpdated.Add(this, [this] { Fill(); });
}

// The subscription made on the first frame captures this window, so it must go with it; left in
// place, the next text update would call Fill on a destroyed object.
void UnlockBonusWindow::OnDestroy() { LocalizationManager::Instance().LockitUpdated.RemoveAll(Owner(this)); }

void UnlockBonusWindow::Init(const std::string& packName, const std::string& pictureId) {
  m_packName = packName;
  m_pictureId = pictureId;
  Fill();
}

void UnlockBonusWindow::Fill() {
  if (!m_text) return;
  const LocalizationManager& texts = LocalizationManager::Instance();
  // A picture id wins over a pack name, and with both empty the old text stays. The pack name is
  // itself a text key, looked up before it is put into the sentence.
  if (!m_pictureId.empty()) {
    ArabicFixer::SetText(*m_text, texts.GetString("bonus_image_unlocked"));
  } else if (!m_packName.empty()) {
    ArabicFixer::SetText(*m_text, Format(texts.GetString("bonus_unlocked"), texts.GetString(m_packName)));
  }
}

void UnlockBonusWindow::GoToLibrary() {
  const Handle<WindowManager> windows = WindowManager::Instance();
  if (windows && windows->GetMainMenu()) {
    windows->GetMainMenu()->UpdateBonusTab(true);
    windows->CloseMe(Handle<BaseWindow>(this));
  } else if (const Handle<MainManager> manager = MainManager::Instance()) {
    manager->StartLibrary(MainMenuPage::Bonus, kLibraryFromMenu);
  }
  PlayClick();
}

void UnlockBonusWindow::CloseButtonClick() {
  if (const Handle<WindowManager> windows = WindowManager::Instance()) {
    windows->CloseMe(Handle<BaseWindow>(this));
  } else {
    Close();
  }
  PlayClick();
}

void UnlockBonusWindow::Describe(Fields& fields) {
  WindowPopup::Describe(fields);
  fields("text", m_text)("goButton", m_goButton);
}

DOTLOOM_COMPONENT(UnlockBonusWindow)

}  // namespace dotloom
