// The themed event's banner in the top strip: shown while the event runs, with one face for the event under way (the
// time it has left and a play button) and one for the event the player has completed; a tap opens the event's page.
// Fields, beside a banner's: canShow; the text keys keyHeaders, keyEventEnds, keyEventEndsComingSoon, keyComplete,
// keyBtnPlay and the texts that show them, txtHeaders, txtEventEnds, txtEventEndsComingSoon (each a list),
// txtComplete, txtBtnPlay; timeEvent (the time left); active and complete (the two faces).
#pragma once

#include <string>
#include <vector>

#include "game/menu/top_banner.h"

namespace dotloom {

class Text;

class TopBannerEvent : public TopBanner {
 public:
  // Seconds between two looks at whether the event is complete.
  static constexpr float timeToCheck = 5;

  TopBannerTypes BannerType() const override { return TopBannerTypes::Event; }
  bool IsNeedToShow() override;
  void TranslateTexts() override;
  void Describe(Fields& fields) override;

 protected:
  void OnFirstFrame() override;
  void OnUpdate() override;
  void OnDestroy() override;
  void ClickInternal() override;

 private:
  void OnUpdatedTime(const std::string& left, const std::string& toStart);

  bool m_canShow = true;
  std::string _keyHeaders;
  std::vector<Handle<Text>> _txtHeaders;
  std::string _keyEventEnds, _keyEventEndsComingSoon;
  std::vector<Handle<Text>> _txtEventEnds, _txtEventEndsComingSoon;
  std::string _keyComplete;
  Handle<Text> _txtComplete;
  std::string _keyBtnPlay;
  Handle<Text> _txtBtnPlay;
  Handle<Text> _timeEvent;
  Handle<Node> _active, _complete;
  float timer = 0;  // The first frame looks at once.
  bool savedIsEventComplete = false;
};

}  // namespace dotloom
