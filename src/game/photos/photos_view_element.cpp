/*
 * Fills a recycled cell in steps: Init binds an entry and wipes what the last one left,
 * LoadContentInternal asks DataManager for the photo, and OnPhoto takes the answer, looks up the
 * latest save and has ShowWork lay the colouring, filter and finished mark over it. m_loadIcon
 * marks a request under way and m_loadedIcon a photo in place, so a load repeats neither. m_saveId
 * ties the cell to its saved work, which is read from the store by that id when needed.
 */
#include "game/photos/photos_view_element.h"

#include "base/log.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/ui/text.h"
#include "game/catalogue/data_manager.h"
#include "game/catalogue/view_info_manager.h"
#include "game/coloring/glitter/glitter_facade.h"
#include "game/core/app_data/app_data.h"
#include "game/core/main_manager.h"
#include "game/saves/photo_info.h"
#include "game/saves/saved_work_data.h"
#include "game/saves/saved_works_list.h"
#include "game/ui/windows/action_sheet_popup.h"
#include "game/winscreen/filter_manager.h"

namespace dotloom {

DOTLOOM_COMPONENT(PhotosViewElement)

namespace {

std::shared_ptr<SavedWorksList> Works() { return MainManager::CurrentSavedWorks(); }

void Show(const Handle<Node>& node, bool shown) {
  if (node) node->SetActive(shown);
}

}  // namespace

void PhotosViewElement::Describe(Fields& fields) {
  ViewableImageRenderer::Describe(fields);
  fields("image", m_image)("filterImage", m_filterImage)("savedWorkImage", m_savedWorkImage)("title", m_title)(
      "completedMark", m_completedMark)("plus", m_plus)("adIcon", m_adIcon)("premiumIcon", m_premiumIcon);
}

// Null when there is no entry or it is another kind of IViewableImage, so callers must test it.
std::shared_ptr<PhotoInfo> PhotosViewElement::Photo() const {
  return std::dynamic_pointer_cast<PhotoInfo>(m_viewableInfo);
}
// The create cell is a PhotoInfo with an empty Id; a cell without a photo is not one.
bool PhotosViewElement::IsCreateCell() const {
  const std::shared_ptr<PhotoInfo> photo = Photo();
  return photo && photo->Id.empty();
}
// The create cell never gets a texture, so its visible plus counts as loaded content.
bool PhotosViewElement::Loaded() const { return GetTexture() != nullptr || (m_plus && m_plus->IsActiveSelf()); }
std::shared_ptr<Texture> PhotosViewElement::GetTexture() const { return m_image ? m_image->GetTexture() : nullptr; }
bool PhotosViewElement::IsCompletedShown() const { return m_completedMark && m_completedMark->IsActiveSelf(); }

// Runs once a cell, not once an entry: the materials outlive a rebinding, so Init has to clear the
// old preview out of them.
void PhotosViewElement::InitMaterials() {
  if (_materialsInited) return;
  _baseMaterial = Material::Create(std::string(ActionSheetPopup::kPreviewShader));
  _filterMaterial = Material::Create();
  _savedWorkMaterial = Material::Create();
  if (m_image) m_image->SetMaterial(_baseMaterial);
  if (m_filterImage) m_filterImage->SetMaterial(_filterMaterial);
  if (m_savedWorkImage) m_savedWorkImage->SetMaterial(_savedWorkMaterial);
  _materialsInited = true;
}

// Leaves the cell blank until LoadContentInternal runs. InitMaterials must come before the first
// use of _baseMaterial, which is null in a new cell.
void PhotosViewElement::Init(std::shared_ptr<IViewableImage> entry) {
  ViewableImageRenderer::Init(std::move(entry));
  SetupTransforms();
  const std::shared_ptr<PhotoInfo> photo = Photo();
  if (m_title) m_title->SetText(photo ? photo->Id : std::string());
  if (MySystemInfo::IsTablet() && m_completedMark) m_completedMark->SetLocalScale(Vec3(kTabletMarkScale));
  if (m_image) m_image->SetTexture(nullptr);
  // With both flags down the next load asks for the new photo; a late answer for a different one
  // is turned away by its id in OnPhoto.
  m_loadIcon = m_loadedIcon = false;
  m_saveId.reset();
  InitMaterials();
  _baseMaterial->SetTexture(ActionSheetPopup::ResTexId, nullptr);
  Show(m_plus, false);
  Show(m_completedMark, false);
  if (m_savedWorkImage) m_savedWorkImage->SetEnabled(false);
}

std::shared_ptr<ISavedWorkData> PhotosViewElement::LoadWork() const {
  const std::shared_ptr<SavedWorksList> works = Works();
  return works && m_saveId ? works->LoadById(*m_saveId) : nullptr;
}

void PhotosViewElement::LoadContentInternal() {
  // A standard exception is logged and goes no further, so one bad photo does not stop the caller
  // from filling other cells.
  try {
    GlitterFacade::DisableGlitter(_savedWorkMaterial);
    const std::shared_ptr<PhotoInfo> photo = Photo();
    if (!photo) return;
    if (IsCreateCell()) {
      if (m_filterImage) m_filterImage->SetEnabled(false);
      Show(m_plus, true);
      Show(m_adIcon, false);
      Show(m_premiumIcon, false);
      if (m_imageWaiter) m_imageWaiter->SetActive(false);
      return;
    }
    Show(m_plus, false);
    if (m_loadedIcon) {
      if (m_image) m_image->SetEnabled(true);
      return;
    }
    if (m_loadIcon) return;
    // Raised before the call: if the answer came inside it, raising the flag afterwards would
    // leave it up and block later loads.
    m_loadIcon = true;
    if (m_imageWaiter) m_imageWaiter->SetActive(true);
    // The answer may come after the cell is destroyed or rebound, so the callback holds a handle
    // to test and its own copy of the id.
    DataManager::Instance().GetPhotoAsset(
        photo->Id, [self = Handle<PhotosViewElement>(this), id = photo->Id](bool success, std::optional<std::string>,
                                                                            std::shared_ptr<Texture> texture) {
          if (self) self->OnPhoto(id, success, std::move(texture));
        });
  } catch (const std::exception& error) {
    Log::Error(std::string("A photo cell did not load: ") + error.what());
  }
}

void PhotosViewElement::OnPhoto(const std::string& requestedId, bool success, std::shared_ptr<Texture> texture) {
  const std::shared_ptr<PhotoInfo> photo = Photo();
  if (!photo || photo->Id != requestedId) return;  // Bound to another photo meanwhile.
  // Lowered only after the id check, since a stale answer must not end the wait of the request now
  // under way.
  m_loadIcon = false;
  // After a failure m_loadedIcon stays false, so the next LoadContentInternal asks again.
  if (!success || !texture || !m_image) return CheckIsVisible();
  m_loadedIcon = true;
  m_image->SetTexture(texture);
  m_image->SetEnabled(true);
  const float w = static_cast<float>(texture->Width()), h = static_cast<float>(texture->Height());
  // The longer side keeps scale 1 and the other shrinks to hold the proportions: 512 by 256 gives
  // (1, 0.5), 256 by 512 gives (0.5, 1), and a square stays (1, 1).
  m_image->GetNode()->SetLocalScale(w > h ? Vec3(1, h / w, 1) : Vec3(w / h, 1, 1));
  if (m_imageWaiter) m_imageWaiter->SetActive(false);
  const std::shared_ptr<SavedWorksList> works = Works();
  m_saveId = works ? works->LastSaveOfImageIdWithCompleted(photo->Id) : std::nullopt;
  const std::shared_ptr<ISavedWorkData> work = LoadWork();
  if (work) {
    ShowWork(work);
  } else {
    constexpr Rect kWhole{0, 0, 1, 1};
    m_image->SetUvRect(kWhole);
    if (m_filterImage) {
      m_filterImage->SetEnabled(false);
      m_filterImage->SetUvRect(kWhole);
    }
  }
  CheckIsVisible();
}

void PhotosViewElement::ShowWork(const std::shared_ptr<ISavedWorkData>& work) {
  std::shared_ptr<Texture> preview = work->Preview.empty() ? nullptr : Texture::Decode(work->Preview);
  // Point sampling keeps the preview's pixels hard-edged when stretched over the photo, where
  // blending would smear neighbouring colours.
  if (preview) preview->SetFilter(TextureFilter::Point);
  // The photo is drawn grey under the cells the player has coloured.
  _baseMaterial->SetTexture(ActionSheetPopup::ResTexId, preview);
  _baseMaterial->SetFloat(ActionSheetPopup::ShowResultId, 0);
  // GetImagePreviewData reads the preview back from this image, so it is set although Init left
  // the image disabled.
  if (m_savedWorkImage) m_savedWorkImage->SetTexture(preview);
  Show(m_completedMark, work->Completed);
  const std::shared_ptr<Texture> filter = GetCurrentFilteredTexture();
  if (m_filterImage) {
    m_filterImage->SetEnabled(filter && preview);
    if (filter && preview) {
      m_filterImage->SetTexture(filter);
      m_filterImage->SetUvRect(FilterUvOverPreview(*preview));
      // Copies the scale that OnPhoto has just given the photo, so ShowWork must run after it or
      // the filter would not cover the same area.
      m_filterImage->GetNode()->SetLocalScale(m_image->GetNode()->LocalScale());
    }
  }
  SetupGlitter(*work);
}

void PhotosViewElement::SetupGlitter(const ISavedWorkData&) {
  if (AppData::HideSparkles.Get()) return;
  // A photo's work carries no glitter mask: both keywords stay off and no mask is bound.
  GlitterFacade::DisableGlitter(_savedWorkMaterial);
}

// Null without a save, a stored work or a filter manager. It goes by m_saveId, which OnPhoto
// therefore sets before calling ShowWork.
std::shared_ptr<Texture> PhotosViewElement::GetCurrentFilteredTexture() const {
  const std::shared_ptr<ISavedWorkData> work = LoadWork();
  const Handle<FilterManager> filters = FilterManager::Instance();
  return work && filters ? filters->GetFilter(work->FilterId) : nullptr;
}

// Takes the photo, preview and mark from what the cell shows now, so a cell still loading gives
// null textures and no finished mark.
ImagePreviewData PhotosViewElement::GetImagePreviewData() const {
  ImagePreviewData data;
  data.Texture = GetTexture();
  data.ResTexture = m_savedWorkImage ? m_savedWorkImage->GetTexture() : nullptr;
  data.IsCompleted = IsCompletedShown();
  data.FilterTexture = GetCurrentFilteredTexture();
  GlitterPreviewData glitter;
  GlitterFacade::FetchGlitterDataForActionSheetPreview(_savedWorkMaterial, glitter);
  data.IsGlitterEnabled = glitter.IsGlitterEnabled;
  data.GlitterMask = glitter.GlitterMask;
  return data;
}

void PhotosViewElement::ShowWaiter() {
  // Stopping the earlier routine first keeps a single delay running; an inactive cell starts none.
  m_waiter.Stop();
  if (IsActiveAndEnabled()) m_waiter = StartRoutine(ShowWaiterDelay());
}

void PhotosViewElement::BecomeVisible() {
  const std::shared_ptr<PhotoInfo> photo = Photo();
  // The create cell has no id to record a view under.
  if (!photo || photo->Id.empty()) return;
  if (ViewInfoManager* views = DataManager::Instance().GetViewInfoManager()) views->AddView(photo->Id);
}

void PhotosViewElement::ForceUpdateIfThis(const std::string& saveId, const std::string& id) {
  const std::shared_ptr<PhotoInfo> photo = Photo();
  if (!photo) return;
  // Either id is enough. An empty photo id is ignored, as it would otherwise match the create
  // cell.
  if (!(m_saveId && *m_saveId == saveId) && !(!id.empty() && id == photo->Id)) return;
  // Rebinding the same entry drops m_saveId and both flags, so the load that follows looks up the
  // latest save afresh.
  Init(m_viewableInfo);
  if (IsActiveAndEnabled()) {
    LoadContentInternal();
  } else {
    // An inactive cell is already blank here; OnEnable does the load when it is next shown.
    m_needReload = true;
  }
}

void PhotosViewElement::OnEnable() {
  ViewableImageRenderer::OnEnable();
  // Read and cleared in one step, so one update causes one reload however often the cell is
  // enabled later.
  if (std::exchange(m_needReload, false)) {
    LoadContentInternal();
    CheckIsVisible();
  }
}

void PhotosViewElement::OnDestroy() {
  if (m_image) m_image->SetTexture(nullptr);
  if (m_savedWorkImage) m_savedWorkImage->SetTexture(nullptr);
  _baseMaterial = _filterMaterial = _savedWorkMaterial = nullptr;
}

}  // namespace dotloom
