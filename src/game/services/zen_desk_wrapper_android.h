// The support desk as the phone provides it: the game's requests go to the app's native support class, and the
// unread count comes back as a message to the object "ZenDeskWrapper".
#pragma once

#include "engine/scene/component.h"
#include "engine/tasks/task.h"
#include "game/services/helpers.h"
#include "game/services/zen_desk_manager.h"

namespace dotloom {

class ZenDeskWrapperAndroid : public Component, public IZenDeskWrapper {
 public:
  static constexpr const char* kJavaClass = Helpers::ZendeskWrapper;
  // The word the native side files the player's requests under.
  static constexpr char kUserSegment[] = "player";
  // Below this Android level there is no help centre, and a support e-mail is written instead.
  static constexpr int kHelpCentreApiLevel = 20;

  void Init() override;
  void OpenHelp() override;
  void OpenAnswer() override;
  void ShowAllRequest() override;
  void GetAllRequestsWithCallBack() override;
  void UpdateMessagesIfWaiting() override;
  void SetCustomFields() override;
  void WaitInitializingAndOpenTicket(const std::string& ticketId) override;
  void getUpdatesForDevice(const std::optional<std::string>& count) override;
  void getAllRequest(const std::optional<std::string>& count) override {}
  void ShowHelpMessages() override { OpenAnswer(); }
  // These have no effect on this back end.
  void ShowHelp() override {}
  void CheckNewMessages() override {}
  void OnNewMessagesCountReceived(const std::string& count) override {}
  void OnNewMessagesCountReceived(int count) override {}
  void OnAboutCallback(const std::string& message) override {}
  void OpenTicketNew(const std::string& ticketId) override {}
  int LastMessagesCount() const override;
  void SetLastMessagesCount(int count) override {}
  void HelpButtonClick() override;
  bool IsExistTickets() override;
  void SetIsExistTickets(bool exist) override;

  bool IsInit() const { return isInit; }
  static bool WaitFocus() { return waitFocus; }

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  static constexpr float kHelpButtonPause = 1;  // Seconds in which a second tap is ignored.
  static constexpr float kInternetRetry = 2;    // Seconds before the one more look for the internet.

  void OnMessage(const std::string& name, const std::string& data);
  Task<> ReleaseHelpButton();
  // Runs the action once the internet is there, looking once more after a while; gives up after that.
  Task<> WhenOnline(std::function<void()> action);
  Task<> OpenTicketOnceInitialized(std::string ticketId);
  void ShowHelpCentre();
  void ShowRequestList();
  void TellCount(int64_t count);

  bool isInit = false;
  static inline bool waitFocus = false;
  float PauseTime = 600;
  float NextTime = 2;
  bool waitOperation = false;
  bool isOpenHelp = false;
};

// A back end whose operations do nothing, for a build without the native support class.
class ZenDeskWrapperEditor : public IZenDeskWrapper {
 public:
  void Init() override {}
  void OpenHelp() override {}
  void OpenAnswer() override {}
  void ShowAllRequest() override {}
  void GetAllRequestsWithCallBack() override {}
  void UpdateMessagesIfWaiting() override {}
  void SetCustomFields() override {}
  void WaitInitializingAndOpenTicket(const std::string& ticketId) override {}
  void getUpdatesForDevice(const std::optional<std::string>& count) override {}
  void getAllRequest(const std::optional<std::string>& count) override {}
  void ShowHelpMessages() override {}
  void ShowHelp() override {}
  void CheckNewMessages() override {}
  void OnNewMessagesCountReceived(const std::string& count) override {}
  void OnNewMessagesCountReceived(int count) override {}
  void OnAboutCallback(const std::string& message) override {}
  void OpenTicketNew(const std::string& ticketId) override {}
  int LastMessagesCount() const override { return 0; }
  void SetLastMessagesCount(int count) override {}
  void HelpButtonClick() override {}
  bool IsExistTickets() override { return false; }
  void SetIsExistTickets(bool exist) override {}
};

}  // namespace dotloom
