/*
 * Sends share, clipboard and gallery requests to the device through the native bridge and brings
 * its answers back to the callers' handlers. The requests are static; one listener component, made
 * on first need, holds the handlers and receives the named messages. There is one handler for each
 * kind of request, so a new request replaces the handler of the one before. Saving into the
 * gallery may first go through a routine that asks for the write permission.
 */
#include "game/services/share_wrapper.h"

#include "base/guid.h"
#include "base/log.h"
#include "engine/native/native_bridge.h"
#include "engine/scene/sole.h"
#include "game/services/helpers.h"
#include "game/services/system_tools_wrapper.h"
#include "game/ui/localization/localization_manager.h"

namespace dotloom {

namespace {

constexpr float kPermissionAnswerSeconds = 0.5f;

}  // namespace

Handle<ShareWrapper> ShareWrapper::Listener() {
  // Subscribes only when the component is new: on a live one a second subscription would make a
  // message reach the handlers twice.
  if (const Handle<ShareWrapper> live = Sole<ShareWrapper>::Get()) return live;
  const Handle<ShareWrapper> listener = Sole<ShareWrapper>::GetOrMake({.nodeName = kListenerObject});
  NativeBridge::Messages(kListenerObject).Add(listener.Get(), &ShareWrapper::OnMessage);
  return listener;
}

void ShareWrapper::Init() { Listener(); }

void ShareWrapper::OnMessage(const std::string& name, const std::string& data) {
  if (name == "ShareImageCallback") {
    // The share tool answers with an empty text when the picture could not be shared.
    if (m_shareImageHandler) m_shareImageHandler(!data.empty(), data);
  } else if (name == "SaveIntoGalleryCallbachHandler") {
    // The arrival of the message counts as success; its data is not read.
    if (m_saveHandler) m_saveHandler(true);
  }
}

void ShareWrapper::ShareApp() {
  NativeBridge::Call(Helpers::ShareTool, "share", "", "title",
                     LocalizationManager::Instance().GetString("share_app_text", false));
}

void ShareWrapper::ShareText(const std::string& headline, const std::string& subject, const std::string& text) {
  NativeBridge::Call(Helpers::ShareTool, "share", headline, subject, text);
}

void ShareWrapper::ShareImage(const std::string& headline, const std::string& subject, const std::string& text,
                              const std::string& filePath, float, float, float, Action<bool, std::string> handler) {
  // Stored before the call, so an answer that comes at once already finds its handler.
  Listener()->m_shareImageHandler = std::move(handler);
  NativeBridge::Call(Helpers::ShareTool, "shareImage", headline, subject, text, filePath);
}

void ShareWrapper::ShareVideo(const std::string&, const std::string&, const std::string&, const std::string&, float,
                              float, float, Action<bool, std::string> handler) {
  Listener()->m_shareVideoHandler = std::move(handler);
}

void ShareWrapper::CopyToClipboard(const std::string& text) {
  NativeBridge::Call(Helpers::CopyToClipboard, "copyToClipboard", NativeValue(), text);  // The activity is implied.
}

void ShareWrapper::SaveIntoGallery(const std::string& imagePath, const std::string&, const std::string& description,
                                   Action<bool> handler) {
  const Handle<ShareWrapper> listener = Listener();
  listener->m_saveHandler = std::move(handler);
  const bool permitted = SystemToolsWrapper::CheckWritePermission();
  Log::Info(std::string("write_permission: ") + (permitted ? "true" : "false"));
  if (permitted) return listener->Save(imagePath, description);
  listener->StartRoutine(listener->SaveAfterPermission(imagePath, description));
}

// The texts are taken by value because the routine goes on after SaveIntoGallery has returned,
// when references to its arguments could be dangling.
Task<> ShareWrapper::SaveAfterPermission(std::string imagePath, std::string description) {
  SystemToolsWrapper::RequestWritePermission();
  // The permission is read again after a fixed wait of half a second; without it by then the
  // handler hears false and nothing is saved.
  co_await WaitSeconds(kPermissionAnswerSeconds);
  Log::Info("after_request");
  const bool permitted = SystemToolsWrapper::CheckWritePermission();
  Log::Info(std::string("write_permission: ") + (permitted ? "true" : "false"));
  if (permitted) {
    Save(imagePath, description);
  } else if (m_saveHandler) {
    m_saveHandler(false);
  }
}

void ShareWrapper::Save(const std::string& imagePath, const std::string& description) {
  // The gallery takes a new name each time; the given title is not used.
  const bool saved = NativeBridge::Call<bool>(Helpers::ShareTool, "saveIntoGallery", imagePath, NewGuid(), description);
  if (m_saveHandler) m_saveHandler(saved);
}

DOTLOOM_COMPONENT(ShareWrapper)

}  // namespace dotloom
