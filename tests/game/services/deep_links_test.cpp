/*
 * Follows deep links and notification taps from their raw text to what they change: parsed pairs,
 * analytics events, and the stored lists of unlocked packs and pictures. The parsing tests call
 * static functions directly. The others install the receiver and step frames, because links and
 * messages are handled after the call that delivers them. Bonus links also need the catalogue and
 * wait until one is set.
 */
#include <gtest/gtest.h>

#include "engine/native/native_bridge.h"
#include "game/catalogue/data_manager.h"
#include "game/catalogue/records/image_kinds.h"
#include "game/catalogue/records/images_info.h"
#include "game/core/app_data/app_data_keys.h"
#include "game/data_folder_fixture.h"
#include "game/services/notifications_and_deep_links_receiver.h"

namespace dotloom {
namespace {

using Receiver = NotificationsAndDeepLinksReceiver;

TEST(DeepLinkParse, TakesTheHostAndEveryPairOrIgnoresTheWholeLink) {
  struct Case {
    const char* link;
    std::optional<DeeplinkData> expected;
  };
  // The host is stored as a pair named "host", so a query that uses this name collides with it
  // just as a repeated "a" does. One bad piece discards the whole link, good pairs included.
  const Case cases[] = {
      {"zeraduv://bonus?pack=pack_music&exp_date=20261229",
       DeeplinkData{{"host", "bonus"}, {"pack", "pack_music"}, {"exp_date", "20261229"}}},
      {"zeraduv://meta", DeeplinkData{{"host", "meta"}}},
      {"zeraduv://new?a=1&&b=", DeeplinkData{{"host", "new"}, {"a", "1"}, {"b", ""}}},  // Empty pieces drop out.
      {"zeraduv://new?a=b%20c", DeeplinkData{{"host", "new"}, {"a", "b%20c"}}},         // No percent-decoding.
      {"zeraduv://new?a=1?&b=2", DeeplinkData{{"host", "new"}, {"a", "1"}, {"b", "2"}}},
      {"zeraduv://new?a=1&flag", std::nullopt},  // A piece without "=".
      {"zeraduv://new?a=1&a=2", std::nullopt},   // A name twice.
      {"zeraduv://new?host=x", std::nullopt},
      {"no link at all", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(Receiver::Parse(c.link), c.expected) << c.link;
}

TEST(DeepLinkParse, ReadsTheExpiryDayOrRefusesAMalformedOne) {
  std::optional<DateTime> expiry;
  EXPECT_TRUE(Receiver::ReadExpiry({{"exp_date", "20251023"}}, expiry));
  EXPECT_EQ(expiry, DateTime(2025, 10, 23));
  // A missing date is no error, and it clears the day left by the call above, so an old expiry
  // cannot carry over to the next link.
  EXPECT_TRUE(Receiver::ReadExpiry({}, expiry));
  EXPECT_FALSE(expiry);
  // In turn: seven digits, month 13 with day 40, dashes between the parts, and eight characters
  // that are not digits.
  for (const char* bad : {"2025102", "20251340", "2025-10-2", "abcdefgh"}) {
    EXPECT_FALSE(Receiver::ReadExpiry({{"exp_date", bad}}, expiry)) << bad;
  }
}

using DeviceMessagesTest = DataFolderTest;

TEST_F(DeviceMessagesTest, AnOpenedNotificationReportsItsDayAndOtherPayloadsNothing) {
  Receiver::Install();
  for (const char* payload : {R"({"day":3,"text":1,"type":"no_first"})", "null", "{not json", R"({"text":1})"}) {
    NativeBridge::SendMessage("NotificationsAndDeepLinksReceiver", "OnOpenLocalNotification", payload);
  }
  // The link form of the same tap.
  NativeBridge::SendMessage("NotificationsAndDeepLinksReceiver", "OnOpenWithUrl",
                            "zeraduv://main?localType=%7B%22day%22:8,%22text%22:0%7D");
  StepFrames(2);
  // The count of two shows that the three other payloads sent nothing: null, broken JSON, and an
  // object without a day. The link's escaped value reads {"day":8,"text":0} once decoded, a step
  // that Parse leaves undone.
  ASSERT_EQ(sentAnalytics.Names(), (std::vector<std::string>{"local_push_opened", "local_push_opened"}));
  EXPECT_EQ(sentAnalytics.events[0].json, R"({"day":"3","text":"1"})");
  EXPECT_EQ(sentAnalytics.events[1].json, R"({"day":"8","text":"0"})");
}

// The clock of the fixture reads 10 March 2024 in local time.
class BonusLinkTest : public DataFolderTest {
 protected:
  BonusLinkTest() {
    Receiver::Install();
    Receiver::OnNewBonusOpened.Add(Owner::Forever(), [this](const std::string& pack, const std::string& id) {
      opened.push_back(pack + "|" + id);
    });
  }
  // The subscription belongs to Owner::Forever and its lambda holds this fixture, so it must be
  // removed by hand or it would outlive the object. The catalogue sits in a shared instance and is
  // cleared so that the next test starts without one.
  ~BonusLinkTest() override {
    Receiver::OnNewBonusOpened.RemoveAll(Owner::Forever());
    DataManager::Instance().SetImagesInfo(nullptr);
  }
  void LoadCatalogue() {
    auto catalogue = std::make_shared<ImagesInfo>();
    for (const auto& [id, pack] : {std::pair{"20240101_x", "pack_music"}, std::pair{"20240102_y", "pack_sports"}}) {
      auto picture = std::make_shared<BonusImageInfo>();
      picture->Id = id;
      picture->Pack = SharedText(pack);
      catalogue->Add(picture);
    }
    DataManager::Instance().SetImagesInfo(catalogue);
  }
  // The frames let the link be handled before the caller looks, which matters most where a test
  // expects nothing to happen.
  void Open(const std::string& link) {
    Receiver::OnOpenWithUrl(link);
    StepFrames(2);
  }

  std::vector<std::string> opened;
};

TEST_F(BonusLinkTest, UnlocksAPackOnceThroughItsExpiryDayAfterTheCatalogueArrives) {
  Open("zeraduv://bonus?pack=pack_music&exp_date=20240310");
  EXPECT_TRUE(opened.empty());  // Waits for the catalogue.
  LoadCatalogue();
  StepFrames(2);
  // The expiry day is still valid: the clock reads 10 March, so 20240310 passes and 20240309 does
  // not.
  Open("zeraduv://bonus?pack=pack_music&exp_date=20240310");   // A repeat.
  Open("zeraduv://bonus?pack=pack_sports&exp_date=20240309");  // Expired.
  Open("zeraduv://bonus?pack=pack_unknown");
  Open("zeraduv://bonus_image?pack=pack_sports");  // A picture link without its picture.
  EXPECT_EQ(opened, (std::vector<std::string>{"pack_music|"}));
  EXPECT_EQ(AppData::OpenedBonuses.Get(), (std::vector<std::string>{"pack_music"}));
  // The last link is remembered even though it unlocked nothing.
  EXPECT_EQ(Receiver::LastDeeplinkData.at("host"), "bonus_image");
}

TEST_F(BonusLinkTest, LinksThatWaitTogetherForTheCatalogueKeepEachOthersUnlock) {
  Open("zeraduv://bonus?pack=pack_music");
  Open("zeraduv://bonus?pack=pack_sports&id=20240102_y");
  Open("zeraduv://bonus?pack=pack_sports");
  LoadCatalogue();
  StepFrames(2);
  // A picture link marks its pack as "pack_sports#", which differs from "pack_sports", so the link
  // for the whole pack is no repeat. All three marks survive only if each link adds to the list as
  // it stands after the wait, not to a copy read before it.
  EXPECT_EQ(AppData::OpenedBonuses.Get(), (std::vector<std::string>{"pack_music", "pack_sports#", "pack_sports"}));
  EXPECT_EQ(AppData::OpenedBonusPictures.Get(), (std::vector<std::string>{"20240102_y"}));
}

TEST_F(BonusLinkTest, APictureLinkOpensThePictureAndMarksItsPack) {
  LoadCatalogue();
  AppData::OpenedBonusPictures.Set({"older"});
  Open("zeraduv://bonus?pack=pack_sports&id=20240102_y");
  Open("zeraduv://bonus?pack=pack_sports&id=20240102_y");
  Open("zeraduv://bonus?pack=pack_sports&id=not_in_the_catalogue");
  EXPECT_EQ(opened, (std::vector<std::string>{"pack_sports#|20240102_y"}));
  // The new picture goes in front of the older one, and the repeated link adds no second entry.
  EXPECT_EQ(AppData::OpenedBonusPictures.Get(), (std::vector<std::string>{"20240102_y", "older"}));
  EXPECT_EQ(AppData::OpenedBonuses.Get(), (std::vector<std::string>{"pack_sports#"}));
}

TEST_F(BonusLinkTest, APackNameThatWouldSplitTheStoredListIsRefused) {
  LoadCatalogue();
  // A picture link checks no pack, so only the name itself can stop it.
  Receiver::DebugGetBonus("zeraduv://bonus?pack=pack_music\npack_sports&id=20240102_y");
  StepFrames(2);
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(AppData::OpenedBonuses.Get().empty());
  EXPECT_TRUE(AppData::OpenedBonusPictures.Get().empty());
}

}  // namespace
}  // namespace dotloom
