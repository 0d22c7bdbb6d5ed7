/*
 * Keeps the glitter configuration of the run in one file-wide object and answers from it which
 * sparkle a picture gets. SetLocalConfig puts the local values in first, Init then lays the remote
 * winner and finish date over them and writes both back to the local record, and a newer cloud
 * record can replace them later. GetGlitterType makes the decision and SetupGlitterOnPreview
 * carries it out on materials. The action sheet decides nothing itself: it reads the state off one
 * material and sets it on another.
 */
#include "game/coloring/glitter/glitter_facade.h"

#include <stdexcept>

#include "base/clock.h"
#include "base/format.h"
#include "base/log.h"
#include "engine/render/material.h"
#include "game/catalogue/data_manager.h"
#include "game/catalogue/records/image_info.h"
#include "game/coloring/glitter/glitter_ui.h"
#include "game/coloring/session/new_workbook_manager.h"
#include "game/core/app_data/app_data_keys.h"
#include "game/core/main_manager.h"
#include "game/saves/saved_work_data.h"
#include "game/saves/saved_works_list.h"
#include "game/sdk/ab_switches.h"
#include "game/sdk/corva_lune_plugin_wrapper.h"

namespace dotloom {

namespace {

GlitterConfig g_config;
// The last remote answer, kept so that a later read that throws can fall back on it.
std::optional<GlitterRemoteConfig> g_remote;
GlitterFacade::SavedWorkSource g_savedWorkSource;

std::shared_ptr<ISavedWorkData> StoreLastSavedWork(const ImageInfo& picture) {
  const Handle<MainManager> main = MainManager::Instance();
  const std::shared_ptr<SavedWorksList> works = main ? main->GetSavedWorksList() : nullptr;
  if (!works) return nullptr;
  const std::optional<std::string> id = works->LastSaveOfImageId(picture.Id);
  if (!id) return nullptr;
  // The work open on the board is that save as it stands, while its file may still be on its way to the disk: reading
  // the file back would wait for every write queued before it.
  if (const Handle<NewWorkbookManager> session = NewWorkbookManager::Instance()) {
    if (std::shared_ptr<ISavedWorkData> open = session->GetSavedWork(); open && open->Id == *id) return open;
  }
  return works->LoadById(*id);
}

bool Flagged(int type) { return type == GlitterFacade::kFlagged || type == GlitterFacade::kFlaggedFull; }

// Each material switched on or off together.
template <class Step>
void ForBoth(const std::shared_ptr<Material>& first, const std::shared_ptr<Material>& second, Step step) {
  if (first) step(*first);
  if (second) step(*second);
}

}  // namespace

// The local configuration must already be set: the values in force are written back to the local
// record here, so an empty configuration would clear the winner stored there.
void GlitterFacade::Init() { ReadCorvaLuneConfig(); }

void GlitterFacade::SetLocalConfig(const GlitterConfig& config) { g_config = config; }

const GlitterConfig& GlitterFacade::Config() { return g_config; }

bool GlitterFacade::IsTestActive() {
  if (g_config.ConfigType == GlitterConfigType::None) return false;
  // Without a finish date the test does not run out; with one, the finish moment itself still
  // counts as active.
  if (!g_config.GlitterDateFinish) return true;
  // The finish is a UTC wall-clock time, compared with the local clock as it reads.
  return Clock::Now().Ticks() <= g_config.GlitterDateFinish->Ticks();
}

// Once the test is over the winner takes the place of the tested type: type 3 with winner 2
// answers 3 up to the finish and 2 after it, or 0 when no winner is set.
int GlitterFacade::GlitterType() {
  return IsTestActive() ? g_config.GlitterType : g_config.GlitterTypeWinner.value_or(kNone);
}

// The checks run from strongest to weakest, and the first that applies ends the search: 3D
// pictures, a saved work, a winning mask, photos, and last the publishing date against the test's
// dates.
int GlitterFacade::GetGlitterType(const ImageInfo& picture, bool ignoreSavedWork) {
  if (picture.Is3D) return kNone;
  if (!ignoreSavedWork) {
    if (const std::shared_ptr<ISavedWorkData> work = LastSavedWork(picture)) {
      const std::shared_ptr<ImageInfo>& stored = work->ImageInfo();
      // A picture already begun keeps the answer of the record stored with its work, whatever the
      // configuration says now.
      return stored && stored->Glitters ? kFlaggedFull : kNone;
    }
  }
  if (g_config.GlitterTypeWinner == kMask) return kMask;
  if (picture.IsPhoto()) return GlitterType() == kMask ? kMask : kNone;
  const std::optional<DateTime> published = DateTime::FromDayNumber(picture.PublicDate);
  if (!published) {
    // A picture with a broken date simply does not sparkle; the catalogue keeps showing it.
    Log::Warning(Format("Image id: {0}; PublicDate: {1}", picture.Id, picture.PublicDate));
    return kNone;
  }
  int type = g_config.GlitterType;
  bool decidedByFinish = false;
  // The publishing date picks the rule, not today's date. With type 3, winner 2 and a finish on 1
  // October, a picture published on 30 September is judged as type 3 and one published on 2
  // October as type 2.
  if (g_config.GlitterDateFinish && g_config.GlitterTypeWinner &&
      published->Ticks() >= g_config.GlitterDateFinish->Ticks()) {
    type = *g_config.GlitterTypeWinner;
    decidedByFinish = true;
  }
  if (Flagged(type)) return picture.Glitters ? type : kNone;
  if (type == kMask) return kMask;
  if (type == kPremium) {
    // While the test's own type decides, a premium picture must be published on or after the
    // start, and a missing start means no sparkle. When the winner decides, the start is not
    // looked at.
    const bool dated = g_config.GlitterDateStart && published->Ticks() >= g_config.GlitterDateStart->Ticks();
    return picture.AccessStatus == AccessStatus::Premium && (decidedByFinish || dated) ? kPremium : kNone;
  }
  return kNone;
}

void GlitterFacade::ReadCorvaLuneConfig() {
  try {
    g_remote = CorvaLunePluginWrapper::Instance().GetConfigParamValue(Key, GlitterRemoteConfig{});
  } catch (const std::exception& error) {
    Log::Error(std::string("glitter configuration: ") + error.what());
    // An empty record stands in when no earlier answer exists, so the dereferences below hold even
    // after a failed first read.
    if (!g_remote) g_remote = GlitterRemoteConfig{};
  }
  if (!g_remote->glitter_type) g_remote->glitter_type = 0;
  GlitterConfig server;
  server.ConfigType = GlitterConfigType::Server;
  server.GlitterDateStart = GlitterDateFromSeconds(g_remote->glitter_date_start);
  server.GlitterDateFinish = GlitterDateFromSeconds(g_remote->glitter_date_finish);
  server.GlitterType = *g_remote->glitter_type;
  server.GlitterTypeWinner = g_remote->glitter_type_winner;
  SetServerConfig(server);
  SaveParamsToLocalGlitterData();
}

// Takes over just the winner and the finish date, and those only when present, so a remote record
// that lacks them leaves the local values standing. The type, start and ConfigType of the server's
// configuration are not applied.
void GlitterFacade::SetServerConfig(const GlitterConfig& server) {
  if (server.GlitterTypeWinner) g_config.GlitterTypeWinner = server.GlitterTypeWinner;
  if (server.GlitterDateFinish) g_config.GlitterDateFinish = server.GlitterDateFinish;
}

void GlitterFacade::SaveParamsToLocalGlitterData() {
  DataManager& data = DataManager::Instance();
  const std::shared_ptr<GlitterData> record = data.GlitterData();
  if (!record) return;
  record->GlitterTypeWinner = g_config.GlitterTypeWinner;
  if (g_config.GlitterDateFinish) record->GlitterFinishTs = GlitterDateToSeconds(*g_config.GlitterDateFinish);
  record->UpdateTimestamp();
  data.SaveGlitterData();
}

void GlitterFacade::MergeLocalAndCloudParameters(GlitterData& local, const GlitterData& cloud) {
  // Equal stamps keep the local record: local 100 against cloud 200 takes the cloud's values, 200
  // against 200 changes nothing.
  if (local.Timestamp >= cloud.Timestamp) return;
  local.GlitterType = cloud.GlitterType;
  local.GlitterStartTs = cloud.GlitterStartTs;
  local.GlitterFinishTs = cloud.GlitterFinishTs;
  local.GlitterTypeWinner = cloud.GlitterTypeWinner;
  // The merged record is stamped with the present time, not the cloud's, so it counts as a fresh
  // local change.
  local.UpdateTimestamp();
  g_config = GlitterConfig(local);
}

void GlitterFacade::SetupGlitterOnPreview(const ImageInfo& picture, const std::shared_ptr<Material>& material,
                                          const std::shared_ptr<Material>& second,
                                          const std::function<void(std::shared_ptr<Texture>)>& onMask,
                                          std::optional<GlitterLayerType> layer) {
  const GlitterLayerType type = layer.value_or(GlitterLayerType::Preview);
  const Handle<GlitterUi> glitter = GlitterUi::Instance();
  // Called on both ways out, so a caller waiting for a mask gets its answer, a null one, even when
  // nothing sparkles.
  auto answer = [&onMask] {
    if (onMask) onMask(nullptr);
  };
  if ((picture.IsAnimated && AbAnimatedImages::Instance().IsOn()) || AppData::HideSparkles.Get()) {
    // Only a layer the caller named is destroyed. The default Preview layer stays, since the
    // action sheet binds its material there too.
    if (layer && glitter) glitter->DestroyLayers(*layer);
    DisableGlitter(material, second);
    return answer();
  }
  const int glitterType = GetGlitterType(picture, false);
  auto enable = [&](bool mask) {
    if (glitter && material) glitter->Bind(type, material, second);
    ForBoth(material, second, [mask](Material& m) { m.SetKeyword(GlitterMaskKeyword, mask); });
  };
  // The picture is checked again because a saved work answers from its stored record: type 2 can
  // come back for a picture whose catalogue entry has no Glitters flag.
  if ((Flagged(glitterType) && picture.Glitters) ||
      (glitterType == kPremium && picture.AccessStatus == AccessStatus::Premium)) {
    enable(false);
  } else if (glitterType == kMask) {
    // A saved work never carries a mask of its own, so the mask stays empty.
    enable(true);
  } else {
    // Undoes what an earlier picture may have left on the same materials: keywords, mask texture
    // and layer bindings.
    ForBoth(material, second, [&](Material& m) {
      m.SetKeyword(GlitterMaskKeyword, false);
      m.SetTexture(GlitterMaskId, nullptr);
    });
    if (glitter) {
      if (material) glitter->Unbind(type, material);
      if (second) glitter->Unbind(type, second);
    }
    ForBoth(material, second, [](Material& m) { m.SetKeyword(GlitterOnKeyword, false); });
  }
  answer();
}

void GlitterFacade::SetupGlitterOnActionSheetPreview(const std::shared_ptr<Material>& material, bool enabled,
                                                     const std::shared_ptr<Texture>& mask) {
  if (!enabled) return ClearGlitterForActionSheetPreview(material);
  if (!material) return;
  if (const Handle<GlitterUi> glitter = GlitterUi::Instance()) glitter->Bind(GlitterLayerType::Preview, material);
  material->SetKeyword(GlitterOnKeyword, true);
  // The mask keyword follows the texture, so a null mask gives plain glitter without masking.
  material->SetKeyword(GlitterMaskKeyword, mask != nullptr);
  material->SetTexture(GlitterMaskId, mask);
}

void GlitterFacade::ClearGlitterForActionSheetPreview(const std::shared_ptr<Material>& material) {
  if (!material) return;
  if (const Handle<GlitterUi> glitter = GlitterUi::Instance()) glitter->Unbind(GlitterLayerType::Preview, material);
  material->SetKeyword(GlitterOnKeyword, false);
  material->SetKeyword(GlitterMaskKeyword, false);
  material->SetTexture(GlitterMaskId, nullptr);
}

// The material's keyword and texture are the record of the preview's state; without a material the
// answer is disabled with no mask.
void GlitterFacade::FetchGlitterDataForActionSheetPreview(const std::shared_ptr<Material>& material,
                                                          GlitterPreviewData& data) {
  data.IsGlitterEnabled = material && material->HasKeyword(GlitterOnKeyword);
  data.GlitterMask = material ? material->GetTexture(GlitterMaskId) : nullptr;
}

// Switches the keywords only; the mask texture and the layer bindings stay in place.
void GlitterFacade::DisableGlitter(const std::shared_ptr<Material>& material, const std::shared_ptr<Material>& second) {
  ForBoth(material, second, [](Material& m) {
    m.SetKeyword(GlitterOnKeyword, false);
    m.SetKeyword(GlitterMaskKeyword, false);
  });
}

void GlitterFacade::SetSavedWorkSource(SavedWorkSource source) { g_savedWorkSource = std::move(source); }

std::shared_ptr<ISavedWorkData> GlitterFacade::LastSavedWork(const ImageInfo& picture) {
  // A source that was set replaces the store entirely: when it returns null, the store is not
  // asked.
  return g_savedWorkSource ? g_savedWorkSource(picture) : StoreLastSavedWork(picture);
}

void GlitterFacade::Reset() {
  g_config = {};
  g_remote.reset();
  g_savedWorkSource = {};
}

}  // namespace dotloom
