// Sharing the game, a text or a finished picture, copying to the clipboard and saving into the gallery, through the
// device's share tool.
#pragma once

#include <string>

#include "base/event.h"
#include "engine/scene/component.h"

namespace dotloom {

class ShareWrapper : public Component {
 public:
  static constexpr char kListenerObject[] = "ShareWrapper";

  // Makes the listener that hears the device's answers; it outlives every scene.
  static void Init();
  static void ShareApp();
  static void ShareText(const std::string& headline, const std::string& subject, const std::string& text);
  // The handler hears true and the channel the picture went out by, or false and nothing when the share failed.
  static void ShareImage(const std::string& headline, const std::string& subject, const std::string& text,
                         const std::string& filePath, float anchorX, float anchorY, float anchorZ,
                         Action<bool, std::string> handler);
  static void ShareVideo(const std::string& headline, const std::string& subject, const std::string& text,
                         const std::string& filePath, float anchorX, float anchorY, float anchorZ,
                         Action<bool, std::string> handler);
  static void CopyToClipboard(const std::string& text);
  // Asks for the write permission first when it is missing; the handler hears whether the picture was saved.
  static void SaveIntoGallery(const std::string& imagePath, const std::string& title, const std::string& description,
                              Action<bool> handler);
  static void SaveVideoIntoGallery() {}
  static void ShareVideoCallback(const std::string&) {}

 private:
  static Handle<ShareWrapper> Listener();
  void OnMessage(const std::string& name, const std::string& data);
  Task<> SaveAfterPermission(std::string imagePath, std::string description);
  void Save(const std::string& imagePath, const std::string& description);

  Action<bool> m_saveHandler;
  Action<bool, std::string> m_shareImageHandler;
  Action<bool, std::string> m_shareVideoHandler;
};

}  // namespace dotloom
