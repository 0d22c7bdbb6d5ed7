// The SDK's own support-desk module: the custom fields it attaches to every help-desk request (the A/B groups among
// them), the help centre and ticket screens of its native utility class, and the unread count it hears back.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/color.h"
#include "base/event.h"
#include "base/ordered_map.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"

namespace dotloom {

class Canvas;
class Image;
class TernAbController;
class Text;

using UnreadMessagesDelegate = Action<int32_t>;

// A platform's side of the module.
class ITernZendesk {
 public:
  virtual ~ITernZendesk() = default;
  Event<int32_t> UpdateMessagesCount;
  int32_t ThemeId = 0;
  virtual void Initialize() = 0;
  virtual void ShowUserTickets(const std::optional<std::string>& json) = 0;
  virtual void ShowHelpCenter(const std::optional<std::string>& json) = 0;
  virtual void RequestUnreadMessagesCount() = 0;
};

// The maker's native utility class, which answers a count request later with the message "OnUnreadMessagesCount".
class TernZendeskAndroid : public Component, public ITernZendesk {
 public:
  static constexpr char _AndroidUtilsClass[] = "com.corvalune.orrin.OrrinUtils";
  static constexpr char kCountMessage[] = "OnUnreadMessagesCount";

  void Initialize() override {}
  void ShowUserTickets(const std::optional<std::string>& json) override;
  void ShowHelpCenter(const std::optional<std::string>& json) override;
  // One request is outstanding at a time.
  void RequestUnreadMessagesCount() override;
  // A count that is no decimal integer, or is -1, raises nothing.
  void OnUnreadMessagesCount(const std::string& countText);

 protected:
  void OnCreate() override;

 private:
  bool _isRequested = false;
};

// Stands in for the native screens where there are none: a grey cover with a title and a close button, and a count
// of 0 after a second.
class TernZendeskMock : public Component, public ITernZendesk {
 public:
  static constexpr float kAnswerSeconds = 1;
  static constexpr char kOverlayTemplate[] = "sdk/mock_zendesk";

  // Builds the hidden cover under this object.
  void Initialize() override;
  void ShowUserTickets(const std::optional<std::string>& json) override { Show("Zendesk\nUser Tickets"); }
  void ShowHelpCenter(const std::optional<std::string>& json) override { Show("Zendesk\nHelp Center"); }
  void RequestUnreadMessagesCount() override;

 private:
  void Show(const std::string& title);
  void Hide();
  Task<> AnswerLater();

  bool _isRequested = false;
  Handle<Canvas> _canvas;
  Handle<Image> _image;
  Handle<Text> _title;
};

class TernZendesk : public Object {
 public:
  static constexpr char Tag[] = "[zendesk]";
  // The help desk's custom field that receives the A/B groups; a setting of the help-desk account.
  static constexpr int64_t _AbGroupsKey = 360012345678;

  // A colour as the help desk's themes write it: "#RRGGBBAA", each channel rounded with halves to even.
  static std::string ColorText(Color color);

  struct NavigationBar {
    int32_t style = 0;
    bool translucent = false;
    std::string textColor, tintColor, backgroundColor;
    void SetBackgroundColor(Color color) { backgroundColor = ColorText(color); }
    void SetTintColor(Color color) { tintColor = ColorText(color); }
    void SetTextColor(Color color) { textColor = ColorText(color); }
  };
  struct SearchBar {
    int32_t style = 0;
    std::string tintColor, backgroundColor;
    void SetBackgroundColor(Color color) { backgroundColor = ColorText(color); }
    void SetTintColor(Color color) { tintColor = ColorText(color); }
  };
  struct ZendeskTheme {
    int32_t themeId = 0;
    NavigationBar navigationBar;
    SearchBar searchBar;
  };

  static bool IsLog();

  // Once; follows the controller's groups from then on.
  void Initialize(TernAbController* abController);
  void SetAbGroups(const std::vector<std::string>& groups);
  void SetCustomParameter(const std::string& key, const std::string& value) { _customKeys[key] = value; }
  void ShowUserTickets();
  void ShowHelpCenter();
  void RequestUnreadMessagesCount();
  static std::optional<std::string> DictionaryToJson(const OrderedMap<std::string, std::string>& map);
  static std::vector<ZendeskTheme> SetupThemes();

  bool IsInitialized() const { return _isInitialized; }
  int32_t MessagesCount = 0;
  Event<int32_t> UpdateMessagesCount;

 private:
  void OnUpdateMessagesCount(int32_t count);

  OrderedMap<std::string, std::string> _customKeys;
  Handle<TernZendeskAndroid> _implementation;  // On its own scene object, which outlives scene changes.
  bool _isInitialized = false;
};

}  // namespace dotloom
