// The game's own consent screens: the terms, their options, the advertising consent and the explanation popup. The
// SDK collects consent with screens of its own, so only the consent manager's handlers open these.
#pragma once

#include <string>
#include <vector>

#include "game/ui/windows/window_popup.h"

namespace dotloom {

class HyperlinkText;
class Image;
class Text;

// Fields: waitingState, title, message.
class ConsentScreenBase : public BaseWindow {
 public:
  bool EnableBanner() const override { return false; }
  // After the player's answer, while the SDK moves on.
  virtual void SetWaitingState() {}
  void Describe(Fields& fields) override;

  // A text of the SDK's, with each "%N$@" replaced by the N-th of the values; the template's own text stays when
  // the SDK has none.
  static std::string FillPlaceholders(std::string text, const std::vector<std::string>& values);

 protected:
  void InitUIHandlers() override;
  void SetTexts(const std::string& title, const std::string& message);
  // A tapped link of the message.
  virtual void OnLinkClick(const std::string& link) {}

  Handle<Node> m_waitingState;
  Handle<Text> m_title;
  Handle<HyperlinkText> m_message;

 private:
  void InitMessage(const std::string& text);

  bool m_sdkMessage = false;  // The SDK gave the message; else the template's, from the text table.
};

// Fields: acceptButton, acceptText.
class ConsentTermsScreen : public ConsentScreenBase {
 public:
  std::string WindowName() const override { return "consent_welcome"; }
  void SetWaitingState() override;
  void Describe(Fields& fields) override;

 protected:
  void OnEnable() override;
  void InitUIHandlers() override;

 private:
  Handle<Node> m_acceptButton;
  Handle<Text> m_acceptText;
};

// Slides up from below its parent over a darkening background, and back down before it goes. Fields: background.
class DialogWindow : public ConsentScreenBase {
 public:
  static constexpr float kSlideSeconds = 0.1f;
  static constexpr float kBackgroundAlpha = 0.3f;
  void Describe(Fields& fields) override;

 protected:
  void OnEnable() override;
  // Slides out, then the window's node goes.
  void Dismiss();

 private:
  Task<> Slide(bool in);

  Vec2 m_outPosition;
  Handle<Image> m_background;
};

// Fields: closeText.
class ConsentTermsOptionsScreen : public DialogWindow {
 public:
  std::string WindowName() const override { return "consent_terms_options"; }
  void Describe(Fields& fields) override;

 protected:
  void OnEnable() override;
  void InitUIHandlers() override;
  // Opens the terms page.
  void OnLinkClick(const std::string& link) override;

 private:
  Handle<Text> m_closeText;
};

class ConsentAdsScreen : public ConsentScreenBase {
 public:
  static constexpr char PartnersLink[] = "partners";
  static constexpr char LegitimateInterestLink[] = "legitimate_interest";
  std::string WindowName() const override { return "consent_ads"; }

 protected:
  void OnEnable() override;
  void InitUIHandlers() override;
};

// Fields: header1, header2, description, allowText, footer.
class ConsentExplanationScreen : public WindowPopup {
 public:
  std::string WindowName() const override { return "consent_explanation_screen"; }
  // Empties the five texts the SDK would fill; the template's own stay.
  void Init();
  void Describe(Fields& fields) override;

 protected:
  void InitUIHandlers() override;

 private:
  std::vector<Handle<Text>> m_texts;
};

// The consent screens' own copy of the message with links, which marks each url's value as it is written.
namespace CorvaLune::GdprV2 {
struct TernUrl {
  std::string key;
  std::string value;
};
struct TernTextWithLinks {
  std::string message;
  std::vector<TernUrl> urls;

  std::vector<std::string> Urls() const;
  // The first occurrence of each url's trimmed value becomes "<a>value</a>".
  std::string Message() const;
};
}  // namespace CorvaLune::GdprV2

}  // namespace dotloom
