// The way to the support desk.
#pragma once

#include <cstdint>

#include "base/event.h"

namespace dotloom {

class ZenDeskManager {
 public:
  static ZenDeskManager* Instance() {
    static ZenDeskManager instance;
    return &instance;
  }

  void HelpButtonClick() {
    // PENDING: open the help screen.
  }

  Event<int64_t> OnCountChanged;  // With the number of unread messages.
  int64_t LastMessagesCount() const {
    // PENDING: the unread messages at the last check.
    return 0;
  }
  void CheckNewMessages() {
    // PENDING: ask the support desk for unread messages.
  }
  void Init() {
    // PENDING: start the support desk.
  }
  void GetAllRequestsWithCallBack() {
    // PENDING: fetch the updates of the device's requests.
  }
  void OpenHelp() {
    // PENDING: open the help centre.
  }
  void OpenAnswer() {
    // PENDING: open the answer to the player's messages.
  }
  void ShowHelpMessages() {
    // PENDING: show the player's conversations.
  }
};

}  // namespace dotloom
