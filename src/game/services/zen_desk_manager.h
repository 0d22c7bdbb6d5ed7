// The way to the support desk.
#pragma once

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

  void Init() {
    // PENDING: start the support desk.
  }
  void CheckNewMessages() {
    // PENDING: ask for unread messages.
  }
  void GetAllRequestsWithCallBack() {
    // PENDING: fetch the updates of the device's requests.
  }
};

}  // namespace dotloom
