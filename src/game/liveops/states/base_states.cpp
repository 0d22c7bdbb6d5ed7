/*
 * Carries an event from waiting, through fetching its files, to clearing up. The waiting state
 * moves on once a completed picture is found, at entry or after a later save or completion event.
 * The loading state keeps a date for each resource and passes it to the provider with the server
 * and local paths, along with a callback that stamps and stores a new date. An event unpublished
 * while waiting, or over after a failed banner, goes to ClearResourcesState.
 */
#include "game/liveops/states/base_states.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "base/clock.h"
#include "base/strings.h"
#include "game/core/main_manager.h"
#include "game/liveops/services/asset_bundles_provider.h"
#include "game/liveops/services/library_provider.h"
#include "game/liveops/services/local_data_provider.h"
#include "game/saves/cloud_manager.h"
#include "game/saves/saved_works_list.h"

namespace dotloom {
namespace {

constexpr std::string_view kDatePattern = DatePattern::kRoundTrip;

std::shared_ptr<SavedWorksList> Works() {
  const Handle<MainManager> manager = MainManager::Instance();
  return manager ? manager->GetSavedWorksList() : nullptr;
}

// A missing or unreadable date becomes DateTime::Min, the value a resource has before its first
// stamp. The kind is set to Unspecified, as in FreshCopyAction, so that dates read back and dates
// just made are of one kind.
DateTime ReadDate(const Json& json, std::string_view key) {
  const auto text = GetMember<std::string>(json, key);
  const auto date = text ? DateTime::ParseExact(*text, kDatePattern) : std::nullopt;
  return date ? date->WithKind(DateTimeKind::Unspecified) : DateTime::Min();
}

}  // namespace

void PendingToStartState::Enter() {
  CloudManager::OnUpdateSaves.Add(this, [this] { TryActivate(); }, "pending");
  // When this succeeds the machine has already been sent to the next state, so nothing more may be
  // subscribed for this one.
  if (TryActivate()) return;
  if (const auto works = Works()) works->WorkCompleted.Add(this, [this] { TryActivate(); }, "pending");
}

bool PendingToStartState::TryActivate() {
  const auto works = Works();
  if (!works || !works->GetCompletedImagesCountAtLeast(1, true)) return false;
  StateMachine->Enter<LoadEventResourcesState>();
  return true;
}

void PendingToStartState::Exit() {
  // The handlers hold a bare pointer to this state, so both subscriptions have to go before it can
  // be destroyed.
  CloudManager::OnUpdateSaves.RemoveAll(this);
  if (const auto works = Works()) works->WorkCompleted.RemoveAll(this);
}

void PendingToStartState::OnUnpublish() { StateMachine->Enter<ClearResourcesState>(); }

Json LastDateUpdateContainer::ToJson() const {
  // The keys and the date pattern must match those used by FromJson; a key changed on one side
  // alone reads back as DateTime::Min.
  return Json{{"BannerBundleLastUpdate", BannerBundleLastUpdate.ToString(kDatePattern)},
              {"BalanceBundleLastUpdate", BalanceBundleLastUpdate.ToString(kDatePattern)},
              {"LibraryLastUpdate", LibraryLastUpdate.ToString(kDatePattern)}};
}

LastDateUpdateContainer LastDateUpdateContainer::FromJson(const Json& json) {
  return {ReadDate(json, "BannerBundleLastUpdate"), ReadDate(json, "BalanceBundleLastUpdate"),
          ReadDate(json, "LibraryLastUpdate")};
}

LoadEventResourcesState::LoadEventResourcesState(IStateMachine& stateMachine, ServicesContainer& container)
    : BaseState(stateMachine, container),
      _assetBundlesProvider(container.Single<IAssetBundlesProvider>()),
      _localDataProvider(container.Single<ILocalDataProvider>()),
      _libraryProvider(container.Single<ILibraryProvider>()),
      _serverFolderPath(stateMachine.GetEventFolderPath()),
      _localFolderPath(stateMachine.GetLocalFolderPath()) {
  std::error_code error;
  std::filesystem::create_directories(_localFolderPath, error);
}

void LoadEventResourcesState::Enter() {
  // Dates already in memory are newer than or equal to the file, so a second entry keeps them. The
  // fetch methods call Enter when the dates are missing and read them straight after, so an
  // override has to call this version.
  if (_lastFilesUpdateDates) return;
  Json json;
  const std::string path = _localFolderPath + "/" + OpsConstants::FileUpdateDatesName;
  _lastFilesUpdateDates =
      _localDataProvider->TryGetJson(path, json) ? LastDateUpdateContainer::FromJson(json) : LastDateUpdateContainer{};
}

void LoadEventResourcesState::SaveDates() {
  if (!_lastFilesUpdateDates) return;
  _localDataProvider->SaveJson(_localFolderPath + "/" + OpsConstants::FileUpdateDatesName,
                               _lastFilesUpdateDates->ToJson());
}

std::function<void()> LoadEventResourcesState::FreshCopyAction(DateTime LastDateUpdateContainer::* date) {
  // The callback may arrive after the state is gone, so alive is checked before a member is
  // touched. The member pointer picks the one date to stamp: for LibraryLastUpdate the two bundle
  // dates keep their values, though all three are written to the file.
  return [this, date, alive = Owner(this)] {
    if (!alive.IsAlive()) return;
    if (!_lastFilesUpdateDates) _lastFilesUpdateDates.emplace();
    (*_lastFilesUpdateDates).*date = Clock::Now().WithKind(DateTimeKind::Unspecified);
    SaveDates();
  };
}

std::string LoadEventResourcesState::BundleFileName(std::string_view format) const {
  // For an event named "pfh_1", "banner_{0}.top_banner_gp" becomes "banner_pfh_1.top_banner_gp".
  return ReplaceAll(std::string(format), "{0}", EventName());
}

Task<BundlePtr> LoadEventResourcesState::GetBannerAssetBundle(CancellationToken token,
                                                              std::function<void()> onTryFailed) {
  if (!_lastFilesUpdateDates) Enter();
  const std::string file = BundleFileName(OpsConstants::BannerBundleFormatAndroid);
  co_return co_await _assetBundlesProvider->GetServerOrLocalAssetBundleWithRetryPolicyAsync(
      _serverFolderPath + "/" + file, _localFolderPath + "/" + file, _lastFilesUpdateDates->BannerBundleLastUpdate,
      FreshCopyAction(&LastDateUpdateContainer::BannerBundleLastUpdate), std::move(onTryFailed), std::move(token));
}

Task<BundlePtr> LoadEventResourcesState::FetchBalanceAssetBundleAsync(CancellationToken token) {
  if (!_lastFilesUpdateDates) Enter();
  const std::string file = BundleFileName(OpsConstants::BalanceBundleFormatAndroid);
  // Unlike the banner, this goes without the retry policy and takes no callback for a failed try.
  co_return co_await _assetBundlesProvider->GetServerOrLocalAssetBundleAsync(
      _serverFolderPath + "/" + file, _localFolderPath + "/" + file, _lastFilesUpdateDates->BalanceBundleLastUpdate,
      FreshCopyAction(&LastDateUpdateContainer::BalanceBundleLastUpdate), std::move(token));
}

Task<std::shared_ptr<ImagesInfo>> LoadEventResourcesState::FetchEventLibraryAsync(CancellationToken token) {
  if (!_lastFilesUpdateDates) Enter();
  co_return co_await _libraryProvider->GetServerOrLocalLibraryAsync(
      _serverFolderPath + "/" + OpsConstants::LibraryFilename, _localFolderPath + "/" + OpsConstants::LibraryFilename,
      _lastFilesUpdateDates->LibraryLastUpdate, FreshCopyAction(&LastDateUpdateContainer::LibraryLastUpdate),
      std::move(token));
}

void EventBannerLoadingFailedState::OnTimedOut() { StateMachine->Enter<ClearResourcesState>(); }
void EventBannerLoadingFailedState::OnUnpublish() { StateMachine->Enter<ClearResourcesState>(); }

}  // namespace dotloom
