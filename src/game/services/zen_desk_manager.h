// The way to the support desk: its help centre, the player's requests and the count of unread answers, all through
// the app's own native support class.
//
//   ZenDeskManager::Instance()->OpenHelp();
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/event.h"

namespace dotloom {

// In the order of the support desk's slots.
class IZenDeskWrapper {
 public:
  virtual ~IZenDeskWrapper() = default;

  Event<int64_t> OnCountChanged;  // With the number of unread answers.

  virtual void Init() = 0;
  virtual void OpenHelp() = 0;
  virtual void OpenAnswer() = 0;
  virtual void ShowAllRequest() = 0;
  virtual void GetAllRequestsWithCallBack() = 0;
  virtual void UpdateMessagesIfWaiting() = 0;
  virtual void SetCustomFields() = 0;
  virtual void WaitInitializingAndOpenTicket(const std::string& ticketId) = 0;
  virtual void getUpdatesForDevice(const std::optional<std::string>& count) = 0;
  virtual void getAllRequest(const std::optional<std::string>& count) = 0;
  virtual void ShowHelpMessages() = 0;
  virtual void ShowHelp() = 0;
  virtual void CheckNewMessages() = 0;
  virtual void OnNewMessagesCountReceived(const std::string& count) = 0;
  virtual void OnNewMessagesCountReceived(int count) = 0;
  virtual void OnAboutCallback(const std::string& message) = 0;
  virtual void OpenTicketNew(const std::string& ticketId) = 0;
  virtual int LastMessagesCount() const = 0;
  virtual void SetLastMessagesCount(int count) = 0;
  virtual void HelpButtonClick() = 0;
  virtual bool IsExistTickets() = 0;
  virtual void SetIsExistTickets(bool exist) = 0;
};

class ZenDeskManager {
 public:
  // The object the native side answers, by name.
  static constexpr char kObjectName[] = "ZenDeskWrapper";

  // Made on first use, on a scene object that outlives scene changes. Main thread only.
  static IZenDeskWrapper* Instance();
};

}  // namespace dotloom
