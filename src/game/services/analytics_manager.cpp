/*
 * Turns game happenings into named events and passes them to the app's native analytics class. An
 * event goes from SendAll, which takes the enumerator's name, to FireEvent, which makes the JSON
 * and either calls the native side directly or posts the call to the main thread. The picture
 * counters choose events from milestone tables, one by divisibility and one by equality. Data
 * errors are also remembered in a list, which has its own mutex because errors can be reported
 * from several threads.
 */
#include "game/services/analytics_manager.h"

#include <fmt/format.h>

#include <array>
#include <utility>

#include "base/log.h"
#include "engine/native/native_bridge.h"
#include "engine/scene/sole.h"
#include "engine/scene/world.h"
#include "engine/tasks/workers.h"
#include "game/core/app_data/app_data_keys.h"

namespace dotloom {
namespace {

struct Milestone {
  int count;
  AnalyticsEvents event;
};

// Sent in this order, so one picture may reach several.
constexpr std::array<Milestone, 6> kEveryGames{{
    {5, AnalyticsEvents::every5game},
    {10, AnalyticsEvents::every10game},
    {30, AnalyticsEvents::every30game},
    {50, AnalyticsEvents::every50game},
    {75, AnalyticsEvents::every75game},
    {100, AnalyticsEvents::every100game},
}};

constexpr std::array<Milestone, 10> kSolved{{
    {1, AnalyticsEvents::solved1},
    {2, AnalyticsEvents::solved2},
    {3, AnalyticsEvents::solved3},
    {5, AnalyticsEvents::solved5},
    {10, AnalyticsEvents::solved10},
    {20, AnalyticsEvents::solved20},
    {30, AnalyticsEvents::solved30},
    {50, AnalyticsEvents::solved50},
    {75, AnalyticsEvents::solved75},
    {100, AnalyticsEvents::solved100},
}};

constexpr char kErrorMessage[] = "error {0}; type = {1}; mode = {2}; errorType = {3}";

void CallWrapper(const std::string& eventName, const std::optional<std::string>& json) {
  NativeBridge::Call(AnalyticsManager::kWrapperClass, AnalyticsManager::kSendMethod, eventName, json);
}

}  // namespace

void AnalyticsManager::AnalyticInfo::SetLastWindow(std::string windowName) {
  // The exchange stores the new name and yields the old one in a single step: with "menu" as the
  // last window, passing "shop" leaves PreLastWindow as "menu".
  PreLastWindow = std::exchange(_lastWindow, std::move(windowName));
  DeepLink = DeepLinkType::None;
}

AnalyticsManager& AnalyticsManager::Instance() {
  return PerProcess<AnalyticsManager, Outlives::Statics, Resets::WithWorld>();
}

void AnalyticsManager::OnWorldReset() {
  // The errors already reported are those of this process; a world reset starts over, as a new process would.
  const std::scoped_lock lock(m_errorsLock);
  m_gameDataErrorList.clear();
}

AnalyticsManager::AnalyticsManager(AnalyticsSources sources)
    : m_sources(std::move(sources)), _mainThread(std::this_thread::get_id()) {}

void AnalyticsManager::SendAll(AnalyticsEvents eventName, const AnalyticsArgs& args) {
  FireEvent(EnumName(eventName), args);
}

void AnalyticsManager::FireEvent(const std::string& eventName, const AnalyticsArgs& args) {
  // The JSON is built on the calling thread, before any hand-over, because args is only a
  // reference and may be gone by the time the posted task runs. The task therefore captures its
  // own copy of the name and owns the text.
  std::optional<std::string> json = DictionaryToJson(args);
  if (std::this_thread::get_id() == _mainThread) {
    CallWrapper(eventName, json);
    return;
  }
  // The device answers on the main thread only, so a worker's event waits for it there.
  MainThread::Post(this, [eventName, json = std::move(json)] {
    Guard([&] { CallWrapper(eventName, json); }, "an analytics event sent from a worker");
  });
}

void AnalyticsManager::CompleteImageCount() {
  const int count = AppData::CompeleteImagesCount.Get() + 1;
  // The new count is stored before the events go out.
  AppData::CompeleteImagesCount.Set(count);
  for (const Milestone& every : kEveryGames) {
    // Divisibility makes these events recur: 30 sends the 5, 10 and 30 events, and 150 sends those
    // for 5, 10, 30, 50 and 75 but not 100.
    if (count % every.count == 0) SendAll(every.event);
  }
}

void AnalyticsManager::SolvedEvent() {
  const int count = AppData::PictureCompletedCount.Get();
  for (const Milestone& solved : kSolved) {
    // Equality, not divisibility: a count of 5 sends solved5 alone, and 4 sends nothing. The count
    // is only read here, so it must be up to date before the call.
    if (count == solved.count) SendAll(solved.event);
  }
}

void AnalyticsManager::GameDataError(GDE_Type type, GDE_Mode mode, GDE_ErrorType errorType, const std::string& object,
                                     const std::string& description, bool checkForAlreadyExistingError) {
  // A non-empty description replaces the formatted text entirely, and it is then also what the
  // duplicate check compares.
  const std::string message =
      description.empty() ? fmt::format(kErrorMessage, object, EnumName(type), EnumName(mode), EnumName(errorType))
                          : description;
  {
    // One lock covers both search and insertion, so two threads reporting the same message with
    // the check on cannot both pass. The scope ends before the event is sent, keeping the native
    // call outside the lock.
    const std::scoped_lock lock(m_errorsLock);
    if (checkForAlreadyExistingError && std::ranges::find(m_gameDataErrorList, message) != m_gameDataErrorList.end()) {
      return;
    }
    // Messages are stored with the check off too, so the list can hold repeats, and a later
    // checked report of the same text is dropped.
    m_gameDataErrorList.push_back(message);
  }
  AnalyticsArgs args;
  args.Set("module", "game")
      .Set("source", EnumName(type) + "_" + EnumName(mode))
      .Set("reason", errorType)
      .Set("object", object)
      .Set("message", message);
  SendAll(AnalyticsEvents::game_handled_exception, args);
}

std::vector<std::string> AnalyticsManager::GameDataErrorList() const {
  const std::scoped_lock lock(m_errorsLock);
  return m_gameDataErrorList;
}

void AnalyticsManager::OnAcceptedGdpr() {
  // The exchange empties the member before the first send, so a second call does not send the same
  // events again.
  for (const EventInfo& held : std::exchange(m_eventsBeforeGdpr, {})) SendAll(held.eventName, held.args);
  // Nothing subscribes this to the consent notification, so there is no subscription to end.
  sendEventsBeforeGdprCallbackSubscribed = false;
}

std::string AnalyticsManager::Percentage(int part, int whole) {
  // Converting to float first avoids integer division: 1 of 3 gives "33.33", not "33.00".
  const float percent = static_cast<float>(part) * 100.0f / static_cast<float>(whole);
  return fmt::format("{:.2f}", percent);
}

}  // namespace dotloom
