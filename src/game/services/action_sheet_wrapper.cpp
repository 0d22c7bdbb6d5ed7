#include "game/services/action_sheet_wrapper.h"

#include <map>

#include "base/strings.h"
#include "engine/native/native_bridge.h"
#include "game/core/my_system_info.h"
#include "game/menu/main_menu.h"
#include "game/menu/screen/library_page_view.h"
#include "game/sdk/ads_wrapper.h"
#include "game/services/analytics_manager.h"
#include "game/services/helpers.h"
#include "game/ui/localization/localization_manager.h"
#include "game/ui/window_manager.h"
#include "game/ui/windows/ui_manager.h"

namespace dotloom::ActionSheetWrapper {

namespace {

using enum ActionSheetResult;

constexpr char kBannerPlace[] = "dialog";
constexpr char kSheetCloseTag[] = "action_sheet_wrapper";
constexpr int kBookOptions = 3;
constexpr int kSavedWorkOptions = 4;
constexpr int kPhotoSheetStyle = 3;
constexpr int kPreviewSheetStyle = 2;

// The result for each index a listener method hears; anything else is the last column.
const std::map<std::string, std::vector<ActionSheetResult>, std::less<>> kResults = {
    {"SavedWorkActionSheetCallbackHandler", {Continue, Restart, Delete, Cancel, Close}},
    {"BookActionSheetCallbackHandler", {Continue, Restart, Cancel, Close, Close}},
    {"ImagePreviewActionSheetCallbackHandler", {New, Delete, Cancel, Close, Close}},
    {"LibraryImagePreviewActionSheetCallbackHandler", {Continue, Cancel, Close, Close, Close}},
    {"EmptyPhotoActionSheetCallbackHandler", {Continue, Delete, Cancel, Cancel, Close}},
    {"PhotoActionSheetCallbackHandler", {Clean, Delete, Cancel, Close, Close}},
};

Handler s_callback;  // The open sheet's; cleared when it answers or closes.
int s_sheet = 0;     // Counts the sheets opened, so that a sheet clears only its own handler.

void HideBanner() { AdsWrapper::Instance().HideBanner(kBannerPlace); }

// What a sheet is given to answer with: the open sheet's handler, once.
void AnswerOnce(ActionSheetResult result) {
  const Handler handler = std::exchange(s_callback, nullptr);
  if (handler) handler(result);
}

void ListenToNativeSheets() {
  static const bool listening = [] {
    NativeBridge::Messages(kListenerObject).Add(Owner::Forever(), [](const std::string& name, const std::string& data) {
      if (kResults.contains(name)) AnswerOnce(ResultOf(name, data));
    });
    return true;
  }();
  (void)listening;
}

IBannersAdapter* MenuBanners() {
  const Handle<WindowManager> windows = WindowManager::Instance();
  const Handle<MainMenu> menu = windows ? windows->GetMainMenu() : nullptr;
  const Handle<LibraryPageView> library = menu ? menu->GetLibraryPageView() : nullptr;
  return library ? library->BannersAdapter() : nullptr;
}

void ShowImageActionSheetPopup(const ImagePreviewData& preview, Handler handler, Mode mode) {
  s_callback = handler;
  const int sheet = ++s_sheet;
  const UiElementType type =
      MySystemInfo::IsTablet() ? UiElementType::ImageActionSheetPopupTablet : UiElementType::ImageActionSheetPopup;
  const Handle<ActionSheetPopup> popup = UIManager::Instance().CreateNewUIElement<ActionSheetPopup>(type);
  if (!popup) return;
  // The sheet answers its own handler: a Close told to the handler while the sheet stays on screen, as when the game
  // goes to the background, leaves its buttons working.
  popup->Init(
      preview,
      [handler = std::move(handler), sheet](ActionSheetResult result) {
        if (s_sheet == sheet) s_callback = nullptr;
        if (handler) handler(result);
      },
      mode);
  // The banner carousel stands still while the sheet is open, and gets back what it had when the sheet closes.
  IBannersAdapter* banners = MenuBanners();
  const bool autoScroll = banners && banners->AutoScrollEnabled();
  if (banners) banners->SetAutoScrollEnabled(false);
  // A sheet is reused, so it keeps one such listener, which forgets the handler once the sheet is gone.
  popup->OnClose.AddUnique(
      popup,
      [autoScroll, hadBanners = banners != nullptr, sheet] {
        if (IBannersAdapter* strip = MenuBanners(); strip && hadBanners) strip->SetAutoScrollEnabled(autoScroll);
        if (s_sheet == sheet) OnSheetClosed();
      },
      kSheetCloseTag);
}

void ShowNativeSheet(const std::string& titleKey, int style, const std::vector<std::string>& buttonKeys,
                     const char* listenerMethod, Handler handler) {
  HideBanner();
  s_callback = std::move(handler);
  ++s_sheet;
  ListenToNativeSheets();
  std::vector<std::string> buttons;
  for (const std::string& key : buttonKeys) buttons.push_back(LocalizationManager::Instance().GetString(key, false));
  NativeBridge::Call(Helpers::DialogPlugin, "ShowActionSheet", LocalizationManager::Instance().GetString(titleKey),
                     style, buttons, kListenerObject, listenerMethod);
}

}  // namespace

ActionSheetResult ResultOf(const std::string& listenerMethod, const std::string& indexText) {
  const auto found = kResults.find(listenerMethod);
  if (found == kResults.end()) return Close;
  const std::vector<ActionSheetResult>& results = found->second;
  const std::optional<int> index = ParseNumber<int>(indexText);
  if (!index || *index < 0 || *index >= static_cast<int>(results.size()) - 1) return results.back();
  return results[*index];
}

void ShowSavedWorkActionSheet(const ImagePreviewData& preview, Handler handler) {
  HideBanner();
  AnalyticsManager::Instance().PictureLongTap(kSavedWorkOptions);
  ShowImageActionSheetPopup(preview, std::move(handler), Mode::Default);
}

void ShowBookActionSheet(const ImagePreviewData& preview, Handler handler) {
  HideBanner();
  AnalyticsManager::Instance().PictureLongTap(kBookOptions);
  ShowImageActionSheetPopup(preview, std::move(handler), Mode::WithoutDelete);
}

void ShowSavedWorkActionSheetOps(const ImagePreviewData& preview, Handler handler) {
  HideBanner();
  ShowImageActionSheetPopup(preview, std::move(handler), Mode::WithoutDelete);
}

void ShowEmptyPhotoActionSheet(const ImagePreviewData& preview, Handler handler) {
  HideBanner();
  ShowImageActionSheetPopup(preview, std::move(handler), Mode::WithoutRestart);
}

void ShowPhotoActionSheet(Handler handler) {
  ShowNativeSheet("start_over", kPhotoSheetStyle, {"clean", "delete", "cancel"}, "PhotoActionSheetCallbackHandler",
                  std::move(handler));
}

void ShowImagePreviewActionSheet(Handler handler) {
  ShowNativeSheet("", kPreviewSheetStyle, {"continue", "cancel"}, "LibraryImagePreviewActionSheetCallbackHandler",
                  std::move(handler));
}

void ForceClose() { AnswerOnce(Close); }

void OnSheetClosed() { s_callback = nullptr; }

bool HasOpenSheet() { return static_cast<bool>(s_callback); }

}  // namespace dotloom::ActionSheetWrapper
