// The pieces the 2D and 3D game screens have in common: the opening settle of the content between the panels, the
// picture's index row, the completion coins, the rate-us placement of a finished work and the face shown before a
// progress interstitial.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/event.h"
#include "engine/scene/node.h"
#include "engine/tasks/task.h"
#include "game/sdk/rate_us/rate_us_analytics.h"
#include "game/services/analytics_manager.h"

namespace dotloom {

class GameScreenInterEmojiAnimation;
class ISavedWorkData;
class ImageInfo;
struct SavedWorkInfo;

namespace game_screen {

float SumOfHeights(const std::vector<Handle<Node>>& panels);
void PlayClick();

// The picture's first index row, dated as quit now when asked.
std::shared_ptr<SavedWorkInfo> FirstRow(const std::string& pictureId, bool markQuit);

// The work's booster and time counters as the leaving report takes them; none without a work.
std::optional<AnalyticsManager::WorkValues> WorkValuesOf(const ISavedWorkData* work);

// Where a finished work asks for a rating: an event picture, a daily picture or the core library.
RateUsAnalytics::Placement FinishedWorkPlacement(bool isEventImage, const ImageInfo* picture);

// Credits the coins of a completed picture of the given height and reports them.
void CreditCompletionCoins(const ImageInfo& picture, int height);

// The face shown before a progress interstitial, made from its template on first use as the screen's last child.
Handle<GameScreenInterEmojiAnimation> EnsureInterEmoji(Handle<GameScreenInterEmojiAnimation>& face, Handle<Node> screen,
                                                       const char* templatePath);

// The content starts over the whole screen and settles between the panels in half a second; onFrame runs after each
// move. Returns the starting offset and enlargement.
struct SettleStart {
  Vec2 offset, enlargement;
};
SettleStart SettleStartFor(const std::vector<Handle<Node>>& topPanels, const std::vector<Handle<Node>>& bottomPanels);
Task<> SettleContent(Handle<Node> content, SettleStart start, Vec2 restPos, Vec2 restSize, float maxFrameTime,
                     Action<> onFrame);

}  // namespace game_screen
}  // namespace dotloom
