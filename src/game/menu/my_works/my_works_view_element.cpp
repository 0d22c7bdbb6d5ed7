/*
 * Draws one saved work, or one book of works, in a cell that is bound again and again. Init clears
 * the cell and asks for the work; its answer fills m_swd, sets the marks and the preview, and only
 * then can the picture be fetched. A book goes its own way and shows its first unfinished picture
 * with a count of the finished ones. Works, pictures and frames can arrive after the cell is gone
 * or bound to another row, so their callbacks hold a handle and check what they were asked for
 * before they keep a result.
 */
#include "game/menu/my_works/my_works_view_element.h"

#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/ui/text.h"
#include "game/catalogue/data_manager.h"
#include "game/catalogue/records/image_kinds.h"
#include "game/catalogue/view_info_manager.h"
#include "game/coloring/glitter/glitter_facade.h"
#include "game/coloring/glitter/glitter_ui.h"
#include "game/core/main_manager.h"
#include "game/debug/debug_controller.h"
#include "game/economy/coins_manager.h"
#include "game/menu/lists/cell_marks.h"
#include "game/menu/main_menu.h"
#include "game/menu/tabs/book_window.h"
#include "game/saves/saved_work_data.h"
#include "game/saves/saved_works_list.h"
#include "game/sdk/ab_switches.h"
#include "game/ui/coroutine_controller.h"
#include "game/ui/localization/localization_manager.h"
#include "game/ui/windows/action_sheet_popup.h"
#include "game/winscreen/filter_manager.h"

