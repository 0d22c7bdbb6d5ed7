/*
 * Writes out the time left to a moment, keeps a countdown label up to date, and finds or deletes
 * the saved works of pictures. The countdown draws once on Init and after that from its frame
 * updates. The save methods fetch the works list anew on each call, and without a main manager
 * they do nothing or return null.
 */
#include "game/liveops/services/small_services.h"

#include "base/clock.h"
#include "base/format.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "engine/ui/text.h"
#include "game/catalogue/records/image_info.h"
#include "game/catalogue/records/images_info.h"
#include "game/core/main_manager.h"
#include "game/saves/saved_work_info.h"
#include "game/saves/saved_works_list.h"
#include "game/ui/localization/localization_manager.h"

namespace dotloom {

std::string CountDownTimerHelper::FormatTime(TimeSpan span) {
  const auto text = [](std::string_view key, int first, int second) {
    return Format(LocalizationManager::Instance().GetString(key, true), first, second);
  };
  if (span.Days() > 0) return text("event_format_date", span.Days(), span.Hours());
  if (span.Hours() > 0) return text("event_format_hours", span.Hours(), span.Minutes());
  // Ticks are tested here, not seconds, so a span a fraction of a second below zero still gives
  // the empty text. A span of 45 seconds fails both tests above and is written with 0 and 45.
  if (span.Ticks() >= 0) return text("event_format_minuts", span.Minutes(), span.Seconds());
  return {};
}

void CountDownTimer::Describe(Fields& fields) { fields("timer", timer); }

void CountDownTimer::Init(DateTime finish) {
  finishTs = finish;
  Redraw();
}

void CountDownTimer::OnUpdate() {
  if (finishTs == DateTime::Min()) return;
  updateDelayTimer -= Time::Delta();
  // With frames of 0.4 seconds the delay goes from 1 to 0.6, 0.2 and -0.2, so the third frame
  // redraws and sets it back to a full 1.
  if (updateDelayTimer <= 0) Redraw();
}

void CountDownTimer::Redraw() {
  const DateTime now = Clock::Now();
  // At the exact finish the label still shows, with a span of zero; after that the node is hidden.
  const bool shown = finishTs >= now;
  GetNode()->SetActive(shown);
  if (!shown) return;
  if (timer) timer->SetText(CountDownTimerHelper::FormatTime(finishTs - now));
  updateDelayTimer = UpdateDelay;
}

DOTLOOM_COMPONENT(CountDownTimer)

namespace {

std::shared_ptr<SavedWorksList> Works() {
  const Handle<MainManager> manager = MainManager::Instance();
  return manager ? manager->GetSavedWorksList() : nullptr;
}

}  // namespace

std::shared_ptr<ISavedWorkData> SavesService::Load(const std::shared_ptr<ImageInfo>& picture) {
  const auto works = Works();
  if (!works || !picture) return nullptr;
  const auto* rows = works->FindSavedWorkInfos(picture->Id);
  if (!rows || rows->empty()) return nullptr;
  // Only the first row is opened when a picture has several works.
  return works->LoadById(rows->front()->Id);
}

void SavesService::DeleteSave(const std::shared_ptr<ImageInfo>& picture) {
  const auto works = Works();
  if (!works || !picture) return;
  const auto* rows = works->FindSavedWorkInfos(picture->Id);
  if (!rows) return;
  // Each deletion takes its row out of the live index, so the list is copied first.
  const SavedWorksList::Rows taken = *rows;
  for (const auto& row : taken) works->Delete(row->Id);
}

void SavesService::DeleteAllSaves(const std::shared_ptr<ImagesInfo>& catalogue) {
  if (!catalogue) return;
  // The event's pictures to play; the bonus pictures it gives away are the player's to keep.
  for (const auto& picture : catalogue->Images()) DeleteSave(picture);
}

}  // namespace dotloom
