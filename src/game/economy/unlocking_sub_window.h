// The contents of the unlocking popup for a locked picture or book: by coins while the economy is on, else by a
// rewarded video. Each shows the picture and, for coins, its price, and unlocks it when paid or watched.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/color.h"
#include "engine/scene/component.h"
#include "game/core/internet_reachability_controller.h"

namespace dotloom {

class Button;
class CanvasGroup;
class CoinsPrice;
class ImageInfo;
class Material;
class RawImage;
class Text;
class Texture;
class UnlockingControllerWindow;
class AnimatedViewElement;
class MysteryElementView;

// Fields: place, videoPlace, videoButtonText, videoButtonTextSecond, waiter, text, image.
class UnlockingSubWindowBase : public Component {
 public:
  static constexpr char kImagePlace[] = "image";

  virtual std::shared_ptr<ImageInfo> GetImageInfo() const = 0;
  virtual void OnFinishVideo(bool isGetReward) {}
  // The result of a rewarded video; for most sub-windows the same as any result.
  virtual void OnRewardedVideo(bool isGetReward) { OnFinishVideo(isGetReward); }
  virtual void DebugInit() {}
  virtual void OnClose() {}
  // Shows the spinner in place of the video labels.
  virtual void SetWaitState(bool enabled);

  const std::string& VideoPlace() const { return m_videoPlace; }
  void SetController(Handle<UnlockingControllerWindow> controller) { m_unlokingControllerWindow = controller; }
  void Describe(Fields& fields) override;

 protected:
  std::string m_place;
  std::string m_videoPlace;
  Handle<UnlockingControllerWindow> m_unlokingControllerWindow;
  Handle<Text> m_videoButtonText;
  Handle<Text> m_videoButtonTextSecond;
  Handle<Node> m_waiter;
  Handle<Text> text;
  Handle<RawImage> m_image;
};

// What every picture sub-window shares: the preview, loaded once, and the unlock.
// Fields as the base's, and mysteryElementView: the cover that stands in for a mystery picture's preview.
class UnlockingPictureSubWindow : public UnlockingSubWindowBase {
 public:
  std::shared_ptr<ImageInfo> GetImageInfo() const override { return m_imageInfo; }
  virtual void Init(std::shared_ptr<ImageInfo> imageInfo);
  // The picture's file has arrived.
  virtual void OnTexture(std::shared_ptr<Texture> texture);
  void Describe(Fields& fields) override;

 protected:
  // Loads the picture within 10 s; an answer that comes after the sub-window has gone is dropped.
  void LoadTexture();
  void OnUpdate() override;
  void OnDestroy() override;
  // An animated picture plays its frames before and after, when that is the test's variant.
  void LoadAnimation();
  void FreeAnimation();
  Task<> LoadTextureLater();
  // Adds the picture to the unlocked ones and starts colouring it.
  void UnlockImage();
  // Adds the book to the unlocked ones, opens it and closes the popup.
  void UnlockBook();
  void ShowBookName(const Handle<Text>& label) const;

  std::shared_ptr<ImageInfo> m_imageInfo;
  std::shared_ptr<Texture> texture;
  std::unique_ptr<AnimatedViewElement> _animatedViewElement;
  Handle<MysteryElementView> _mysteryElementView;
  int m_framesFailures = 0;  // Of the current picture's frames, in a row.
};

// A picture for a video, while coins are off. A still picture sparkles as it will once coloured.
class UnlockingSubWindowImage : public UnlockingPictureSubWindow {
 public:
  static constexpr int kGlitterLayerHeight = 1024;

  void OnFinishVideo(bool isGetReward) override;
  void OnClose() override;
  void OnTexture(std::shared_ptr<Texture> texture) override;

 protected:
  void OnDestroy() override;

 private:
  void SetupGlitter();

  std::shared_ptr<Texture> m_glitterMaskTexture;
  bool _materialsInited = false;
  std::shared_ptr<Material> _baseMaterial;
};

// Fields as the base's, and bookNameText.
class UnlockingSubWindowBook : public UnlockingPictureSubWindow {
 public:
  void Init(std::shared_ptr<ImageInfo> imageInfo) override;
  void OnFinishVideo(bool isGetReward) override;
  void Describe(Fields& fields) override;

 private:
  Handle<Text> m_bookNameText;
};

// A picture for coins. Paying stays disabled until the picture's height, and so its price, is known.
// Fields as the base's, and coins, coinsNoWiFi, hintNoCoins, hintNoWiFi, coins1Button, coins2Button, coinsPrice,
// hintNoCoins2, newBadgeObj, newBadgeText, discountText, bookNameText.
class UnlockingSubWindowCoins : public UnlockingPictureSubWindow {
 public:
  static constexpr float kHintFadeSeconds = 0.3f;
  // The price when the balance falls short of it, and when it covers it. The label sits on a light chip.
  static constexpr Color kShortColor{1, 0, 0, 1};
  static constexpr Color kEnoughColor{0, 0, 0, 1};

  void Init(std::shared_ptr<ImageInfo> imageInfo) override;
  void OnFinishVideo(bool isGetReward) override;
  // A watched video unlocks without coins.
  void OnRewardedVideo(bool isGetReward) override;
  void OnTexture(std::shared_ptr<Texture> texture) override;
  void Describe(Fields& fields) override;

 protected:
  void OnDisable() override;
  void OnDestroy() override;
  virtual bool IsBookVariant() const { return false; }
  virtual void Unlock() { UnlockImage(); }

 private:
  void SetImagePrice();
  void ColourPrice();
  void ChangeInternetStatus(NetworkReachability status);
  void SetPayable(bool payable);
  // False when the pay step should go no further.
  bool PayWithSecondVariant(bool& paid);
  void PayWithFirstVariant();
  void ShowHint(const Handle<Node>& hint, const char* type);
  Task<> SpriteFade(Handle<Node> hint, float endValue, float duration);
  int PictureHeight() const;

  bool stateAnim = false;
  bool m_priceKnown = false;
  int _currentImagePrice = 0;
  Handle<Text> coins;
  Handle<Text> coinsNoWiFi;
  Handle<Node> hintNoCoins;
  Handle<Node> hintNoWiFi;
  Handle<Button> coins1Button;
  Handle<Button> coins2Button;
  Handle<CoinsPrice> coins_price;
  Handle<Node> hintNoCoins2;
  Handle<Node> m_newBadgeObj;
  Handle<Text> m_newBadgeText;
  Handle<Text> m_discountText;

 protected:
  Handle<Text> m_bookNameText;
};

// A book for coins: the book price, no discount, and the book opened when paid.
class UnlockingSubWindowBookCoins : public UnlockingSubWindowCoins {
 public:
  void Init(std::shared_ptr<ImageInfo> imageInfo) override;

 protected:
  bool IsBookVariant() const override { return true; }
  void Unlock() override { UnlockBook(); }
};

}  // namespace dotloom
