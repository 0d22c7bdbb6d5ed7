/*
 * Drives one reusable cell of a picture list: the thumbnail, the player's saved progress over it,
 * and the marks for locks, completion, coins, books and mystery covers. Init resets the cell for a
 * picture, LoadContentInternal requests its assets, and the answers come back through OnTexture,
 * OnModel, OnGifFrames and OnSavedWork. The cell may show another picture by then, so these
 * handlers compare ids before they change what is drawn. The flags m_isLoading, m_loadedIcon,
 * m_previewLoaded and m_modelLoaded decide whether a load may start and when the thumbnail counts
 * as done. The coin badges read the completed mark, so that mark must be set first.
 */
#include "game/menu/lists/library_sub_page_view_element.h"

#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/ui/text.h"
#include "game/catalogue/data_manager.h"
#include "game/catalogue/records/image_kinds.h"
#include "game/catalogue/view_info_manager.h"
#include "game/coloring/glitter/glitter_facade.h"
#include "game/coloring/glitter/glitter_ui.h"
#include "game/core/app_data/app_data.h"
#include "game/core/main_manager.h"
#include "game/debug/debug_controller.h"
#include "game/economy/coins_manager.h"
#include "game/menu/lists/cell_marks.h"
#include "game/menu/main_menu.h"
#include "game/saves/saved_work_data.h"
#include "game/saves/saved_work_info.h"
#include "game/saves/saved_works_list.h"
#include "game/sdk/ab_switches.h"
#include "game/ui/coroutine_controller.h"
#include "game/ui/localization/localization_manager.h"
#include "game/ui/windows/action_sheet_popup.h"
#include "game/winscreen/filter_manager.h"

