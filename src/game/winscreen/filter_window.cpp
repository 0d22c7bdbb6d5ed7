/*
 * Runs the popup that previews a finished picture under a chosen filter. Init loads the work's
 * preview, builds the thumbnails and selects the work's filter, while the picture itself arrives
 * through a callback that sets the crop and shows the filter again. Clicks on a thumbnail only
 * move the picker; its index events lead to Select, which updates the current index and the filter
 * layer. The filter layer's rectangle is derived from the preview's crop and the cell count, so it
 * has to be set again whenever either changes. The work is written to only on OK.
 */
#include "game/winscreen/filter_window.h"

#include <fmt/format.h>

#include "engine/render/material.h"
#include "engine/render/render_assets.h"
#include "engine/render/texture.h"
#include "engine/scene/fields.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout/layout_element.h"
#include "engine/ui/layout/linear_layout_group.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "game/catalogue/data_manager.h"
#include "game/coloring/glitter/glitter_facade.h"
#include "game/saves/saved_work_data.h"
#include "game/services/analytics_manager.h"
#include "game/ui/localization/arabic_support_helper.h"
#include "game/ui/localization/localization_manager.h"
#include "game/ui/scroll/skein_scroll_rect.h"
#include "game/ui/settings/audio_manager.h"
#include "game/ui/window_manager.h"
#include "game/winscreen/filter_manager.h"
#include "game/winscreen/free_image_saver.h"
#include "game/winscreen/win_picture_shader.h"

