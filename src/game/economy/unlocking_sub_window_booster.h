// The booster offer inside the unlocking popup: one bomb or lasso, or three cell finders, for a rewarded video,
// handed to the caller through its callback.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/economy/unlocking_sub_window.h"
#include "game/economy/unlocking_window_mode.h"

namespace dotloom {

// Fields as the base's, and lassoIcon, bombIcon, cellfinderIcon, bombIcons, lassoIcons, cellFinderIcons,
// mainSubWindow, multiplyWindow, counterRewardMultiply, collectWindow, collectCounter, collectMultiplyWindow,
// counterCollectMultiply, counterReward, counterRewardText.
class UnlockingSubWindowBooster : public UnlockingSubWindowBase {
 public:
  using FinishHandler = std::function<void(bool, int, const std::string&)>;
  static constexpr char BOOSTER_COLLECT_POPUP_NAME[] = "boosters_collect_popup";
  static constexpr char EXTRA_BOOSTER_POPUP_NAME[] = "extra_boosters_popup";
  static constexpr char kReason[] = "ad";

  bool IsWatchingForMultiply = false;

  void Init(std::shared_ptr<ImageInfo> imageInfo, FinishHandler handler, UnlockingWindowMode mode);
  std::shared_ptr<ImageInfo> GetImageInfo() const override { return m_imageInfo; }
  void OnFinishVideo(bool isGetReward) override;
  void OnClose() override;
  void SetWaitState(bool enabled) override;
  void DebugInitView(const std::string& view);
  // The offer view is shown.
  bool IsMainPopup() const { return m_currentSubWindow == m_mainSubWindow; }
  // Collecting only closes: the boosters were handed over already.
  void Collect(const std::string& screen);
  void Describe(Fields& fields) override;

 private:
  bool IsCellFinder() const { return _currentMode == UnlockingWindowMode::CellFinder; }
  void ShowView(Handle<Node> view, bool sendEvent);
  Task<> CheckTriple();
  void Grant(int count);

  UnlockingWindowMode _currentMode = UnlockingWindowMode::Bomb;
  std::shared_ptr<ImageInfo> m_imageInfo;
  FinishHandler m_finishHandler;
  int m_boostCount = 0;
  Handle<Node> m_currentSubWindow;
  std::shared_ptr<Texture> m_lassoIcon;
  std::shared_ptr<Texture> m_bombIcon;
  std::shared_ptr<Texture> m_cellfinderIcon;
  std::vector<Handle<Node>> m_bombIcons;
  std::vector<Handle<Node>> m_lassoIcons;
  std::vector<Handle<Node>> m_cellFinderIcons;
  Handle<Node> m_mainSubWindow;
  Handle<Node> m_multiplyWindow;
  Handle<Text> counterRewardMultiply;
  Handle<Node> m_collectWindow;
  Handle<Text> m_collectCounter;
  Handle<Node> m_collectMultiplyWindow;
  Handle<Text> counterCollectMultiply;
  Handle<Node> m_counterReward;
  Handle<Text> m_counterRewardText;
};

}  // namespace dotloom
