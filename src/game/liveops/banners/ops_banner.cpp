/*
 * Fills in a live-ops banner from its model and builds the right kind of banner for a model.
 * GetBanner looks up a builder by the model's runtime class; the builder instantiates the prefab
 * under the parent and passes the model's texts, colours, pictures and finish date to it. A tap
 * later goes to OpsCore with the event name taken from the model.
 */
#include "game/liveops/banners/ops_banner.h"

#include "engine/scene/fields.h"
#include "engine/ui/gradient.h"
#include "engine/ui/image.h"
#include "engine/ui/layout/linear_layout_group.h"
#include "engine/ui/text.h"
#include "game/core/main_manager.h"
#include "game/liveops/holiday/pfh_banner.h"
#include "game/liveops/ops_core.h"
#include "game/liveops/services/services_container.h"
#include "game/ui/localization/localization_manager.h"

namespace dotloom {
namespace {

// The gradient runs up the banner, from its bottom colour to its top colour.
constexpr float kBottomToTop = 90;

// A null result means no banner: either the prefab did not load or its root node has no PfhBanner
// component.
Handle<OpsBanner> BuildPfhBanner(const OpsBannerModel& model, IPrefabLoadService& templates, Handle<Node> parent) {
  const auto prefab = templates.LoadPrefabByName(OpsBannersFabric::PfhBannerKey);
  if (!prefab) return nullptr;
  const Handle<Node> node = prefab->Instantiate(parent);
  const Handle<PfhBanner> banner = node->GetComponent<PfhBanner>();
  if (!banner) return nullptr;
  banner->SetResources(model);
  banner->SetTimer(model.EventFinishDate);
  banner->SetBottomBackground(model.BottomBackground);
  return banner;
}

}  // namespace

void OpsBanner::Describe(Fields& fields) {
  TopBanner::Describe(fields);
  fields("timerText", timerText)("endsInText", endsInText)("buttonText", buttonText)("gradient", gradient)("icon",
                                                                                                           icon);
}

// Each part of the prefab is optional, so a banner without an icon or a gradient still gets its
// other texts and pictures.
void OpsBanner::SetResources(const OpsBannerModel& model) {
  m_analyticName = model.AnalyticName;
  if (m_header) m_header->SetText(model.Header);
  if (gradient) {
    gradient->SetColors(model.BottomColor, model.TopColor);
    gradient->SetAngle(kBottomToTop);
  }
  if (icon) icon->SetSprite(model.Icon);
  if (endsInText) {
    endsInText->SetText(model.EndsInText);
    // "Ends in:" and the time left are read as one line: in a right-to-left language the label stands on the right.
    const Handle<Node> row = endsInText->GetNode()->Parent();
    // The label may have no parent, or a parent without a layout group; the order is then left as
    // it is.
    if (const auto group = row ? row->GetComponent<LinearLayoutGroup>() : nullptr) {
      group->SetReversed(LocalizationManager::Instance().IsArabicLocale());
    }
  }
  if (buttonText) buttonText->SetText(model.ButtonText);
}

void OpsBanner::ClickInternal() {
  const Handle<MainManager> manager = MainManager::Instance();
  // Does nothing while there is no main manager or no OpsCore.
  if (const Handle<OpsCore> core = manager ? manager->GetOpsCore() : nullptr) {
    core->TryOpenOpsWindow(AnalyticName(), false);
  }
}

OpsBannersFabric::OpsBannersFabric(std::shared_ptr<IPrefabLoadService> prefabLoadService)
    : _prefabLoadService(std::move(prefabLoadService)) {
  // A new kind of banner needs its own entry here, keyed by its model class; GetBanner returns
  // null for any other.
  _opsBannerModels[typeid(PfhBannerModel)] = BuildPfhBanner;
}

Handle<OpsBanner> OpsBannersFabric::GetBanner(const std::shared_ptr<OpsBannerModel>& model, Handle<Node> parent) const {
  if (!model || !_prefabLoadService) return nullptr;
  const OpsBannerModel& kind = *model;
  // typeid on a reference to a polymorphic class gives the object's real class, so a
  // PfhBannerModel is found through the base pointer. The match is exact: a class derived from
  // PfhBannerModel would need its own entry.
  const auto builder = _opsBannerModels.find(typeid(kind));
  if (builder == _opsBannerModels.end()) return nullptr;
  Handle<OpsBanner> banner = builder->second(*model, *_prefabLoadService, parent);
  if (banner && parent) banner->GetNode()->SetParent(parent, false);
  return banner;
}

}  // namespace dotloom