namespace dotloom {

namespace {

constexpr Rect kWholePicture{0, 0, 1, 1};

void PlayClick() {
  if (const Handle<AudioManager> audio = AudioManager::Instance()) audio->PlayClick();
}

// An all-zero rectangle stands for "no crop given"; Init then shows the whole picture, as a crop
// without area would show nothing of it.
bool IsEmptyCrop(const Rect& crop) { return crop.x == 0 && crop.y == 0 && crop.width == 0 && crop.height == 0; }

}  // namespace

DOTLOOM_COMPONENT(FilterElement)
DOTLOOM_COMPONENT(FilterWindow)

// ---- A thumbnail

void FilterElement::Describe(Fields& fields) {
  fields("layoutElement", m_layoutElement)("image", m_image)("dark", m_dark)("noneMark", m_noneMark);
}

void FilterElement::OnCreate() {
  if (const Handle<Button> button = GetComponent<Button>()) button->OnClick.Add(this, &FilterElement::Click);
}

void FilterElement::Init(const FilterInfo& info) {
  FilterIndex = info.FilterIndex;
  if (m_image && info.Texture) m_image->SetTexture(MakeFilterThumbnail(*info.Texture));
}

// The entry without a filter: it shows the given texture as it is, with no filter thumbnail made,
// and turns on its mark.
void FilterElement::InitEmpty(std::shared_ptr<Texture> texture) {
  FilterIndex = 0;
  if (m_image) m_image->SetTexture(std::move(texture));
  if (m_noneMark) m_noneMark->SetActive(true);
}

// Called through the picker's scale event. The same side goes to the layout's preferred and
// minimum width and to the image, so that the room a thumbnail takes in the row keeps step with
// its drawn size.
void FilterElement::Scale(float scale, float maxScale) {
  const ThumbnailLook look = ThumbnailLookFor(scale, maxScale);
  if (m_layoutElement) {
    m_layoutElement->SetPreferred(Axis::Horizontal, look.Side);
    m_layoutElement->SetMinimum(Axis::Horizontal, look.Side);
  }
  if (m_image) m_image->GetNode()->SetSize({look.Side, look.Side});
  if (m_dark) m_dark->SetAlpha(look.DarkAlpha);
}

// ---- The window

void FilterWindow::Describe(Fields& fields) {
  WindowPopup::Describe(fields);
  fields("skeinScrollRect", m_skeinScrollRect)("image", m_image)("filterImage", m_filterImage);
  fields("filterName", m_filterName)("filterElementTemplate", m_filterElementTemplate)("emptyFilter", m_emptyFilter);
  fields("buttonsBlock", m_buttonsBlock);
}

void FilterWindow::PreInit() {
  if (m_filterImage) m_filterImage->SetMaterial(Material::Create("unlit"));
  if (m_image) {
    // The material is cloned because ReinitImage writes this work's result texture and flags into
    // it; other users of the original would otherwise show them too.
    m_image->SetMaterial(m_image->GetMaterial() ? m_image->GetMaterial()->Clone()
                                                : Material::Create(WinPictureShader::kName));
  }
  if (m_skeinScrollRect) {
    m_skeinScrollRect->OnSelectIndex.Add(this, &FilterWindow::Select);
    m_skeinScrollRect->OnDragSelectIndex.Add(this, &FilterWindow::Select);
    m_skeinScrollRect->OnScaleElement.Add(this, [this](int index, float scale, float maxScale) {
      // The handler is attached before Init has made the thumbnails, so an index can come in while
      // the list is still empty.
      if (index >= 0 && index < static_cast<int>(m_filterElements.size()) && m_filterElements[index]) {
        m_filterElements[index]->Scale(scale, maxScale);
      }
    });
  }
}

void FilterWindow::InitUIHandlers() {
  WindowPopup::InitUIHandlers();
  Commands["ok"] = std::make_shared<SimpleActionClickCommand>(Bind(this, &FilterWindow::OkButtonClick));
  Commands["close"] = std::make_shared<SimpleActionClickCommand>(Bind(this, &FilterWindow::CloseButtonClick));
}

// May be called again for another work: the image is loaded anew each time, while thumbnails
// already made are kept. Without a work nothing changes.
void FilterWindow::Init(std::shared_ptr<ISavedWorkData> work, Rect startCrop, float buttonsBlockHeight) {
  if (!work) return;
  const Rect crop = IsEmptyCrop(startCrop) ? kWholePicture : startCrop;
  m_savedWorkData = std::move(work);
  ReinitImage(crop);
  // Filled once. Thumbnails are added in the order of this list, so a thumbnail's place in
  // m_filterElements is the index that Select takes and OK stores.
  if (m_filters.empty()) {
    const Handle<FilterManager> manager = FilterManager::Instance();
    m_filters = manager ? manager->GetFilters() : std::vector<FilterInfo>{};
    const Handle<Node> templateNode = m_filterElementTemplate ? m_filterElementTemplate->GetNode() : nullptr;
    for (const FilterInfo& info : m_filters) {
      if (!templateNode) break;
      const Handle<Node> copy = templateNode->Clone(templateNode->Parent());
      copy->SetName(fmt::format("filter_{}", m_filterElements.size()));  // By its index, which a work stores.
      copy->SetLocalScale({1, 1, 1});
      copy->SetActive(true);
      const Handle<FilterElement> element = copy->GetComponent<FilterElement>();
      element->OnClick.Add(this, &FilterWindow::ElementClick);
      m_filterElements.push_back(element);
      if (info.Texture) {
        element->Init(info);
      } else {
        element->InitEmpty(m_emptyFilter);
      }
    }
  }
  if (m_skeinScrollRect) {
    // The padding is part of the row's width, so it is set before the scroll rect is initialised
    // again and its content measured.
    CentrePickerEnds();
    m_skeinScrollRect->Reinit();
    m_skeinScrollRect->SetContentSize();
  }
  // Runs before the picker is moved: should SetIndex report the same index back, Select finds it
  // current and returns at once.
  Select(m_savedWorkData->FilterId);
  if (m_skeinScrollRect) m_skeinScrollRect->SetIndex(m_savedWorkData->FilterId);
  if (buttonsBlockHeight > 0 && m_buttonsBlock) {
    m_buttonsBlock->SetPreferred(Axis::Vertical, buttonsBlockHeight);
    m_buttonsBlock->SetMinimum(Axis::Vertical, buttonsBlockHeight);
  }
}

// The picker is as wide as the screen, which differs between phones and tablets: its row's ends are padded to fit.
void FilterWindow::CentrePickerEnds() {
  const Handle<Node> content = m_skeinScrollRect->Content();
  const Handle<HorizontalLayoutGroup> row = content ? content->GetComponent<HorizontalLayoutGroup>() : nullptr;
  if (!row) return;
  // The scroll rect's width is read just below, so the window's layout must be up to date first.
  // The second rebuild then applies the new padding to the row.
  RebuildLayoutNow(*GetNode());
  Padding padding = row->GetPadding();
  padding.left = padding.right = PickerEndPadding(m_skeinScrollRect->GetNode()->Size().x);
  row->SetPadding(padding);
  RebuildLayoutNow(*content);
}

void FilterWindow::ReinitImage(Rect crop) {
  auto result = FreeImageSaver::LoadResult(m_savedWorkData->Preview);
  // One pixel of the result is one cell of the work, so its size is the number of filter repeats.
  // A preview that does not decode leaves the former count, which starts as 1 x 1.
  if (result) m_cells = result->Size();
  if (m_image && m_image->GetMaterial()) {
    m_image->GetMaterial()->SetTexture(WinPictureShader::kResultTexture, result);
    m_image->GetMaterial()->SetFloat(WinPictureShader::kHideMainTexture, m_savedWorkData->Completed ? 1 : 0);
  }
  if (m_image) m_image->SetEnabled(true);
  // The filter layer stays off until ShowFilter lays it out for this work; the cell count has
  // changed already and the crop is set only in the callback.
  if (m_filterImage) m_filterImage->SetEnabled(false);
  DataManager::Instance().GetImageAsset(
      m_savedWorkData->ImageInfo(),
      Bind(this, [this, crop](bool, std::optional<std::string>, std::shared_ptr<Texture> picture) {
        // Without the picture the preview shows the colouring alone; the filter and crop still apply.
        if (picture) picture->SetFilter(TextureFilter::Point);
        if (m_image) {
          m_image->SetTexture(picture);
          m_image->SetUvRect(crop);
        }
        const Handle<FilterManager> manager = FilterManager::Instance();
        // Select may have run before the picture came and laid the filter out over the former
        // crop, so it is laid out again here. If the callback comes first instead, Init's Select
        // follows it.
        ShowFilter(manager ? manager->GetFilter(m_currentIndex) : nullptr, true);
        if (m_image && m_savedWorkData->ImageInfo()) {
          GlitterFacade::SetupGlitterOnPreview(
              *m_savedWorkData->ImageInfo(), m_image->GetMaterial(), nullptr,
              Bind(this, [this](std::shared_ptr<Texture> mask) { m_glitterMaskTexture = std::move(mask); }));
        }
      }));
}

// The filter repeats once a cell, over the same crop as the preview.
void FilterWindow::ShowFilter(const std::shared_ptr<Texture>& filter, bool withName) {
  if (!m_filterImage) return;
  if (!filter) {
    m_filterImage->SetEnabled(false);
    if (m_filterName && withName) m_filterName->SetText({});
    return;
  }
  // The rectangle below reaches past 1 as soon as more than one cell shows, and only a repeating
  // texture tiles there.
  filter->SetWrap(TextureWrap::Repeat);
  const Rect crop = m_image ? m_image->UvRect() : kWholePicture;
  m_filterImage->SetTexture(filter);
  // Turns the crop from fractions of the picture into cells: with 40 x 60 cells, the crop {0.25,
  // 0.5, 0.5, 0.5} becomes {10, 30, 20, 30}, so the filter repeats 20 times across and 30 times
  // up, starting on a cell's edge.
  m_filterImage->SetUvRect({crop.x * m_cells.x, crop.y * m_cells.y, crop.width * m_cells.x, crop.height * m_cells.y});
  m_filterImage->SetEnabled(true);
  if (m_filterName && withName) {
    ArabicFixer::SetText(*m_filterName, LocalizationManager::Instance().GetString(FilterManager::NameKey(*filter)));
  }
}

// An index outside the thumbnails is ignored, which also covers an empty list. The index starts at
// -1, so the first valid choice, even 0, is never taken for the current one.
void FilterWindow::Select(int index) {
  if (index < 0 || index >= static_cast<int>(m_filterElements.size()) || index == m_currentIndex) return;
  m_currentIndex = index;
  const Handle<FilterManager> manager = FilterManager::Instance();
  ShowFilter(manager ? manager->GetFilter(index) : nullptr, true);
}

// Selects nothing itself: it sends the picker to the thumbnail's place and leaves the choice to
// the picker's index events. Clicks during a movement are dropped.
void FilterWindow::ElementClick(Handle<FilterElement> element) {
  if (!m_skeinScrollRect || m_skeinScrollRect->Moving()) return;
  const auto found = std::ranges::find(m_filterElements, element);
  if (found != m_filterElements.end())
    m_skeinScrollRect->MoveToIndex(static_cast<int>(found - m_filterElements.begin()));
}

void FilterWindow::CheckBorders() {
  if (!m_image) return;
  m_image->SetUvRect(KeepCropInside(m_image->UvRect()));
  if (m_filterImage) {
    const Rect crop = m_image->UvRect();
    // The filter follows the corrected crop, by the same sum as in ShowFilter; otherwise its
    // pattern would no longer line up with the cells.
    m_filterImage->SetUvRect({crop.x * m_cells.x, crop.y * m_cells.y, crop.width * m_cells.x, crop.height * m_cells.y});
  }
}

// Writes the crop, in fractions of the picture, and the filter's index into the work object shared
// with the caller. This comes before the window is closed, so whoever reacts to the closing finds
// the choice in place.
void FilterWindow::OkButtonClick() {
  if (m_savedWorkData) {
    const Rect crop = m_image ? m_image->UvRect() : kWholePicture;
    m_savedWorkData->UvRect = SerializableRect{crop.x, crop.y, crop.width, crop.height};
    m_savedWorkData->FilterId = m_currentIndex;
  }
  if (const Handle<WindowManager> windows = WindowManager::Instance()) windows->CloseMe(this);
  PlayClick();
  AnalyticsManager::Instance().ScreenAction(kName, fmt::format("apply_{}", m_currentIndex), false);
}

// Leaves the work's crop and filter as they were; whatever was tried in the preview is dropped.
void FilterWindow::CloseButtonClick() {
  if (const Handle<WindowManager> windows = WindowManager::Instance()) windows->CloseMe(this);
  PlayClick();
  AnalyticsManager::Instance().ScreenAction(kName, "back", false);
}

}  // namespace dotloom
