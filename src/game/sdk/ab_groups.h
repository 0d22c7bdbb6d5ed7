// The A/B tests and the switches that their groups set.
#pragma once

namespace dotloom {

class ABGroups {
 public:
  static void InitializeAfterConsentAccepted() {
    // PENDING: create the A/B controller, hook its all-tests-started event and start it.
  }
  static bool IsInit() {
    // PENDING: true once every test has started.
    return true;
  }
};

class AbCoins {
 public:
  static bool IsCoins() {
    // PENDING: the coin economy's group.
    return true;
  }
};

class AbCoins2 {
 public:
  static bool IsOn() {
    // PENDING: the second coin variant's group.
    return false;
  }
};

class AbAnimatedImages {
 public:
  static bool IsOn() {
    // PENDING: the animated pictures' group.
    return true;
  }
};

class AbMysteryPic {
 public:
  static bool IsNeedToShowMystery() {
    // PENDING: the mystery pictures' group.
    return true;
  }
};

}  // namespace dotloom
