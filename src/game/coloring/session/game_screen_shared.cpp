/*
 * Helpers for a game screen that keep no state of their own: they work on the shared managers and
 * on the handles passed in. Some find a picture's saved row and turn finished work into analytics
 * values and a coin reward. SettleStartFor turns panel heights into a starting offset and
 * enlargement, which SettleContent then shrinks frame by frame until the content is at rest.
 */
#include "game/coloring/session/game_screen_shared.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "base/clock.h"
#include "engine/scene/templates.h"
#include "engine/scene/time.h"
#include "engine/tasks/waits.h"
#include "game/catalogue/data_manager.h"
#include "game/catalogue/records/image_info.h"
#include "game/core/main_manager.h"
#include "game/economy/coins_manager.h"
#include "game/saves/saved_work_data.h"
#include "game/saves/saved_work_info.h"
#include "game/saves/saved_works_list.h"
#include "game/sdk/ab_switches.h"
#include "game/sdk/pre_inter/game_screen_inter_emoji_animation.h"
#include "game/ui/settings/audio_manager.h"

namespace dotloom::game_screen {

float SumOfHeights(const std::vector<Handle<Node>>& panels) {
  float sum = 0;
  for (const Handle<Node>& panel : panels) {
    if (panel) sum += panel->Size().y;
  }
  return sum;
}

void PlayClick() {
  if (const auto audio = AudioManager::Instance()) audio->PlayClick();
}

// Null when the manager, the store or the rows are missing. With markQuit the time is written into
// the shared row itself, and the picture's other rows keep theirs.
std::shared_ptr<SavedWorkInfo> FirstRow(const std::string& pictureId, bool markQuit) {
  const Handle<MainManager> main = MainManager::Instance();
  const std::shared_ptr<SavedWorksList> store = main ? main->GetSavedWorksList() : nullptr;
  SavedWorksList::Rows* rows = store ? store->GetSavedWorkInfoById(pictureId) : nullptr;
  if (!rows || rows->empty()) return nullptr;
  if (markQuit) rows->front()->LastGameQuit = Clock::Now();
  return rows->front();
}

// No work gives an empty optional, which stays distinct from work whose counters are all zero.
std::optional<AnalyticsManager::WorkValues> WorkValuesOf(const ISavedWorkData* work) {
  if (!work) return std::nullopt;
  return AnalyticsManager::WorkValues{work->CountUsedBomb, work->CountUsedLasso, work->TimeToWork,
                                      work->MaxSequenceLevel};
}

// The event flag outranks the daily type, and a null picture counts as core.
RateUsAnalytics::Placement FinishedWorkPlacement(bool isEventImage, const ImageInfo* picture) {
  if (isEventImage) return RateUsAnalytics::Placement::liveops;
  if (picture && picture->ImageType() == ImageType::Daily) return RateUsAnalytics::Placement::dc;
  return RateUsAnalytics::Placement::core;
}

void CreditCompletionCoins(const ImageInfo& picture, int height) {
  CoinsManager& manager = CoinsManager::Instance();
  const int reward = manager.GetRewardOfCoins(picture, height);
  manager.SetRewardOfCoins(reward);
  Coins& coins = manager.GetCoins();
  coins.SetReward(reward);
  const std::shared_ptr<std::set<std::string>> doubled = DataManager::Instance().CoinsDoubleReward();
  // True only if the switch is lockstartx2, the set exists and it holds this picture.
  const bool usedRewardedBooster =
      AbCoins2::Instance().Type() == AbCoins2::Coins2Type::lockstartx2 && doubled && doubled->contains(picture.Id);
  AnalyticsManager::Instance().CoinsGet(reward, coins.Value(), usedRewardedBooster, picture.Id,
                                        EnumName(picture.GetOwnAccessStatus()));
}

Handle<GameScreenInterEmojiAnimation> EnsureInterEmoji(Handle<GameScreenInterEmojiAnimation>& face, Handle<Node> screen,
                                                       const char* templatePath) {
  // The caller's handle is the cache: a filled one is returned as it is, with its place among the
  // siblings untouched.
  if (!face) {
    // Last on the screen so that it covers the board.
    const Handle<Node> node = Template::Load(templatePath).Instantiate(std::move(screen));
    node->SetAsLastSibling();
    face = node->GetComponent<GameScreenInterEmojiAnimation>();
  }
  return face;
}

SettleStart SettleStartFor(const std::vector<Handle<Node>>& topPanels, const std::vector<Handle<Node>>& bottomPanels) {
  const float top = SumOfHeights(topPanels), bottom = SumOfHeights(bottomPanels);
  // Panels of 200 above and 100 below give an offset of 50 and an enlargement of 300.
  return {{0, (top - bottom) / 2}, {0, top + bottom}};
}

// Offset and enlargement fall linearly at twice their start value per second, so the motion lasts
// about half a second: from 300, a step of 0.1 s takes off 60.
Task<> SettleContent(Handle<Node> content, SettleStart start, Vec2 restPos, Vec2 restSize, float maxFrameTime,
                     Action<> onFrame) {
  Vec2 offset = start.offset, enlargement = start.enlargement;
  while (content) {
    content->SetAnchoredPosition(restPos + offset);
    content->SetSizeDelta(restSize + enlargement);
    if (onFrame) onFrame();
    co_await NextFrame();
    // The node may be destroyed during the wait, so its handle is tested again before use.
    if (!content) co_return;
    // The cap keeps one slow frame from skipping most of the motion.
    const float step = std::min(Time::Delta(), maxFrameTime);
    // Done once the enlargement would reach or cross zero.
    const float nextHeight = enlargement.y - 2 * start.enlargement.y * step;
    if (nextHeight == 0 || std::signbit(nextHeight) != std::signbit(enlargement.y) || enlargement.y == 0) break;
    enlargement.y = nextHeight;
    offset.y -= 2 * start.offset.y * step;
  }
  if (!content) co_return;
  // The loop stops short of zero, so the exact rest values are set here before the last onFrame.
  content->SetAnchoredPosition(restPos);
  content->SetSizeDelta(restSize);
  if (onFrame) onFrame();
}

}  // namespace dotloom::game_screen
