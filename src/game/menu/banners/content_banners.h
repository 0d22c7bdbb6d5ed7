// The banners that promote the game's own content: the promoted book, today's picture (also in the daily tab's
// today panel) and the meta game with its season count-down. The banner's button tints everything below it, so a
// picture follows the press of its banner.
// Fields, beside a banner's: TopBannerBook buttonText, backgroundImage, pictureImage, lockedIcon;
// TopBannerDaily todayPic, todayLayer, imageWaiter; TopBannerDailyForDailyTab isActiveDaily; TopBannerMetaGame timer.
#pragma once

#include <memory>

#include "base/date_time.h"

#include "game/menu/top_banner.h"

namespace dotloom {

class BookImageInfo;
class Graphic;
class MainMenu;
class RawImage;
struct BookInfo;

class TopBannerBook : public TopBanner {
 public:
  TopBannerTypes BannerType() const override { return TopBannerTypes::Book; }
  std::string BannerId() const override { return "book"; }
  std::string AnalyticName() const override { return "book"; }
  bool IsNeedToShow() override { return CheckIsNeedToShow(); }

  bool CheckIsNeedToShow();
  void Setup();
  void Resetup() { Setup(); }
  void SetupView();
  void ReinitLocks(int bookId);
  void LoadBook(const std::shared_ptr<BookImageInfo>& book);

  void Describe(Fields& fields) override;

 protected:
  void ClickInternal() override { LoadBook(m_bookImageInfo); }
  void OnFirstFrame() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // The first promoted book and its first picture; false when there is none.
  bool FindPromo();
  bool IsUnlocked() const;

  std::shared_ptr<BookInfo> m_actualPromo;
  std::shared_ptr<BookImageInfo> m_bookImageInfo;
  Handle<Text> m_buttonText;
  Handle<Graphic> m_backgroundImage;
  Handle<RawImage> m_pictureImage;
  Handle<Node> m_lockedIcon;
  bool m_listening = false;
};

class TopBannerDaily : public TopBanner {
 public:
  static constexpr float kDateCheckSeconds = 1;

  TopBannerTypes BannerType() const override { return TopBannerTypes::Daily; }
  bool IsNeedToShow() override { return true; }

  void SetTodayPic();
  // Counts one view for each stretch in which the strip and this banner are both in view.
  void CheckImageVisible();
  void SetDailyHorizontalVisible(bool value);
  void SetDailyVerticalVisible(bool value);
  void OnTap();
  void OnLongTap();
  Handle<MainMenu> GetMainMenu();
  const std::string& ShownPic() const { return m_shownPic; }

  void Describe(Fields& fields) override;

  bool VerticalVisible = false;
  bool HorizontalVisible = false;
  bool IsImageNowVisible = false;

 protected:
  void ClickInternal() override {}
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  virtual void OnDateChanged() {}

 private:
  Task<> WatchDate();
  Task<> FollowTodayPic();
  void OnWorkDeleted(const std::shared_ptr<class ImageInfo>& image);

  Handle<MainMenu> m_mainMenu;
  std::string m_shownPic;
  DateTime _lastDate;
  Handle<RawImage> m_todayPic;
  Handle<RawImage> m_todayLayer;  // The coloured layer over today's picture.
  Handle<Node> m_imageWaiter;
};

// The daily tab's own copy, which the strip never places.
class TopBannerDailyForDailyTab : public TopBannerDaily {
 public:
  TopBannerTypes BannerType() const override { return TopBannerTypes::DailyForDailyTab; }
  bool IsNeedToShow() override { return false; }
  bool IsActiveDaily() const { return m_isActiveDaily; }
  void TranslateTexts() override;
  void Describe(Fields& fields) override;

 protected:
  void OnEnable() override;
  void OnDateChanged() override { TranslateTexts(); }

 private:
  bool m_isActiveDaily = true;
};

class TopBannerDailyForDailyTabWide : public TopBannerDailyForDailyTab {
 public:
  TopBannerTypes BannerType() const override { return TopBannerTypes::DailyForDailyTabWide; }
};

class TopBannerMetaGame : public TopBanner {
 public:
  TopBannerTypes BannerType() const override { return TopBannerTypes::MetaGame; }
  bool IsNeedToShow() override;
  void OnUpdateTime(const std::string& time);
  void Describe(Fields& fields) override;

 protected:
  void ClickInternal() override;
  void OnFirstFrame() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  Handle<Text> m_timer;
};

}  // namespace dotloom