namespace dotloom {

DOTLOOM_COMPONENT(MyWorksViewElement)

namespace {

// The book's cover shows at its left edge and top under the picture.
constexpr Vec2 kBookInsetMin{0.03317725f, 0};
// These are anchors, so fractions of the parent: the picture starts about 3.3% from the left and
// ends about 3.4% below the top, while its right and bottom edges stay flush.
constexpr Vec2 kBookInsetMax{1, 0.9663545f};

std::shared_ptr<SavedWorksList> Works() {
  const Handle<MainManager> manager = MainManager::Instance();
  return manager ? manager->GetSavedWorksList() : nullptr;
}

// A book's cell in the book window shows the coins of its picture.
bool IsBookWindowOnTop() {
  const Handle<WindowManager> windows = WindowManager::Instance();
  const Handle<BaseWindow> top = windows ? windows->TopWindow() : nullptr;
  return top && dynamic_cast<const BookWindow*>(top.Get()) != nullptr;
}

// The parts of a cell are optional, so a template without one of them is passed over here.
void Show(const Handle<Node>& node, bool shown) {
  if (node) node->SetActive(shown);
}

}  // namespace

void MyWorksViewElement::Describe(Fields& fields) {
  ViewableImageRenderer::Describe(fields);
  fields("image", m_image)("savedWorkImage", m_savedWorkImage)("title", m_title)("completedTick", m_completedTick)(
      "filterImage", m_filterImage)("mark3d", m_3dMark)("bookBadge", m_bookBadge)("bookBackground", m_bookBackground)(
      "coins", coins);
}

// Null when nothing is bound or the bound entry is not a saved work; callers have to test it.
std::shared_ptr<SavedWorkInfo> MyWorksViewElement::Row() const {
  return std::dynamic_pointer_cast<SavedWorkInfo>(m_viewableInfo);
}

bool MyWorksViewElement::IsBookRow() const {
  const std::shared_ptr<SavedWorkInfo> row = Row();
  return row && MainMenu::IsViewAsBook(row.get());
}

bool MyWorksViewElement::IsShownAsBook(const ImageInfo& picture) const { return MainMenu::IsViewAsBook(picture); }

std::shared_ptr<Texture> MyWorksViewElement::GetTexture() const { return m_image ? m_image->GetTexture() : nullptr; }

// The list lets a tap through only when this is true. A book needs its picture, and an animated
// work counts as soon as its frame image is enabled.
bool MyWorksViewElement::Loaded() const {
  const std::shared_ptr<SavedWorkInfo> row = Row();
  if (!row) return false;
  if (IsBookRow()) return GetTexture() != nullptr;
  if (AbAnimatedImages::Instance().IsOn() && _animatedRawImage && _animatedRawImage->IsEnabled() && m_swd &&
      m_swd->ImageInfo() && m_swd->ImageInfo()->IsAnimated) {
    return true;
  }
  // A flat work needs both its preview and its picture. A 3D work needs the preview alone, because
  // LoadContentInternal fetches no picture for it.
  if (m_savedWorkImage && m_savedWorkImage->GetTexture()) return GetTexture() != nullptr || row->Is3D;
  return false;
}

void MyWorksViewElement::OnCreate() {
  MakeMaterials();
  if (DebugController* debug = DebugController::Instance()) {
    // The listener is registered under this cell and captures it, so OnDestroy has to remove it or
    // the controller would call a dead object.
    debug->OnEnableDebugTexts.Add(this, [this](bool) { ShowDebugLabel(); });
  }
}

void MyWorksViewElement::OnDestroy() {
  _animatedViewElement.reset();
  // Must run while the materials are still set, because it unbinds the glitter from them; with
  // null materials that step would be skipped.
  ClearTextures();
  _baseMaterial = _savedWorkMaterial = _filterMaterial = nullptr;
  _materialsInited = false;
  if (DebugController* debug = DebugController::Instance()) debug->OnEnableDebugTexts.RemoveAll(this);
}

void MyWorksViewElement::OnDisable() { Visible = false; }

void MyWorksViewElement::OnEnable() {
  ViewableImageRenderer::OnEnable();
  // Set by ForceUpdateIfThis for a cell that was hidden when its work changed. If the work is not
  // read by the time Init returns, LoadContentInternal finds no m_swd and does nothing, and
  // OnSavedWork takes over the request.
  if (m_needReload) {
    Init(m_viewableInfo);
    LoadContentInternal();
  }
  m_needReload = false;
  CheckIsVisible();
}

// The picture is drawn grey with the player's coloured cells over it; a 3D work shows its preview alone.
void MyWorksViewElement::MakeMaterials() {
  // Both OnCreate and Init come here; the first call makes the materials and later binds reuse
  // them.
  if (_materialsInited) return;
  _baseMaterial = Material::Create(std::string(ActionSheetPopup::kPreviewShader));
  _savedWorkMaterial = Material::Create();
  _filterMaterial = Material::Create();
  const std::pair<Handle<RawImage>, std::shared_ptr<Material>> images[] = {
      {m_image, _baseMaterial}, {m_savedWorkImage, _savedWorkMaterial}, {m_filterImage, _filterMaterial}};
  for (const auto& [image, material] : images) {
    if (image) image->SetMaterial(material);
  }
  _materialsInited = true;
}

void MyWorksViewElement::ShowDebugLabel() {
  if (!m_title) return;
  const DebugController* debug = DebugController::Instance();
  const bool shown = debug && debug->EnableDebugTexts;
  const std::shared_ptr<SavedWorkInfo> row = Row();
  // The text is set even while hidden, and a cell with no row gets an empty one.
  m_title->SetText(row ? row->Id : std::string());
  m_title->GetNode()->SetActive(shown);
}

void MyWorksViewElement::Init(std::shared_ptr<IViewableImage> entry) {
  // A cell without its debug label is a broken template: it binds nothing rather than half a cell.
  if (!m_title) return;
  // The entry is moved away here, so everything below reads the row through Row().
  ViewableImageRenderer::Init(std::move(entry));
  Show(coins, false);
  isCanViewCoins = false;
  // LoadContentInternal stops when the cell already has a texture, so a picture left from the last
  // binding would keep the new one from being fetched.
  ClearTextures();
  MakeMaterials();
  GlitterFacade::DisableGlitter(_baseMaterial, _savedWorkMaterial);
  // With both of these empty, a picture still on its way for the last binding finds nothing to
  // match and is dropped.
  m_swd.reset();
  m_bookPicture.reset();
  if (_mysteryView) _mysteryView->Hide();
  if (MySystemInfo::IsTablet()) {
    for (const Handle<Node>& mark : {m_completedTick, m_3dMark}) {
      // The scale is set outright and not multiplied, so binding the cell many times does not make
      // the marks grow.
      if (mark) mark->SetLocalScale(Vec3(kTabletMarkScale));
    }
  }
  ShowDebugLabel();
  if (m_imageWaiter) m_imageWaiter->SetActive(true);
  Show(m_3dMark, false);
  Show(m_completedTick, false);
  SetupTransforms();
  if (m_filterImage) m_filterImage->SetEnabled(true);

  const std::shared_ptr<SavedWorkInfo> row = Row();
  if (!row) return;
  if (IsBookRow()) return BindBook(*row);
  SwitchBookIconsOff();
  if (const std::shared_ptr<SavedWorksList> works = Works()) {
    // The row's id is captured by value, as the cell may hold another row when the work arrives.
    works->LoadById(row->Id,
                    [self = Handle<MyWorksViewElement>(this), id = row->Id](std::shared_ptr<ISavedWorkData> work) {
                      if (self) self->OnSavedWork(id, std::move(work));
                    });
  }
}

void MyWorksViewElement::OnSavedWork(const std::string& requestedSaveId, std::shared_ptr<ISavedWorkData> work) {
  // Rebound to another work meanwhile: this answer is not ours to keep.
  const std::shared_ptr<SavedWorkInfo> row = Row();
  if (!row || row->Id != requestedSaveId) return;
  m_swd = std::move(work);
  if (!m_completedTick) return;
  SwitchBookIconsOff();
  // A work that could not be read keeps the waiter turning. The cell then has no textures, is not
  // Loaded(), and a tap on it does nothing.
  if (!m_swd) {
    Show(m_completedTick, false);
    Show(m_3dMark, false);
    if (m_imageWaiter) m_imageWaiter->SetActive(true);
    return;
  }
  Show(m_completedTick, m_swd->Completed);
  Show(m_3dMark, m_swd->Is3D());
  SetupPreview();
  // A cell already in view asked for its picture before the work was read.
  if (IsActiveAndEnabled() && m_loadQueue < 0) LoadContentInternal();
}

// Needs m_swd to be set, which OnSavedWork has tested.
void MyWorksViewElement::SetupPreview() {
  if (m_image) m_image->SetEnabled(true);
  // A 3D work shows only its preview.
  if (m_swd->Is3D() && m_imageWaiter) m_imageWaiter->SetActive(false);
  ApplyPreview();
  // The picture's height is not known yet, so 0 is passed; OnTexture sets the coins again with the
  // real height.
  if (m_swd->ImageInfo()) SetCoins(*m_swd->ImageInfo(), 0);
}

// Puts the player's colouring and the filter on the cell, and tells whether a preview could be
// decoded. An empty or unreadable preview is set as null, which also takes away an older one.
bool MyWorksViewElement::ApplyPreview() {
  std::shared_ptr<Texture> preview = m_swd->Preview.empty() ? nullptr : Texture::Decode(m_swd->Preview);
  // Point filtering keeps the edges of the small preview's pixels hard when it is drawn larger.
  if (preview) preview->SetFilter(TextureFilter::Point);
  if (_baseMaterial) {
    _baseMaterial->SetTexture(ActionSheetPopup::ResTexId, preview);
    _baseMaterial->SetFloat(ActionSheetPopup::ShowResultId, 0);
  }
  if (m_savedWorkImage) {
    // The texture is set for flat works too, although this image is enabled only for 3D ones:
    // Loaded() and GetImagePreviewData() read it from here, while the base material does the
    // drawing.
    m_savedWorkImage->SetTexture(preview);
    m_savedWorkImage->SetEnabled(preview && m_swd->Is3D());
  }
  const Handle<FilterManager> filters = FilterManager::Instance();
  const std::shared_ptr<Texture> filter = filters ? filters->GetFilter(m_swd->FilterId) : nullptr;
  if (!m_filterImage) return preview != nullptr;
  // The filter's rectangle is worked out from the preview, so without a preview there is no filter
  // either.
  if (!filter || !preview) {
    m_filterImage->SetEnabled(false);
    return preview != nullptr;
  }
  m_filterImage->SetTexture(filter);
  m_filterImage->SetUvRect(FilterUvInListCell(*preview));
  m_filterImage->SetEnabled(true);
  return true;
}

// While m_swd is null a queue of 0 becomes 1. A 0 with the work already read stays 0, and a 3
// stays 3 in both cases.
void MyWorksViewElement::LoadContent(int loadQueue) {
  // Until the work is read there is no picture to ask for: give it a frame.
  ViewableImageRenderer::LoadContent(loadQueue == 0 && !m_swd ? 1 : loadQueue);
}

// Asks for the picture of a flat work once the work is read. It may be called repeatedly: a cell
// that has its texture or an animation returns at once.
void MyWorksViewElement::LoadContentInternal() {
  if (!m_image || !m_swd || !m_swd->ImageInfo() || m_swd->Is3D() || GetTexture() || !Row() || HasAnimation()) return;
  // Books fetch their picture through LoadBookInternal, with checks of their own.
  if (IsBookRow()) return;
  if (m_imageWaiter) m_imageWaiter->SetActive(true);
  const std::shared_ptr<ImageInfo> picture = m_swd->ImageInfo();
  DataManager::Instance().GetImageAsset(
      picture,
      [self = Handle<MyWorksViewElement>(this), requested = picture->Id](bool success, std::optional<std::string>,
                                                                         std::shared_ptr<Texture> texture) {
        // The id given on is the one asked for, so OnTexture can compare it with the work that is
        // bound by then.
        if (self) self->OnTexture(success, requested, std::move(texture));
      },
      kPictureTimeLimit);
}

void MyWorksViewElement::OnTexture(bool success, std::optional<std::string> id, std::shared_ptr<Texture> texture) {
  if (!m_image || !m_imageWaiter || !m_swd || !m_swd->ImageInfo()) return;
  const std::shared_ptr<ImageInfo> picture = m_swd->ImageInfo();
  // A picture that arrives while the cell is inactive is not kept.
  if (success && texture && IsActiveAndEnabled()) {
    if (!id || *id != picture->Id) return;  // Asked for the picture of an earlier binding.
    // An unfinished mystery picture keeps its surprise until it is coloured.
    if (_mysteryView && AbMysteryPic::Instance().IsNeedToShowMystery() && picture->IsMysteryPicture &&
        !m_swd->Completed) {
      _mysteryView->Init(texture->Height());
    }
    // Only a completed work plays its frames. The still picture is shown first, and the waiter
    // stays on until OnFrames has the answer, good or bad.
    if (AbAnimatedImages::Instance().IsOn() && picture->IsAnimated && m_swd->Completed && _animatedRawImage) {
      if (_animatedBadge) _animatedBadge->SetActive(true);
      m_image->SetTexture(texture);
      DataManager::Instance().GetGifImageWithId(picture->Id,
                                                [self = Handle<MyWorksViewElement>(this), requested = picture->Id](
                                                    bool ok, std::vector<AnimationFrame> frames) {
                                                  if (self) self->OnFrames(requested, ok, std::move(frames));
                                                });
    } else {
      // An unfinished animated picture, or one in a cell with no frame image, gets the badge and
      // the still picture only.
      if (AbAnimatedImages::Instance().IsOn() && picture->IsAnimated && _animatedBadge) {
        _animatedBadge->SetActive(true);
      } else if (_animatedRawImage) {
        _animatedRawImage->SetEnabled(false);
      }
      // Frames of an earlier picture must go, or GetImagePreviewData would hand them to the action
      // sheet with this one.
      _animatedViewElement.reset();
      m_image->SetTexture(texture);
      m_imageWaiter->SetActive(false);
    }
    SetupGlitter(*picture);
  }
  // Now the height is known, so the reward set with 0 in SetupPreview is replaced.
  if (Row() && GetTexture()) SetCoins(*picture, GetTexture()->Height());
  CheckIsVisible();
}

void MyWorksViewElement::OnFrames(const std::string& requested, bool ok, std::vector<AnimationFrame> frames) {
  // Frames asked for by an earlier binding are dropped here.
  if (!_animatedRawImage || !m_swd || !m_swd->ImageInfo() || m_swd->ImageInfo()->Id != requested) return;
  if (ok && !frames.empty()) {
    if (!_animatedViewElement) _animatedViewElement = std::make_unique<AnimatedViewElement>(_animatedRawImage);
    _animatedViewElement->Reinit(std::make_shared<const std::vector<AnimationFrame>>(std::move(frames)));
  } else {
    // The still picture stands in for the frames; it is still an animated picture, so its badge stays.
    _animatedViewElement.reset();
    _animatedRawImage->SetEnabled(false);
  }
  if (m_imageWaiter) m_imageWaiter->SetActive(false);
}

void MyWorksViewElement::ShowWaiter() {
  // The old routine is stopped first, so repeated calls never leave two delays running; an
  // inactive cell starts none.
  m_waiter.Stop();
  if (IsActiveAndEnabled()) m_waiter = StartRoutine(ShowWaiterDelay());
}

void MyWorksViewElement::BecomeVisible() {
  // A view is counted by the id of the picture, so there is nothing to count before the work is
  // read.
  if (!m_swd || !m_swd->ImageInfo()) return;
  if (ViewInfoManager* views = DataManager::Instance().GetViewInfoManager()) views->AddView(m_swd->ImageInfo()->Id);
}

void MyWorksViewElement::ForceUpdateIfThis(const std::string& saveId, const std::string&) {
  if (!m_swd || m_swd->Id != saveId) return;
  // Read before Init, which clears both textures. An active cell gets its picture back through
  // OnSavedWork; a hidden one is marked for OnEnable. A book's cell matches only the work it is
  // showing, since that is what m_swd holds.
  const bool had = GetTexture() || (m_savedWorkImage && m_savedWorkImage->GetTexture());
  Init(m_viewableInfo);
  if (had && !IsActiveAndEnabled()) m_needReload = true;
}

// ---- Books

void MyWorksViewElement::BindBook(const SavedWorkInfo& row) {
  const std::shared_ptr<SavedWorksList> works = Works();
  const auto book = DataManager::Instance().GetBook(row.BookId);
  if (!works || !book || book->empty()) return;  // The waiter stays.
  // Starts from the last picture, and the loop replaces it with the first one that has no
  // completed save. In a book of A, B and C with only A finished the cell shows B; with all three
  // finished it shows C.
  std::shared_ptr<ImageInfo> current = book->back();
  for (const auto& picture : *book) {
    if (picture && !works->CheckAnySaveCompleted(picture->Id)) {
      current = picture;
      break;
    }
  }
  // Marks what the cell now waits for; the answers below are compared with it.
  m_bookPicture = current;
  // The work shown is that of the picture's first row; a picture whose list of rows is empty shows nothing more.
  const SavedWorksList::Rows* rows = works->FindSavedWorkInfos(current->Id);
  // No rows means the picture was never started, so it is shown without a preview.
  if (!rows) return LoadBookInternal(current, false);
  if (rows->empty() || !rows->front()) return;
  works->LoadById(rows->front()->Id, [self = Handle<MyWorksViewElement>(this), rowId = row.Id,
                                      current](std::shared_ptr<ISavedWorkData> work) {
    if (!self) return;
    const std::shared_ptr<SavedWorkInfo> bound = self->Row();
    // The row and the chosen picture must both be unchanged: the same book may have moved on to
    // its next picture while this work was loading.
    if (!bound || bound->Id != rowId || self->m_bookPicture != current) return;
    self->m_swd = std::move(work);
    if (!self->m_completedTick) return;
    // The save belongs to another picture than the one chosen, so its preview would not fit.
    if (self->m_swd && self->m_swd->ImageInfo() && self->m_swd->ImageInfo()->Id != current->Id) return;
    Show(self->m_completedTick, self->m_swd && self->m_swd->Completed);
    Show(self->m_3dMark, self->m_swd && self->m_swd->Is3D());
    if (!self->m_swd && self->m_imageWaiter) self->m_imageWaiter->SetActive(true);
    self->LoadBookInternal(current, true);
  });
}

void MyWorksViewElement::LoadBookInternal(std::shared_ptr<ImageInfo> picture, bool withPreview) {
  if (IsShownAsBook(*picture)) {
    // The catalogue's record may be a different object for the same picture, which is why the
    // callback below compares ids and not pointers.
    if (std::shared_ptr<ImageInfo> fresh = DataManager::Instance().GetAnyImageInfo(picture->Id)) picture = fresh;
  }
  DataManager::Instance().GetImageAsset(
      picture,
      [self = Handle<MyWorksViewElement>(this), picture, withPreview](bool success, std::optional<std::string>,
                                                                      std::shared_ptr<Texture> texture) {
        if (self && success && texture && self->m_bookPicture && self->m_bookPicture->Id == picture->Id) {
          self->OnBookTexture(picture, withPreview, std::move(texture));
        }
      },
      kPictureTimeLimit);
}

void MyWorksViewElement::OnBookTexture(const std::shared_ptr<ImageInfo>& picture, bool withPreview,
                                       std::shared_ptr<Texture> texture) {
  if (!m_image || !m_imageWaiter) return;
  m_image->SetTexture(std::move(texture));
  m_image->SetEnabled(true);
  m_imageWaiter->SetActive(false);
  // Init left the filter image enabled. It goes off here, and ApplyPreview turns it on again if
  // the work has a filter.
  if (m_filterImage) m_filterImage->SetEnabled(false);
  if (withPreview) {
    if (!m_swd) return;
    ApplyPreview();
    SetupGlitter(*picture);
  }
  // Comes last because the tick has another meaning on a book: it replaces the mark of the single
  // work with that of the whole book.
  SetupBookIcons(picture, true);
  CheckIsVisible();
}

// Without afterLoad only the cover and the inset are set; the badge and its count wait for the
// picture. With 3 of 5 pictures finished the badge shows its counter and there is no tick; with 5
// of 5 the tick appears and the counter goes.
void MyWorksViewElement::SetupBookIcons(const std::shared_ptr<ImageInfo>& picture, bool afterLoad) {
  if (!m_bookBadge) return;
  if (!picture || !IsShownAsBook(*picture)) return SwitchBookIconsOff();
  Show(m_bookBackground, true);
  Show(m_completedTick, false);
  if (m_image) m_image->GetNode()->SetAnchors(kBookInsetMin, kBookInsetMax);
  if (!afterLoad) return;
  m_bookBadge->GetNode()->SetActive(true);
  const auto* bookPicture = dynamic_cast<const BookImageInfo*>(picture.get());
  const std::string name =
      bookPicture ? LocalizationManager::Instance().GetString(bookPicture->GetPack(), true) : std::string();
  const auto book = DataManager::Instance().GetBook(picture->GetBookId());
  const std::shared_ptr<SavedWorksList> works = Works();
  if (!book || !works) return;
  const int finished = works->CompletedImagesInBookCount(*book);
  const int all = static_cast<int>(book->size());
  m_bookBadge->SetupText(finished, all, name);
  Show(m_completedTick, finished == all);
  m_bookBadge->SetActiveCounter(finished != all);
}

// A cell may have shown a book before, so the picture's anchors also go back to the full area.
void MyWorksViewElement::SwitchBookIconsOff() {
  if (m_bookBadge) m_bookBadge->GetNode()->SetActive(false);
  Show(m_bookBackground, false);
  if (m_image) m_image->GetNode()->SetAnchors({0, 0}, {1, 1});
}

// ---- Coins and the action sheet

void MyWorksViewElement::SetCoins(const ImageInfo& picture, int height) {
  if (!coins) return;
  const std::shared_ptr<SavedWorkInfo> row = Row();
  // Finished works and photos earn nothing. Both the row and the loaded work are asked, since the
  // work may not be read yet.
  if ((row && (row->Completed || row->IsPhoto)) || (m_swd && m_swd->Completed)) return Show(coins, false);
  CoinsManager& manager = CoinsManager::Instance();
  if (!AbCoins::IsCoins() || !manager.IsInit()) {
    isCanViewCoins = false;
    return;
  }
  isCanViewCoins = manager.IsReady();
  if (!isCanViewCoins) return;
  // In the lists a book hides its coins; its pictures show them once the book window is on top.
  const bool mayShow = !IsShownAsBook(picture) || IsBookWindowOnTop();
  if (!mayShow) return Show(coins, false);
  // The label is a plus sign followed by the localized number, so a reward of 5 gives +5 where the
  // digits stay the same.
  if (const Handle<Text> label = coins->GetComponentInChildren<Text>(true)) {
    label->SetText("+" +
                   LocalizationManager::LocalizationNumber(std::to_string(manager.GetRewardOfCoins(picture, height))));
  }
  Show(coins, true);
}

void MyWorksViewElement::SetupGlitter(const ImageInfo& picture) {
  GlitterFacade::SetupGlitterOnPreview(picture, _baseMaterial, _savedWorkMaterial,
                                       [self = Handle<MyWorksViewElement>(this)](std::shared_ptr<Texture> mask) {
                                         // Holding the mask here keeps it alive until
                                         // ClearTextures lets it go.
                                         if (self) self->m_glitterMaskTexture = std::move(mask);
                                       });
}

// Gathers what the cell is showing now for the action sheet, so the sheet need not load it again.
ImagePreviewData MyWorksViewElement::GetImagePreviewData() const {
  ImagePreviewData data;
  data.Texture = GetTexture();
  data.ResTexture = m_savedWorkImage ? m_savedWorkImage->GetTexture() : nullptr;
  const Handle<FilterManager> filters = FilterManager::Instance();
  data.FilterTexture = filters && m_swd ? filters->GetFilter(m_swd->FilterId) : nullptr;
  data.GifTextures = _animatedViewElement ? _animatedViewElement->GifTextures() : nullptr;
  // Taken from the tick on screen and not from m_swd, so the sheet agrees with the cell.
  data.IsCompleted = m_completedTick && m_completedTick->IsActiveSelf();
  const std::shared_ptr<ImageInfo> picture = m_swd ? m_swd->ImageInfo() : nullptr;
  data.IsMysteryEnabled =
      picture && picture->IsMysteryPicture && AbMysteryPic::Instance().IsNeedToShowMystery() && !m_swd->Completed;
  GlitterPreviewData glitter;
  GlitterFacade::FetchGlitterDataForActionSheetPreview(_savedWorkMaterial, glitter);
  data.IsGlitterEnabled = glitter.IsGlitterEnabled;
  data.GlitterMask = glitter.GlitterMask;
  return data;
}

// Init calls this before each binding and OnDestroy at the end, so it has to cope with materials
// and images that are not there.
void MyWorksViewElement::ClearTextures() {
  m_glitterMaskTexture = nullptr;
  if (const Handle<GlitterUi> glitter = GlitterUi::Instance()) {
    for (const std::shared_ptr<Material>& material : {_baseMaterial, _savedWorkMaterial}) {
      if (material) glitter->Unbind(GlitterLayerType::Preview, material);
    }
  }
  // The material holds its own reference to the preview, so clearing the images alone would leave
  // the old colouring in place.
  if (_baseMaterial) _baseMaterial->SetTexture(ActionSheetPopup::ResTexId, nullptr);
  if (m_image) m_image->SetTexture(nullptr);
  if (m_savedWorkImage) m_savedWorkImage->SetTexture(nullptr);
  if (m_filterImage) m_filterImage->SetTexture(nullptr);
  ClearAnimatedTextures();
}

}  // namespace dotloom