namespace dotloom {

DOTLOOM_COMPONENT(LibrarySubPageViewElement)

namespace {

// Added to a picture's id to name the load of its 3D model, which StopOtherLoad has to stop
// separately from the flat image.
constexpr char k3dSuffix[] = "_3d";
const Rect kWholeTexture{0, 0, 1, 1};

// Asks for the list on each call instead of keeping it, and may return null, so callers test the
// result before using it.
std::shared_ptr<SavedWorksList> Works() { return MainManager::CurrentSavedWorks(); }

void Show(const Handle<Node>& node, bool shown) {
  if (node) node->SetActive(shown);
}

}  // namespace

void LibrarySubPageViewElement::Describe(Fields& fields) {
  ViewableImageRenderer::Describe(fields);
  fields("image", m_image)("savedWorkImage", m_savedWorkImage)("filterImage", m_filterImage)("locked", m_locked)(
      "title", m_title)("completedMark", m_completedMark)("mark3d", m_3dMark)("bookBadge", m_bookBadge)(
      "bookBackground", m_bookBackground)("coins", coins)("coinsPriceBadge", coinsPriceBadge);
}

// Reports the lock mark, not the purchase. While PriceShown() is true, ReinitLocks marks a locked
// picture by its tint and does not switch this mark on.
bool LibrarySubPageViewElement::Locked() const { return m_locked && m_locked->IsLocked; }

std::shared_ptr<Texture> LibrarySubPageViewElement::GetTexture() const {
  return m_image ? m_image->GetTexture() : nullptr;
}

// Each cell draws with its own copies, so that one cell's preview never shows in another.
void LibrarySubPageViewElement::InitMaterials() {
  // Both OnCreate and Init call this, and whichever runs first does the work. Without the guard
  // every Init would clone the clone and leave the materials bound by the previous load behind.
  if (std::exchange(_materialsInited, true)) return;
  if (m_image && m_image->GetMaterial()) {
    _baseMaterial = m_image->GetMaterial()->Clone();
    m_image->SetMaterial(_baseMaterial);
  }
  if (m_savedWorkImage && m_savedWorkImage->GetMaterial()) {
    _savedWorkMaterial = m_savedWorkImage->GetMaterial()->Clone();
    m_savedWorkImage->SetMaterial(_savedWorkMaterial);
  }
}

void LibrarySubPageViewElement::DestroyMaterials() {
  _baseMaterial.reset();
  _savedWorkMaterial.reset();
  // Lets a later InitMaterials make new copies; with the flag still set it would return at once
  // and both materials would stay null.
  _materialsInited = false;
}

void LibrarySubPageViewElement::OnCreate() {
  InitMaterials();
  // The three subscriptions are keyed by this cell and outlive any single picture. OnDestroy has
  // to remove each one, or the event would call into a destroyed cell.
  DebugController::Instance()->OnEnableDebugTexts.Add(this, &LibrarySubPageViewElement::OnEnableDebugTextsHandler);
  AppData::UnlockedImagesChanged().Add(this, [this] { ReinitLocks(); });
  CoinsManager::Instance().ChangeState.Add(this, [this] { SetCoins(); });
}

void LibrarySubPageViewElement::OnDestroy() {
  // Must come before DestroyMaterials: ClearTextures unbinds the glitter from the two materials
  // and skips any that are already null.
  ClearTextures();
  DestroyMaterials();
  DebugController::Instance()->OnEnableDebugTexts.RemoveAll(this);
  AppData::UnlockedImagesChanged().RemoveAll(this);
  CoinsManager::Instance().ChangeState.RemoveAll(this);
}

void LibrarySubPageViewElement::OnDisable() { Visible = false; }

// The cell's top is 0 at the viewport's top edge and negative below it; both edges must lie strictly inside.
bool LibrarySubPageViewElement::TakeImpression() {
  // m_counted limits this to one impression for each Init, and an unloaded cell is not counted
  // yet, so a later call can still succeed.
  if (m_counted || !Loaded() || !m_transform || !m_transformParent || !m_container) return false;
  // The cell's own offset plus its parent's gives the place in the viewport. With height 200 and
  // viewport 800, a top of -100 puts the bottom at -300 and counts; a top of -650 puts it at -850
  // and does not; a top of exactly 0 does not either.
  const float top = m_transform->AnchoredPosition().y + m_transformParent->AnchoredPosition().y;
  const float height = m_transform->Size().y;
  const float viewport = m_container->Size().y;
  if (!(top < 0 && top - height > -viewport)) return false;
  m_counted = true;
  return true;
}

void LibrarySubPageViewElement::OnEnableDebugTextsHandler(bool on) {
  if (m_title) m_title->GetNode()->SetActive(on);
}

void LibrarySubPageViewElement::OnEnable() {
  ViewableImageRenderer::OnEnable();
  CheckIsVisible();
  // Catches up on what changed while the cell was inactive: either its remembered save is no
  // longer the latest one, or ForceUpdateIfThis left a reload pending.
  if ((m_viewableInfo && m_saveId) || m_needReload) {
    if (GetSaveId() != m_saveId || m_needReload) {
      // The player started, restarted or deleted a work meanwhile.
      const bool had = m_image && m_image->GetTexture();
      // Read before Init, which clears the texture. A cell that had shown nothing is only reset
      // here, and its load is left to the usual row update.
      const bool reload = had || m_needReload;
      Init(m_viewableInfo);
      if (reload) LoadContentInternal();
    }
  }
  m_needReload = false;
}

void LibrarySubPageViewElement::Init(std::shared_ptr<ImageInfo> picture) {
  isCanViewCoins = false;
  Show(coins, false);
  // Ends the routines started on this cell. A saved-work read running on the shared host goes on,
  // which is why OnSavedWork checks the picture's id.
  StopAllRoutines();
  ViewableImageRenderer::Init(std::move(picture));
  InitMaterials();
  ClearTextures();
  if (MySystemInfo::IsTablet()) {
    for (const Handle<Node>& mark : {m_completedMark, m_3dMark}) {
      // The scale is set outright rather than multiplied, so repeated calls to Init do not make
      // the marks grow.
      if (mark) mark->SetLocalScale(Vec3(kTabletMarkScale));
    }
  }
  ShowDebugInfo();
  if (m_image) m_image->SetTexture(nullptr);
  // Clearing m_isLoading lets the new picture load even if the old request is still open.
  // _lastLoadingIdImage is kept on purpose, since StopOtherLoad needs it to stop that request.
  m_isLoading = m_loadedIcon = m_counted = m_previewLoaded = m_modelLoaded = false;
  m_delayedWaiter.Stop();

  if (m_image) m_image->SetEnabled(true);
  if (m_imageWaiter) m_imageWaiter->SetActive(false);
  if (_mysteryView) _mysteryView->Hide();
  if (m_locked) m_locked->Activate(false);
  ResetCoins();
  Show(m_completedMark, false);
  Show(m_3dMark, m_viewableInfo && m_viewableInfo->Is3D);
  if (m_filterImage) m_filterImage->SetEnabled(false);
  if (m_savedWorkImage) m_savedWorkImage->SetEnabled(false);
  // False asks for the layout alone; the book's name and counter follow once its picture has
  // arrived.
  if (m_viewableInfo) SetupBookIcons(m_viewableInfo, false);
  CheckBadge();
  SetupTransforms();
}

void LibrarySubPageViewElement::StopOtherLoad() {
  // A reload of the same picture keeps its running request; only a change of picture stops the old
  // one. Moving from "a1" to "b2" stops "a1" and "a1_3d".
  if (_lastLoadingIdImage.empty() || (m_viewableInfo && _lastLoadingIdImage == m_viewableInfo->Id)) return;
  DataManager::Instance().StopLoading(_lastLoadingIdImage);
  DataManager::Instance().StopLoading(_lastLoadingIdImage + k3dSuffix);
  m_isLoading = false;
}

void LibrarySubPageViewElement::LoadContentInternal() {
  // A loaded cell is left as it is. To force a new load, clear m_loadedIcon first, as Init and
  // ReloadContent do.
  if (m_loadedIcon || !m_viewableInfo) {
    if (m_image) m_image->SetEnabled(true);
    return;
  }
  // Goes before the m_isLoading test because it clears that flag when the open request belongs to
  // another picture; the other way round, the old request would block the new one.
  StopOtherLoad();
  if (m_isLoading) return;

  _lastLoadingIdImage = m_viewableInfo->Id;
  const std::shared_ptr<SavedWorksList> works = Works();
  m_isLoading = true;
  if (m_imageWaiter) m_imageWaiter->SetActive(true);
  // Init has hidden the lock and, with prices shown, turned the picture white, so the locked look
  // must be worked out again for this picture.
  ReinitLocks();
  m_saveId = GetSaveId();
  ClearTextures();
  // Kept for IsMysteryCovered, which OnTexture calls later. It is null when the picture has no
  // saved work, and then a mystery picture stays covered.
  _currentSavedWorkInfo = works && m_saveId ? works->GetSwi(m_viewableInfo->Id, *m_saveId) : nullptr;
  GlitterFacade::DisableGlitter(_baseMaterial, _savedWorkMaterial);

  if (m_viewableInfo->Is3D && m_saveId) {
    // A started 3D picture shows only its saved preview.
    if (m_image) m_image->SetEnabled(true);
    StartSavedWorkRoutine();
    // No image request was made, so no OnTexture will come to clear the flag. OnSavedWork sets
    // m_loadedIcon when the preview is in place.
    m_isLoading = false;
    return;
  }
  if (AbAnimatedImages::Instance().IsOn() && m_viewableInfo->IsAnimated && _animatedBadge) {
    _animatedBadge->SetActive(true);
  }
  // Each callback carries the id it was asked for and a handle to the cell. The handle covers a
  // cell destroyed before the answer, the id one that has moved on to another picture.
  const std::string requested = m_viewableInfo->Id;
  DataManager::Instance().GetImageAsset(
      m_viewableInfo,
      [self = Handle<LibrarySubPageViewElement>(this), requested](bool success, std::optional<std::string>,
                                                                  std::shared_ptr<Texture> texture) {
        if (self) self->OnTexture(success, requested, std::move(texture));
      },
      DataManager::kPictureTimeLimit);
  // A model's thumbnail is whole only with its model, which is then ready in the cache for the picture's opening.
  if (m_viewableInfo->Is3D) {
    DataManager::Instance().GetImageAsset3D(m_viewableInfo, [self = Handle<LibrarySubPageViewElement>(this), requested](
                                                                bool success, std::shared_ptr<CustomVox>) {
      if (self) self->OnModel(success, requested);
    });
  }
}

void LibrarySubPageViewElement::OnModel(bool success, const std::string& id) {
  if (!m_viewableInfo || m_viewableInfo->Id != id) return;
  if (success) {
    // The thumbnail and the model can arrive in either order. If the thumbnail came first,
    // SetPreviewLoaded stopped halfway and is finished here; if the model came first, only the
    // flag is set and the thumbnail finishes the job.
    m_modelLoaded = true;
    if (m_previewLoaded) SetPreviewLoaded();
  }
  CheckIsVisible();
}

void LibrarySubPageViewElement::OnTexture(bool success, std::optional<std::string> id,
                                          std::shared_ptr<Texture> texture) {
  // A late answer for an earlier picture must leave before m_isLoading is cleared, because the
  // flag now belongs to the current picture's request.
  if (!m_viewableInfo || !id || *id != m_viewableInfo->Id) return;
  // Every answer to the current request ends it, a failure too, so that the next row update or reload retries.
  m_isLoading = false;
  if (!success || !texture) return;
  try {
    // Read before the texture is moved into the image, after which the local pointer is empty.
    const int height = texture->Height();
    if (m_image) m_image->SetTexture(std::move(texture));
    if (_mysteryView && IsMysteryCovered()) _mysteryView->Init(height);
    if (WantsAnimation()) {
      DataManager::Instance().GetGifImageWithId(m_viewableInfo->Id,
                                                [self = Handle<LibrarySubPageViewElement>(this), requested = *id](
                                                    bool ok, std::vector<AnimationFrame> frames) {
                                                  if (self) self->OnGifFrames(ok, requested, std::move(frames));
                                                });
      // OnGifFrames takes over the remaining steps: the loaded state, the badges, the coins and
      // the saved work. The still texture set above stays as the base picture until the frames
      // arrive.
      return;
    }
    if (m_saveId) {
      StartSavedWorkRoutine();
    } else {
      // The cell is reused, so the part of the texture shown for an earlier picture has to be
      // widened to the whole again.
      if (m_image) m_image->SetUvRect(kWholeTexture);
      if (m_filterImage) m_filterImage->SetUvRect(kWholeTexture);
    }
    // The thumbnail counts as loaded once the glitter has been set up on its preview, which keeps the mask it hands
    // over.
    GlitterFacade::SetupGlitterOnPreview(
        *m_viewableInfo, _baseMaterial, _savedWorkMaterial,
        [self = Handle<LibrarySubPageViewElement>(this)](std::shared_ptr<Texture> mask) {
          if (!self) return;
          self->SetPreviewLoaded();
          self->m_glitterMaskTexture = std::move(mask);
        });
    // SetupBookIcons may switch the completed mark, which SetCoins reads below to hide its badge,
    // so the order matters.
    SetupBookIcons(m_viewableInfo, true);
    CheckBadge();
    CheckIsVisible();
    if (const std::shared_ptr<Texture> shown = GetTexture()) SetCoins(m_viewableInfo, shown->Height());
  } catch (...) {
    Log::Exception(std::current_exception(), "a picture cell's texture");
  }
}

// Type 1 animates a finished picture; type 2 also one not yet started.
bool LibrarySubPageViewElement::WantsAnimation() const {
  if (!m_viewableInfo || !m_viewableInfo->IsAnimated) return false;
  const std::shared_ptr<SavedWorksList> works = Works();
  const std::shared_ptr<SavedWorkInfo> row = works && m_saveId ? works->GetSwi(m_viewableInfo->Id, *m_saveId) : nullptr;
  const bool completed = row && row->Completed;
  switch (AbAnimatedImages::Instance().Type()) {
    // For a picture that is started but unfinished, m_saveId is set and completed is false, so
    // both types answer false and the still picture is shown with its progress.
    case AbAnimatedImages::AnimatedImageType::after: return completed;
    case AbAnimatedImages::AnimatedImageType::beforeAfter: return !m_saveId || completed;
    default: return false;
  }
}

void LibrarySubPageViewElement::OnGifFrames(bool success, const std::string& id, std::vector<AnimationFrame> frames) {
  m_isLoading = false;
  if (!m_viewableInfo || m_viewableInfo->Id != id || !_animatedRawImage) return;
  if (!success || frames.empty()) {
    // The still picture stays, and the next row update or reload tries the animation again.
    _animatedViewElement.reset();
    // The loaded state is not set on this path, so m_loadedIcon stays false and
    // LoadContentInternal can ask again.
    RemoveAnimatedImage();
    return;
  }
  // An existing element is reused and only given new frames; the material is chosen when it is
  // created. A finished work gets none, any other picture gets the cell's own base material.
  if (!_animatedViewElement) {
    const std::shared_ptr<SavedWorksList> works = Works();
    const std::shared_ptr<SavedWorkInfo> row =
        works && m_saveId ? works->GetSwi(m_viewableInfo->Id, *m_saveId) : nullptr;
    _animatedViewElement =
        std::make_unique<AnimatedViewElement>(_animatedRawImage, row && row->Completed ? nullptr : _baseMaterial);
  }
  _animatedViewElement->Reinit(std::make_shared<const std::vector<AnimationFrame>>(std::move(frames)));
  // Sets m_loadedIcon and hides the waiter. The saved-work routine started below shows the waiter
  // again until the work has been read.
  SetPreviewLoaded();
  SetupBookIcons(m_viewableInfo, true);
  CheckBadge();
  CheckIsVisible();
  if (const std::shared_ptr<Texture> shown = GetTexture()) SetCoins(m_viewableInfo, shown->Height());
  if (m_saveId) {
    StartSavedWorkRoutine();
  } else {
    if (m_image) m_image->SetUvRect(kWholeTexture);
    if (m_filterImage) m_filterImage->SetUvRect(kWholeTexture);
  }
}

void LibrarySubPageViewElement::SetPreviewLoaded() {
  // Recorded before the 3D test so that OnModel can see the thumbnail was ready and call this
  // again. For a 3D picture the waiter therefore stays up until both parts are in.
  m_previewLoaded = true;
  if (m_viewableInfo && m_viewableInfo->Is3D && !m_modelLoaded) return;
  if (m_filterImage) m_filterImage->SetEnabled(false);
  m_loadedIcon = true;
  if (m_imageWaiter) m_imageWaiter->SetActive(false);
  if (m_image) m_image->SetEnabled(true);
}

Task<> LibrarySubPageViewElement::SavedWorkRoutine() {
  if (IsActiveAndEnabled()) co_await NextFrame();
  // Tested after the wait, because a frame may have passed and the cell may have been given
  // another picture or lost its save.
  if (!m_viewableInfo || !m_saveId) co_return;
  if (m_imageWaiter) m_imageWaiter->SetActive(true);
  Show(m_completedMark, false);
  Show(m_3dMark, false);
  const std::shared_ptr<SavedWorksList> works = Works();
  if (!works) co_return;
  works->LoadById(*m_saveId, [self = Handle<LibrarySubPageViewElement>(this)](std::shared_ptr<ISavedWorkData> work) {
    if (self) self->OnSavedWork(std::move(work));
  });
}

void LibrarySubPageViewElement::OnSavedWork(std::shared_ptr<ISavedWorkData> work) {
  if (!m_viewableInfo) return;
  // The work names the picture it belongs to. If the cell was showing A when the read began and
  // shows B now, A's preview must not be laid over B.
  if (!work || !work->ImageInfo() || work->ImageInfo()->Id != m_viewableInfo->Id) {
    // The cell was recycled meanwhile, or the work is gone: the picture shows on its own.
    if (m_imageWaiter) m_imageWaiter->SetActive(false);
    Show(m_3dMark, m_viewableInfo->Is3D);
    if (m_filterImage) m_filterImage->SetEnabled(false);
    if (m_image) m_image->SetUvRect(kWholeTexture);
    if (m_filterImage) m_filterImage->SetUvRect(kWholeTexture);
    return;
  }
  std::shared_ptr<Texture> preview = work->Preview.empty() ? nullptr : Texture::Decode(work->Preview);
  // Point sampling keeps the squares of a flat picture sharp when it is scaled; a 3D preview is a
  // rendered view and is smoothed instead.
  if (preview) preview->SetFilter(work->Is3D() ? TextureFilter::Bilinear : TextureFilter::Point);
  if (m_savedWorkImage) {
    m_savedWorkImage->SetTexture(preview);
    // A work without a preview, or one that fails to decode, turns the layer off, so only the
    // picture below is seen.
    m_savedWorkImage->SetEnabled(preview != nullptr);
  }
  if (m_imageWaiter) m_imageWaiter->SetActive(false);
  Show(m_3dMark, work->Is3D());
  // Set before SetCoins, which looks at this mark and hides the badge when it is on.
  Show(m_completedMark, work->Completed);
  if (coins && isCanViewCoins) {
    // The reward follows the work's own size; a finished picture earns nothing more.
    if (preview) SetCoins(m_viewableInfo, preview->Height());
    Show(coins, isCanViewCoins && !work->Completed);
  }
  const Handle<FilterManager> filters = FilterManager::Instance();
  const std::shared_ptr<Texture> filter = filters ? filters->GetFilter(work->FilterId) : nullptr;
  // A filter is drawn only over a preview, because its tiling is worked out from the preview's
  // texture.
  if (m_filterImage && filter && preview) {
    m_filterImage->SetTexture(filter);
    m_filterImage->SetUvRect(FilterUvInListCell(*preview));
    m_filterImage->SetEnabled(true);
  } else if (m_filterImage) {
    m_filterImage->SetEnabled(false);
  }
  // Set only when the work matched the cell's picture; from here LoadContentInternal returns early
  // until a reset.
  m_loadedIcon = true;
}

// On the persistent host, so that a cell scrolled out of the page still finishes reading its work.
void LibrarySubPageViewElement::StartSavedWorkRoutine() {
  if (const Handle<RoutineController> host = RoutineController::Instance()) {
    Routine::Start(host, SavedWorkRoutine());
  } else {
    // Without the host the routine belongs to this cell, and the StopAllRoutines call in Init can
    // end it.
    StartRoutine(SavedWorkRoutine());
  }
}

void LibrarySubPageViewElement::ShowWaiter() {
  // Stops the earlier delay first, so that repeated calls restart one wait instead of stacking
  // several.
  m_delayedWaiter.Stop();
  if (IsActiveAndEnabled()) m_delayedWaiter = StartRoutine(DelayedWaiter());
}

Task<> LibrarySubPageViewElement::DelayedWaiter() { return ShowWaiterDelay(); }

void LibrarySubPageViewElement::ReloadContent() {
  // All three must go together: a leftover m_previewLoaded or m_modelLoaded would let a 3D picture
  // count as loaded with only one new part. A request still open for the same picture is not
  // doubled, since m_isLoading is kept.
  m_loadedIcon = m_previewLoaded = m_modelLoaded = false;
  LoadContentInternal();
}

void LibrarySubPageViewElement::ForceUpdateIfThis(const std::string& saveId, const std::string&) {
  // A cell without a save holds no value here, which differs from every string, so it is never
  // updated by this call.
  if (m_saveId != saveId) return;
  Init(m_viewableInfo);
  if (IsActiveAndEnabled()) {
    LoadContentInternal();
  } else {
    // OnEnable reads this flag, runs Init again and loads the content when the cell is next shown.
    m_needReload = true;
  }
}

void LibrarySubPageViewElement::UpdateLocks(const std::shared_ptr<ImageInfo>& picture) {
  if (m_viewableInfo && picture && m_viewableInfo->Id == picture->Id && m_locked) m_locked->Activate(false);
  ResetCoins();
}

std::optional<std::string> LibrarySubPageViewElement::GetSaveId() const {
  const std::shared_ptr<SavedWorksList> works = Works();
  // No value means the picture has not been started, or there is no list of works or no picture to
  // ask about.
  return works && m_viewableInfo ? works->LastSaveOfImageId(m_viewableInfo->Id) : std::nullopt;
}

bool LibrarySubPageViewElement::IsBook() const { return m_viewableInfo && MainMenu::IsViewAsBook(*m_viewableInfo); }

void LibrarySubPageViewElement::ReinitLocks() {
  if (!m_viewableInfo || !m_locked) return;
  if (IsBook()) return ReinitLocksBook();
  const bool locked = m_viewableInfo->CustomAccessStatus() == AccessStatus::Premium &&
                      !AppData::UnlockedImages.Get().contains(m_viewableInfo->Id);
  // Two ways to show the same state: the lock mark normally, or a tint on the picture when the
  // price badge is in use. ResetCoins takes the tint off again.
  if (!AbCoins2::Instance().PriceShown()) {
    m_locked->Activate(locked);
  } else if (m_image) {
    m_image->SetColor(locked ? AbCoins2::LockedImageColor : Color::White());
  }
}

// A premium book stays locked until it is bought or any of its pictures has been started.
void LibrarySubPageViewElement::ReinitLocksBook() {
  auto* book = dynamic_cast<BookImageInfo*>(m_viewableInfo.get());
  if (!book) return;
  const std::optional<ImageList<BookImageInfo>> pictures = DataManager::Instance().GetBook(book->BookId);
  if (!pictures) return;
  const std::shared_ptr<SavedWorksList> works = Works();
  // One started picture opens the whole book: with twelve pictures and a save for the fifth alone,
  // started is true and the cover is shown unlocked.
  const bool started = works && std::ranges::any_of(*pictures, [&](const std::shared_ptr<BookImageInfo>& picture) {
                         return picture && works->SaveOfImageIdExists(picture->Id);
                       });
  const bool locked = book->GetBookAccessStatus() == AccessStatus::Premium &&
                      !AppData::UnlockedBooks.Get().contains(std::to_string(book->BookId)) && !started;
  if (AbCoins2::Instance().PriceShown()) {
    if (m_image) m_image->SetColor(locked ? AbCoins2::LockedImageColor : Color::White());
  } else if (m_locked) {
    m_locked->Activate(locked);
  }
}

void LibrarySubPageViewElement::SetupBookIcons(const std::shared_ptr<ImageInfo>& picture, bool afterload) {
  if (!picture || !m_bookBadge) return;
  // A book's lock stands above its name and counter, which take the cell's bottom edge.
  if (m_locked)
    m_locked->GetNode()->SetAnchoredPosition(MainMenu::IsViewAsBook(*picture) ? kBookLockPlace : kLockPlace);
  // A reused cell may have been a book before, so the plain layout is restored in full: badge and
  // cover hidden, picture stretched to the whole cell.
  if (!MainMenu::IsViewAsBook(*picture)) {
    if (m_imageWaiter) m_imageWaiter->ShowBackground(true);
    // With prices shown the colour may carry the locked tint from ReinitLocks. This method runs
    // again after loading, and turning the picture white then would wipe the tint out.
    if (m_image && !AbCoins2::Instance().PriceShown()) m_image->SetColor(Color::White());
    m_bookBadge->GetNode()->SetActive(false);
    Show(m_bookBackground, false);
    PlacePicture({0, 0}, {1, 1});
    return;
  }
  // The picture sits inside the book's cover, which shows at its left edge and over its top.
  constexpr Vec2 kCoverMin{0.03317725f, 0};
  constexpr Vec2 kCoverMax{1, 0.9663545f};
  m_bookBadge->GetNode()->SetActive(false);
  if (m_filterImage) m_filterImage->SetEnabled(false);
  if (m_imageWaiter) m_imageWaiter->ShowBackground(false);
  Show(m_completedMark, false);
  Show(m_bookBackground, true);
  PlacePicture(kCoverMin, kCoverMax);
  if (!afterload) return;
  m_bookBadge->GetNode()->SetActive(true);
  auto* book = dynamic_cast<BookImageInfo*>(picture.get());
  const std::string pack = book ? book->GetPack() : std::string();
  const std::string name = pack.empty() ? std::string() : LocalizationManager::Instance().GetString(pack);
  const std::optional<ImageList<BookImageInfo>> pictures =
      book ? DataManager::Instance().GetBook(book->BookId) : std::nullopt;
  // If the book's pictures are not available, the badge keeps its earlier text and the completed
  // mark stays hidden.
  if (!pictures) return;
  const std::shared_ptr<SavedWorksList> works = Works();
  const int done = works ? works->CompletedImagesInBookCount(*pictures) : 0;
  const int count = static_cast<int>(pictures->size());
  m_bookBadge->SetupText(done, count, name);
  // The mark and the counter exclude each other: 3 of 12 shows the counter, 12 of 12 shows the
  // mark alone.
  Show(m_completedMark, done == count);
  m_bookBadge->SetActiveCounter(done != count);
}

// The progress lies over the grey picture, so the two move together.
void LibrarySubPageViewElement::PlacePicture(Vec2 min, Vec2 max) {
  if (m_image) m_image->GetNode()->SetAnchors(min, max);
  if (m_savedWorkImage) m_savedWorkImage->GetNode()->SetAnchors(min, max);
}

void LibrarySubPageViewElement::ResetCoins() {
  if (!AbCoins2::Instance().PriceShown()) return;
  Show(coinsPriceBadge, false);
  if (m_image) m_image->SetColor(Color::White());
}

void LibrarySubPageViewElement::SetCoins() {
  // Runs whenever the coins manager changes state. The amounts depend on the picture's height, so
  // a cell without a texture is left for OnTexture or OnGifFrames to handle.
  if (m_viewableInfo && GetTexture()) SetCoins(m_viewableInfo, GetTexture()->Height());
}

void LibrarySubPageViewElement::SetCoins(const std::shared_ptr<ImageInfo>& picture, int height) {
  // The second scheme takes precedence: when it is on, the reward badge is not updated even if the
  // first scheme is on too.
  if (AbCoins2::Instance().IsOn()) {
    SetCoins2(picture, height);
  } else if (AbCoins::IsCoins()) {
    SetCoins1(picture, height);
  }
}

bool LibrarySubPageViewElement::IsLockedPicture(ImageInfo& picture) const {
  if (auto* book = dynamic_cast<BookImageInfo*>(&picture)) {
    // For a picture from a book the book's own status and purchase decide, so one bought book
    // unlocks all its pictures here.
    return book->GetBookAccessStatus() == AccessStatus::Premium &&
           !AppData::UnlockedBooks.Get().contains(std::to_string(book->BookId));
  }
  return picture.CustomAccessStatus() == AccessStatus::Premium && !AppData::UnlockedImages.Get().contains(picture.Id);
}

// The price badge of a locked picture.
void LibrarySubPageViewElement::SetCoins2(const std::shared_ptr<ImageInfo>& picture, int height) {
  if (!coinsPriceBadge) return;
  if (m_completedMark && m_completedMark->IsActiveSelf()) return Show(coinsPriceBadge, false);
  CoinsManager& coinsManager = CoinsManager::Instance();
  if (!AbCoins2::Instance().IsOn() || !coinsManager.IsInit()) return;
  // A manager that is set up but not ready hides the badge; its ChangeState event calls SetCoins
  // again, and the price can appear then.
  if (AbCoins2::Instance().PriceShown() && coinsManager.IsReady() && IsLockedPicture(*picture)) {
    SetCoinsPrice(coinsManager.GetWasteOfCoins(*picture, height));
    Show(coinsPriceBadge, true);
  } else {
    Show(coinsPriceBadge, false);
  }
}

// The reward badge: what finishing the picture earns.
void LibrarySubPageViewElement::SetCoins1(const std::shared_ptr<ImageInfo>& picture, int height) {
  if (!coins) return;
  if (m_completedMark && m_completedMark->IsActiveSelf()) return Show(coins, false);
  CoinsManager& coinsManager = CoinsManager::Instance();
  // Kept in a field because OnSavedWork needs the answer later, when it works out the reward again
  // from the preview's height.
  isCanViewCoins = AbCoins::IsCoins() && coinsManager.IsInit() && coinsManager.IsReady();
  const bool asBook = MainMenu::IsViewAsBook(*picture) && !isBookElementOnPopup;
  // A locked picture shows no reward, and neither does a book's cover, which stands for many
  // pictures. With isBookElementOnPopup set, the cell counts as a single picture of the book.
  if (isCanViewCoins && (asBook || IsLockedPicture(*picture))) isCanViewCoins = false;
  if (isCanViewCoins) {
    if (const Handle<Text> label = coins->GetComponentInChildren<Text>(true)) {
      // A reward of 25 reads "+25"; the sign is put in front after LocalizationNumber has handled
      // the digits.
      label->SetText("+" + LocalizationManager::LocalizationNumber(
                               std::to_string(coinsManager.GetRewardOfCoins(*picture, height))));
    }
  }
  Show(coins, isCanViewCoins);
}

// The texture of the work's filter, tiled over its preview; none without a work or a filter.
std::shared_ptr<Texture> LibrarySubPageViewElement::GetCurrentFilteredTexture() const {
  const std::shared_ptr<SavedWorksList> works = Works();
  const Handle<FilterManager> filters = FilterManager::Instance();
  if (!works || !filters || !m_saveId || !m_viewableInfo) return nullptr;
  const std::shared_ptr<SavedWorkInfo> row = works->GetSwi(m_viewableInfo->Id, *m_saveId);
  return row ? filters->GetFilter(row->FilterId) : nullptr;
}

void LibrarySubPageViewElement::SetCoinsPrice(int price) {
  if (!coinsPriceBadge) return;
  if (const Handle<Text> label = coinsPriceBadge->GetComponentInChildren<Text>(true)) {
    label->SetText(LocalizationManager::LocalizationNumber(std::to_string(price)));
  }
}

void LibrarySubPageViewElement::ShowDebugInfo() {
  if (!m_title || !m_viewableInfo) return;
  const bool shown = DebugController::Instance()->EnableDebugTexts;
  m_title->GetNode()->SetActive(shown);
  if (shown) {
    m_title->SetText("Id: " + m_viewableInfo->Id + "\nType: " + std::string(EnumName(m_viewableInfo->ImageType())) +
                     "\nDate: " + std::to_string(m_viewableInfo->PublicDate));
  }
}

void LibrarySubPageViewElement::BecomeVisible() {
  if (!m_viewableInfo) return;
  if (ViewInfoManager* views = DataManager::Instance().GetViewInfoManager()) views->AddView(m_viewableInfo->Id);
}

void LibrarySubPageViewElement::DebugInit() {
  if (!m_viewableInfo) return;
  CheckBadge();
  SetupBookIcons(m_viewableInfo, true);
}

// A mystery picture keeps its cover until its last work is finished.
bool LibrarySubPageViewElement::IsMysteryCovered() const {
  return m_viewableInfo && m_viewableInfo->IsMysteryPicture && AbMysteryPic::Instance().IsNeedToShowMystery() &&
         !(_currentSavedWorkInfo && _currentSavedWorkInfo->Completed);
}

ImagePreviewData LibrarySubPageViewElement::GetImagePreviewData() const {
  ImagePreviewData data;
  data.Texture = GetTexture();
  data.ResTexture = m_savedWorkImage ? m_savedWorkImage->GetTexture() : nullptr;
  data.FilterTexture = GetCurrentFilteredTexture();
  data.GifTextures = _animatedViewElement ? _animatedViewElement->GifTextures() : nullptr;
  // Taken from the mark on screen, so it holds only what the cell has been told so far; before the
  // saved work is read, a finished picture still reports false.
  data.IsCompleted = m_completedMark && m_completedMark->IsActiveSelf();
  data.IsMysteryEnabled = IsMysteryCovered();
  GlitterPreviewData glitter;
  GlitterFacade::FetchGlitterDataForActionSheetPreview(_savedWorkMaterial, glitter);
  data.IsGlitterEnabled = glitter.IsGlitterEnabled;
  data.GlitterMask = glitter.GlitterMask;
  return data;
}

void LibrarySubPageViewElement::ClearTextures() {
  // Drops the cell's hold on the mask that SetupGlitterOnPreview handed over, so the next picture
  // starts without it.
  m_glitterMaskTexture = nullptr;
  if (const Handle<GlitterUi> glitter = GlitterUi::Instance()) {
    for (const std::shared_ptr<Material>& material : {_baseMaterial, _savedWorkMaterial}) {
      // The materials outlive the picture, so a binding left in place would carry this picture's
      // glitter over to the next one.
      if (material) glitter->Unbind(GlitterLayerType::Preview, material);
    }
  }
  if (m_image) m_image->SetTexture(nullptr);
  if (m_savedWorkImage) m_savedWorkImage->SetTexture(nullptr);
  ClearAnimatedTextures();
}

}  // namespace dotloom
