// Every value of the app data store, as in AppData::SoundsEnabled.Get(). Keys are stored data: never respell one.
#pragma once

#include "game/core/app_data/stored_value.h"

namespace dotloom::AppData {

namespace Hooks {
// These copy the value into the settings file, which the cloud sync carries.
void Mirror(const char* key);
// Writes the number as decimal text, since the settings file takes text. Like Mirror it gets just
// the key and reads the value back, so it has to run after the new value is in the store.
void MirrorInt(const char* key);
void MirrorFilter(const char* key);  // Then raises ChangePopupState.

// Ignores the key and raises UnlockedImagesChanged; listeners read the set themselves.
void AnnounceUnlockedImages(const char* key);
// Passes the stored count on to the plugin, so the analytics side follows each write of the value.
void SendLevelAttempt(const char* key);
void Flush(const char* key);
// Removes the key when its text is empty, so that a check for the key finds nothing after the
// value was cleared.
void DeleteIfEmpty(const char* key);
// Deletes first and flushes second, so the flush covers the removal too.
void DeleteIfEmptyAndFlush(const char* key);
}  // namespace Hooks

// Names the third argument of a StoredBool, for settings that are on until the player turns them
// off.
inline constexpr bool kOnAtFirst = true;

// Versions, sessions and the first launch.
inline constexpr StoredText InstallApplicationVersion{"installApplicationVersion"};
// Compared with the running version to tell an upgrade; an empty value counts as a fresh install.
// Migrate overwrites it after the steps that need the old value, so nothing later in the run can
// detect the upgrade from it.
inline constexpr StoredText LastApplicationVersion{"lastApplicationVersion", Hooks::Mirror};
// Set by migration on an upgrade. A fresh install does not write it.
inline constexpr StoredBool UserFromPreviousVersion{"userFromPreviousVersion"};
// Migration takes a value above 1 as a sign that the player was here before. FixSessionId may
// first lower a 2 to 1, so it has to run ahead of that test.
inline constexpr StoredInt SessionId{"session_id"};       // Sessions so far.
// Copied from SessionId when the UpdateTo5_1 marker is first written: a player in session 12 at
// that moment counts from 12, a new one from the first session.
inline constexpr StoredInt SessionId51{"session_id_51"};  // Badges count sessions from this one.
// The 0 is what makes migration record a first launch. Clearing this value would also restart
// FirstLaunch and SecondsInGame.
inline constexpr StoredInt DateOnFirstLauch{"dateOnFirstLauch", Hooks::MirrorInt};     // yyyyMMdd; 0 until set.
// Its distance from the current UTC time decides IsOldUser, so local time must not be stored here.
// A damaged value reads as now; the earliest date would turn any such player into an old user at
// once.
inline constexpr StoredDate FirstLaunch{.key = "first_launch", .nowIfDamaged = true};  // In UTC.
// Worked out again at each start from FirstLaunch: false at exactly 14 days, true beyond that. A
// value set elsewhere lasts until the next start.
inline constexpr StoredBool IsOldUser{"is_old_user"};
// Set to true together with the first launch date.
inline constexpr StoredBool NeedToInsertLocalImages{"needToInsertLocalImages"};
// Starts from the session count for a player who was here before the key existed: in session 8 it
// is written as 8. Migration writes nothing for a player in the first session.
inline constexpr StoredInt CrossPromoCount{"cross_promo_count"};

// The player's settings.
inline constexpr StoredBool HideCompleted{"hide_completed", Hooks::MirrorFilter};
// The presence of this key also tells migration that the filters are converted. Deleting it would
// make the next start write HideCompleted anew as well.
inline constexpr StoredBool Hide3D{"hide_3d", Hooks::MirrorFilter};
// Migration stores false when the key is missing, so the key exists after the first start.
inline constexpr StoredBool HideSparkles{"hide_glitter", Hooks::MirrorFilter};
inline constexpr StoredBool SoundsEnabled{"sounds", Hooks::Mirror};
inline constexpr StoredBool VibroRightEnabled{"vibro_right", Hooks::Mirror};
// On until changed, unlike VibroRightEnabled, which does not ask for that start value.
inline constexpr StoredBool VibroWrongEnabled{"vibro_wrong", Hooks::Mirror, kOnAtFirst};
inline constexpr StoredBool VibroCompleteEnabled{"vibro_complete", Hooks::Mirror, kOnAtFirst};
inline constexpr StoredBool BulbMode{"bulb_mode", Hooks::Mirror, kOnAtFirst};  // The chosen colour is highlighted.
inline constexpr StoredBool LoupeEnabled{"loupe", Hooks::Mirror};
inline constexpr StoredBool SimpleSwipeEnabled{"simpleSwipeEnabled", Hooks::Mirror, kOnAtFirst};
inline constexpr StoredBool PremPaletteEnabled{"premPaletteEnabled"};  // The glitter palette is shown.
// Migration writes false at each start, so a true value does not outlast the run in which it was
// set.
inline constexpr StoredBool AnimationEnabled{"animation_pixel"};
inline constexpr StoredBool VibroEnabled{"vibro"};

// Tutorials and hints; each is true once shown or done.
inline constexpr StoredBool TutorialCompleted{"tutorial"};
// Separate from TutorialCompleted, so finishing one tutorial does not mark the other as done.
inline constexpr StoredBool TutorialCompleted3D{"tutorial3D"};
inline constexpr StoredBool CoinsTutorialCompleted{"coins_tutorial_completed"};
inline constexpr StoredBool MysteryTutorialCompleted{"mystery_tutorial_completed"};
inline constexpr StoredBool IsShowZoomTutorial{"s_isShowZoomTutorial"};
inline constexpr StoredBool IsShowDoubleTapTutorial{"s_isShowedDoubleTaptutorial"};
inline constexpr StoredBool IsShowBoosterTutorial{"s_isShowBoosterTutorial_2"};
inline constexpr StoredBool IsCellFinderBoosterTutorialShown{"s_isCellFinderBoosterTutorialShown"};
inline constexpr StoredBool SpecPageOpened{"spec_page"};  // The palette's booster page.
inline constexpr StoredBool IsColorPanelLearned{"colorPanelLearned"};
inline constexpr StoredBool isFirstLongtap{"gamescreen_first_longtap"};
inline constexpr StoredBool HintRemoveShowed{"hintRemoveShowed"};
inline constexpr StoredBool FirstLibrary{"first_library"};
inline constexpr StoredBool FirstPicture{"first_picture"};
inline constexpr StoredBool IsMetaWelcomeVisited{"metaWelcomeVisited"};
inline constexpr StoredBool OpenedMenuFirst{"openedMenuFirstKey"};
inline constexpr StoredBool SendFirstEventSplash{"send_first_event_splash"};
inline constexpr StoredBool PfhTutorialCompleted{"pfh_tutorial_completed"};
inline constexpr StoredBool PfhFingerTutorialCompleted{"pfh_finger_tutorial_completed"};
inline constexpr StoredBool FirstGamescreenAction{"first_g_act"};
// Migration writes it when missing: true from the second session on, false in the first. The key
// therefore exists from the first start, and its value has to be read, not its presence.
inline constexpr StoredBool IsFirstInappClosed{"isFirstInappClosed"};  // The onboarding at start was closed.

// Unlocks, bonus packs and daily pictures.
inline constexpr CachedSet UnlockedImages{"unlocked_images", Hooks::AnnounceUnlockedImages};
// Has no hook, so a change here raises no event, unlike one of UnlockedImages.
inline constexpr CachedSet UnlockedBooks{"unlocked_books"};  // Book numbers as text.
// Pack names, such as #flowers_rewards. Migration repairs a damaged entry in place, which keeps
// the length that IsUnseenBonuses compares with the seen list.
inline constexpr StoredList OpenedBonuses{"openedBonuses", Hooks::Mirror};
inline constexpr StoredList OpenedBonusesEvents{"openedBonusesEvents", Hooks::Mirror};
inline constexpr StoredList OpenedBonusPictures{"openedBonusPictures", Hooks::Mirror};
// Its length is compared with that of OpenedBonuses, so a pack has to be added once: a duplicate
// would make 2 seen packs look like 3. It is not copied to the settings file.
inline constexpr StoredList SeeCurrentPromoBanner{"seeOpenedBonuses"};  // The opened packs that were seen.
inline constexpr StoredInt BoostDay{"boostDay"};                        // Day of the month of the last video booster.
// Guards a report that is sent once, for the first daily picture. It is set no later than
// DailyWeekCompleted, because the check that sets the week goes on to set this one.
inline constexpr StoredBool DailyImageCompleted{"daily_image_completed"};
// Once true, further daily pictures are checked for the month alone.
inline constexpr StoredBool DailyWeekCompleted{"daily_week_completed"};
// Once true, CheckDailyPicEvents returns before it asks for the catalogue, so no daily milestone
// is looked at again.
inline constexpr StoredBool DailyMonthCompleted{"daily_month_completed"};
inline constexpr StoredText LastTodayImageId{"lastTodayImageId"};
inline constexpr CachedList DailyFoldedBlocks{"dailyFoldedBlocks"};
inline constexpr CachedList BonusFoldedBlocks{"bonusFoldedBlocks"};

// Menu tabs, badges and prompts.
inline constexpr StoredBool IsCreateTabOpened{"isCreateTabOpened"};
inline constexpr StoredBool PhotosTabWasOpened_v2{"s_photosTabWasOpened_v2"};
inline constexpr StoredBool BonusTabWasOpened_v2{"s_bonusTabWasOpened_v2"};
inline constexpr StoredBool IsBonusTabOpened{"isBonusTabOpened"};
inline constexpr StoredInt LastNewContentCount{"lastNewContentCount"};
inline constexpr StoredBool ContentUpdate{"s_contentUpdate"};
inline constexpr StoredBool GPAlertView{"gpAlertView"};    // The backup was offered.
inline constexpr StoredInt SaveCountWorks{"count_works"};  // How often the cloud prompt has ended.
inline constexpr StoredInt WinscreenVisitedCount{"winscreenVisitedCount"};

// The boards.
inline constexpr StoredInt LevelAttempt{"s_levelAttempt", Hooks::SendLevelAttempt};  // Boards started so far.
inline constexpr CachedList Palette_scroll{"s_palette_scroll"};  // Pictures whose scroll was reported.
inline constexpr CachedList Boosters_show{"s_boosters_show"};    // Pictures whose booster page was reported.
inline constexpr StoredInt PolyLastImageIndex{"polyLastImageIndex"};

// The server's dates of the files we hold. The earliest date means that the file is to be fetched.
inline constexpr StoredDate LibraryFileDate{"library_file_date"};
// A copy of the constant, not of the stored date: setting either one changes what both return, and
// resetting the library date at start resets this too.
inline constexpr StoredDate CategoryFileDate = LibraryFileDate;  // They share one key.
// Migration sets this, the library, the lockit and the balance date to the earliest date at each
// start. A date stored here therefore saves a download within one run, not across runs.
inline constexpr StoredDate BookFileDate{"bookFileDate"};
inline constexpr StoredDate LockitFileDate{"lockit_file_date"};
// Not among the dates that migration resets, so it carries over to the next run.
inline constexpr StoredDate BannersFileDate{"banners_file_date"};
inline constexpr StoredDate CorrectedImagesFileDate{"corrected_file_date"};
// Reset when the version is new, and kept between starts of the same version.
inline constexpr StoredDate MetaBundleFileDate{"metaBundleFileDate"};
inline constexpr StoredDate BalanceFileDate{"balance_file_date"};
inline constexpr StoredInt MetaBundleVersion{"metaBundleVersion"};
// Uses its own pattern instead of the default one. Changing it would make dates that are already
// stored unreadable in the new form.
inline constexpr StoredDate OpsEventsConfigsDate{.key = "opsEventsConfigsDate", .pattern = DatePattern::kRoundTrip};
inline constexpr StoredText PrevHost{"prev_host"};

// Migrations and cloud saves. An update marker says whether the player was here before that version.
inline constexpr StoredBool UpdateTo3_3{"update_to_3_3"};
// Written once, when the key is missing, and then left alone. A new player gets false in session 1
// and keeps it in session 2, although the session count alone would then say otherwise.
inline constexpr StoredBool UpdateTo3_5{"update_to_3_5"};
inline constexpr StoredBool UpdateTo4_2{"update_to_4_2"};
inline constexpr StoredBool UpdateTo4_3{"update_to_4_3"};
// Its absence also triggers the repair of the bonus packs and the start value of SessionId51, so
// it must be written after both.
inline constexpr StoredBool UpdateTo5_1{"update_to_5_1"};
// Code that needs one steady answer for the whole run asks SavedUpdateTo5_2 instead.
inline constexpr StoredBool UpdateTo5_2{"update_to_5_2"};
inline constexpr StoredBool UpdateTo5_2_GP{"update_to_5_2_GP"};
inline constexpr StoredBool UpdateTo5_3_GP{"update_to_5_3_GP"};
inline constexpr StoredBool UpdateTo6_1{"s_updateTo6_1"};
inline constexpr StoredBool UpdateTo6_3{"s_updateTo6_3"};
// Decided by the stored version and not by the session count: a player who upgrades after a single
// session gets true here and false in the markers above.
inline constexpr StoredBool UpdateTo75{"s_updateTo7_5_GP"};
// Not written by the migration step that fills in the other markers.
inline constexpr StoredBool UpdateTo4_9{"update_to_4_9"};
// Stored as true on a fresh install, which has no earlier boosters to bring over. After an upgrade
// migration leaves it alone. The hook flushes the store right after the change.
inline constexpr StoredBool BoostersSyncMigrated_7_3_0_iOS{"boosters_sync_migrated_7_3_0_iOS", Hooks::Flush};
inline constexpr StoredBool BookSavesRewrited{"bookSavesRewrited"};
inline constexpr StoredBool BookSavesRewritedAfterSync{"bookSavesRewritedAfterSync"};
inline constexpr StoredBool BookSavesRewrited47{"bookSavesRewrited47"};
inline constexpr StoredBool CopyToInternalDone{"copyToInternalDone"};
inline constexpr StoredBool IsBackupSaved{"isBackupSaved"};
inline constexpr StoredBool IsDictionaryRewrited{"isDictionaryRewrited"};
inline constexpr StoredText ChangeSavedWorkId{""};
// This flag and the next two are copied to the settings file; the other GPService flags stay in
// the local store.
inline constexpr StoredBool GPServiceEnable{"gp_service_enable", Hooks::Mirror};
inline constexpr StoredBool GPServiceAuth{"gp_service_auth", Hooks::Mirror};
inline constexpr StoredBool GPServiceShowAlert{"gp_service_show_alert", Hooks::Mirror};
inline constexpr StoredBool GPServiceShowPopupCheck{"gp_service_show_popup_check"};
inline constexpr StoredBool GPServiceUserOld{"gp_service_user_old"};
inline constexpr StoredBool GPServiceTryConnect{"gp_service_try_connect"};
inline constexpr StoredInt ICloudCount{"iCloudCount"};

// Support, notifications, permissions and play time.
inline constexpr StoredInt ZenDeskCount{"zenDeskCount"};
inline constexpr StoredInt PrevZenDeskCount{"prevZenDeskCount"};
inline constexpr StoredBool IsExistTickets{"isExistTickets"};
inline constexpr StoredIntList LocalNotifications{"local_notifs"};
inline constexpr StoredBool NoPermitionCamera{"no_permition_cam"};
inline constexpr StoredBool NoPermitionGallery{"no_permition_gallery"};
// Set to 0 in the same step that records the first launch.
inline constexpr StoredInt SecondsInGame{"seconds_count"};
inline constexpr StoredBool WeekSecondsTracked{"week_sec_tracked"};
// A missing or damaged date reads as now, so time measured from it starts near zero instead of
// spanning centuries.
inline constexpr StoredDate EndSessionTime{
    .key = "end_session_time", .ifMissing = StoredDate::IfMissing::Now, .nowIfDamaged = true};
// Differs from EndSessionTime in that the first read of a missing date also stores it, so later
// reads measure from that same moment.
inline constexpr StoredDate TimeToBack{
    .key = "timeToBack", .ifMissing = StoredDate::IfMissing::StoreNow, .nowIfDamaged = true};

// Analytics counters.
inline constexpr StoredInt OpenedImageCount{"openedImageCount"};
inline constexpr StoredInt CompeleteImagesCount{"compeleteImagesCount"};
inline constexpr StoredInt PictureCompletedCount{"picture_done_count"};
inline constexpr StoredBool PictureCompleted{"picture_done"};
inline constexpr StoredText CurrentLiveopsIdForLaunch{"current_liveops_id_for_launch"};
inline constexpr StoredText CurrentLiveopsIdForBanner{"current_liveops_id_for_banner"};

// Diagnostics and the survey.
inline constexpr StoredInt SessionIdException{"session_id_exception"};
inline constexpr StoredText PersistentDataPath{"persistentDataPath"};
inline constexpr StoredBool ChangePersistentDataPath{"change_persistentDataPathKey"};
inline constexpr StoredBool IsSurveyRequestShown{"isSurveyRequestShown"};
// Storing an empty text clears the request: the key is removed and the store flushed. The two
// values below remove their key in the same way but do not flush.
inline constexpr StoredText PendingSurveyCompletedRequest{"pendingSurveyCompletedRequest",
                                                          Hooks::DeleteIfEmptyAndFlush};
inline constexpr StoredText SurveyRequestWasOpened{"surveyRequestWasOpened", Hooks::DeleteIfEmpty};
inline constexpr StoredText SurveyStepResult{"surveyStepResult", Hooks::DeleteIfEmpty};

// Keys that may be in stored data, though nothing uses them now.
inline constexpr StoredBool AppRated{"app_rated"};
// These names stay taken: an old install may still hold a value under them, which a new setting
// with the same key would read as its own.
inline constexpr StoredText OneSignalId{"onesignal_id"};
inline constexpr StoredInt FreeImagesCounter{"free_images_counter"};
inline constexpr StoredList VideoImages{"video_images"};
inline constexpr StoredInt IntersCount{"inters_count"};
inline constexpr StoredBool ABTestInterSend{"ab_test_inter_send"};
inline constexpr StoredBool PushPermissionRequestSent{"push_request_sent"};
inline constexpr StoredBool PushPermissionActionSent{"push_permission_action_sent"};
inline constexpr StoredText PushIOSID{"s_push_id"};
inline constexpr StoredText LastViewedLibraryImageId{"lastViewedLibraryImageId"};
inline constexpr StoredText BoostImageId{"m_boost_imageId"};
inline constexpr StoredInt BoostPixelCount{"m_boost_pixelCount"};
inline constexpr StoredFloat UserSpentTime30{"userSpentTime30"};
inline constexpr StoredFloat UserSpentTime60{"userSpentTime60"};
// The key with the v2 ending is a separate value, so what is stored here does not count for it.
inline constexpr StoredBool BonusTabWasOpened{"bonusTabWasOpened"};
inline constexpr StoredBool PhotosTabWasOpened{"photosTabWasOpened"};
inline constexpr StoredBool IsShowLocalImages{"s_isShowLocalImages"};
inline constexpr StoredDate LastLogInApp{"s_lastLogInApp"};
inline constexpr StoredDate LastPictureCompleted{"s_lastPictureCompleted"};
inline constexpr StoredInt SeenCompletedAchievementsMyWorks{"s_completedAchievementsMyWorks"};
inline constexpr StoredInt ABState{"s_abcontent_state"};

}  // namespace dotloom::AppData
