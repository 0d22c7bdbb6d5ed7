// The SDK's utilities module.
#pragma once

#include "base/event.h"

namespace dotloom {

class TernUtils {
 public:
  // Whether notifications were allowed.
  Event<bool> RequestForNotificationsResult;
  void RequestPermissionForNotifications() {
    // PENDING: ask the device, which answers through RequestForNotificationsResult.
  }
};

}  // namespace dotloom
