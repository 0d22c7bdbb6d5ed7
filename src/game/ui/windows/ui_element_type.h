// The window types by which windows and popups are created and looked up, and the templates they are made from.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "base/enum_names.h"

namespace dotloom {

// The numbers are fixed: they are stored and reported.
enum class UiElementType : int32_t {
  // The value an element has until the UI manager writes its real type.
  None = 0,
  DarkAlpha = 1,
  Creation = 2,
  Tutorial2D = 3,
  Tutorial3D = 4,
  TutorialAtStartX = 5,
  TutorialAtStartIpad = 6,
  TutorialAtStart = 7,
  Filer = 8,
  // The numbers jump from 8 to 13. Keep such gaps: renumbering to close this one would turn
  // EventStart into 9 and shift everything after it, so stored values would name other windows.
  EventStart = 13,
  EventComplete = 14,
  EventIsOver = 15,
  EventTutor = 16,
  EventReward = 17,
  Unlocking = 18,
  PromoBoost = 19,
  Splash = 20,
  UnlockBonus = 21,
  Win = 22,
  Book = 23,
  // 24 to 26 are skipped as well.
  AchievementInfo = 27,
  AchievementClaim = 28,
  AchievementHint = 29,
  CoinsTutorial = 30,
  CoinsWinscreen = 31,
  CoinsWinscreenAuto = 32,
  CoinsAtStart = 33,
  CoinsTipAtStart = 34,
  MetaDefaultPopup = 35,
  MetaEndTimePopup = 36,
  MetaReward = 37,
  MetaNotEnoughCoins = 38,
  MetaColorTutorial = 39,
  MetaWelcome = 40,
  SettingsWindow = 41,
  AboutWindow = 42,
  // From here to Survey the types have no row in UiPrefabNames, so CreateElement returns null for
  // them unless a live node is already kept under the type.
  ConsentExplanationX = 43,
  ConsentExplanationTablet = 44,
  ConsentExplanationCommon = 45,
  SurveyRequestPopup = 46,
  Survey = 47,
  RateUsPopup = 48,
  RecoveryPopup = 49,
  RecoveryInterruptedPopup = 50,
  StartInterAnimPopup = 51,
  // The Gdpr types, up to GdprAdsIos_Ipad, have no template row either.
  GdprIos_Popup = 52,
  GdprIos_Ipad = 53,
  GdprIos_X = 54,
  GdprIos_Common = 55,
  GdprAdsIos_Common = 56,
  GdprAdsIos_X = 57,
  GdprAdsIos_Ipad = 58,
  TutorialNewBooster = 59,
  // 60 is skipped.
  ImageActionSheetPopup = 61,
  ImageActionSheetPopupTablet = 62,
  MysteryTutorialWindow = 63,
  DoubleTapTutorialWindow = 64,
  PfhResourcesIsLoadingPopup = 65,
  PfhNoInternetConnectionPopup = 66,
  PfhSomethingWrongPopup = 67,
  PfhTutorialPopup = 68,
  PfhEventOverPopup = 69,
  OpsRewardPopup = 70,
  // Has no template row. A new type takes a number above this one, needs its name in the list
  // below, and needs a row in UiPrefabNames if CreateElement is to make it.
  LicensesWindow = 71,
};
// Names each enumerator once, in the order of the enum. Only names are listed, so the gaps in the
// numbers do not show here.
DOTLOOM_ENUM_NAMES(UiElementType, None, DarkAlpha, Creation, Tutorial2D, Tutorial3D, TutorialAtStartX,
                   TutorialAtStartIpad, TutorialAtStart, Filer, EventStart, EventComplete, EventIsOver, EventTutor,
                   EventReward, Unlocking, PromoBoost, Splash, UnlockBonus, Win, Book, AchievementInfo,
                   AchievementClaim, AchievementHint, CoinsTutorial, CoinsWinscreen, CoinsWinscreenAuto, CoinsAtStart,
                   CoinsTipAtStart, MetaDefaultPopup, MetaEndTimePopup, MetaReward, MetaNotEnoughCoins,
                   MetaColorTutorial, MetaWelcome, SettingsWindow, AboutWindow, ConsentExplanationX,
                   ConsentExplanationTablet, ConsentExplanationCommon, SurveyRequestPopup, Survey, RateUsPopup,
                   RecoveryPopup, RecoveryInterruptedPopup, StartInterAnimPopup, GdprIos_Popup, GdprIos_Ipad, GdprIos_X,
                   GdprIos_Common, GdprAdsIos_Common, GdprAdsIos_X, GdprAdsIos_Ipad, TutorialNewBooster,
                   ImageActionSheetPopup, ImageActionSheetPopupTablet, MysteryTutorialWindow, DoubleTapTutorialWindow,
                   PfhResourcesIsLoadingPopup, PfhNoInternetConnectionPopup, PfhSomethingWrongPopup, PfhTutorialPopup,
                   PfhEventOverPopup, OpsRewardPopup, LicensesWindow)

namespace UiConstants {

// The template of each type that has one, as a path under templates/ without ".xml". The others are never requested.
const std::map<UiElementType, std::string>& UiPrefabNames();

}  // namespace UiConstants

}  // namespace dotloom
