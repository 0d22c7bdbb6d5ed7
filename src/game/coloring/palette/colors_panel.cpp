/*
 * Lays the picture's colours out as pages of buttons in a sideways strip, and keeps the strip, the
 * board or 3D game and the workbook model on one current colour. ColorsPanel::Init sizes the
 * cells, builds the pages and then subscribes to the strip and the board. A choice climbs from a
 * button through its page to OnColorClickHandler, while progress and completion come back as
 * events and are matched to buttons by position or by colour. Element 0 of the strip is the
 * booster page, so a colour page's element is its page index plus one.
 */
#include "game/coloring/palette/colors_panel.h"

#include <cmath>

#include "engine/input/event_system.h"
#include "engine/render/screen.h"
#include "engine/scene/fields.h"
#include "engine/scene/sole.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "game/coloring/number_coloring.h"
#include "game/coloring/session/new_workbook_manager.h"
#include "game/coloring/workbook_model.h"
#include "game/core/app_data/app_data_keys.h"
#include "game/core/internet_reachability_controller.h"
#include "game/core/my_system_info.h"
#include "game/core/scene_names.h"
#include "game/services/analytics_manager.h"
#include "game/services/dialog_tool_wrapper.h"
#include "game/ui/scroll/skein_scroll_rect.h"
#include "game/ui/settings/audio_manager.h"
#include "game/ui/widgets/switcher.h"
#include "game/ui/window_manager.h"
#include "game/voxel/game_controller.h"

namespace dotloom {

DOTLOOM_COMPONENT(ColorsPage)
DOTLOOM_COMPONENT(ColorsPanel)

namespace {

constexpr char kGameScreen[] = "gamescreen";
constexpr int kBoosterElement = 0;
constexpr int kFirstColorElement = 1;
constexpr float kDotAlphaOff = 0.5f;
constexpr float kShakeShare = 0.25f;  // Of the strip's width.
// Seconds for the four moves of the shake in AnimateColorPanelIfNeed, 1.5 in all after its delay.
constexpr float kShakeLegs[] = {0.3f, 0.375f, 0.375f, 0.45f};

float SquaredDistance(Color a, Color b) {
  const Color d = a - b;
  return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a;
}

bool IsWorkbookScene() { return World::IsActiveScene(scenes::kWorkbook); }

// Null without a session or while the session has no board, so callers ask anew each time and test
// the result.
NumberColoring* Board() {
  const Handle<NewWorkbookManager> session = NewWorkbookManager::Instance();
  return session ? session->GetNumberColoring() : nullptr;
}

}  // namespace

// ---- ColorsPage

void ColorsPage::Describe(Fields& fields) {
  Component::Describe(fields);
  fields("colorPrefab", m_colorPrefab)("firstRow", m_firstRow)("secondRow", m_secondRow);
}

void ColorsPage::Init(const std::vector<ColorData>& colors, int startIndex, int rowWidth, float cellSize, int pageIndex,
                      int glitterType) {
  // Set before Build, which hands the page index on to every button.
  m_pageIndex = pageIndex;
  for (const ColorData& entry : colors) {
    const Handle<ColorImage> button = m_colorPrefab.Instantiate<ColorImage>(GetNode());
    button->Init(entry, glitterType);
    m_colorImages.push_back(button);
  }
  Build(colors, rowWidth, cellSize, glitterType);
}

// Makes this page match another one, reusing the buttons it already has: with 10 here and 8 there
// two are destroyed, with 6 here two are instantiated. SlideGlitterLooks calls it on the same
// dummy page at each switch.
void ColorsPage::Init(const ColorsPage& other, int glitterType) {
  std::vector<ColorData> entries;
  for (const Handle<ColorImage>& button : other.m_colorImages)
    entries.push_back({button->GetColor(), button->ColorIndex()});
  // The other page must have been built already, since the cell size is read back from its first
  // button; an empty page gives 0.
  const float cellSize = other.m_colorImages.empty() ? 0 : other.m_colorImages.front()->GetNode()->Size().x;
  m_pageIndex = other.m_pageIndex;
  while (m_colorImages.size() > entries.size()) {
    m_colorImages.back()->GetNode()->Destroy();
    m_colorImages.pop_back();
  }
  for (size_t i = 0; i < entries.size(); ++i) {
    if (i == m_colorImages.size()) m_colorImages.push_back(m_colorPrefab.Instantiate<ColorImage>(GetNode()));
    m_colorImages[i]->Init(entries[i], glitterType);
  }
  Build(entries, other.m_rowWidth, cellSize, glitterType);
}

void ColorsPage::Build(const std::vector<ColorData>& colors, int rowWidth, float cellSize, int glitterType) {
  m_rowWidth = rowWidth;
  // Exactly rowWidth colours still fit in one row; one more opens the second.
  m_twoRows = static_cast<int>(colors.size()) > rowWidth;
  for (int i = 0; i < static_cast<int>(m_colorImages.size()); ++i) {
    const Handle<ColorImage>& button = m_colorImages[i];
    button->SetPageIndex(m_pageIndex);
    // Reused buttons pass here again on each Build, and the page must not end up listening to one
    // of them twice.
    button->OnClick.AddUnique(this, &ColorsPage::OnButtonClick);
    Place(button, i, cellSize);
  }
  const float width = rowWidth * cellSize;
  // With 7 buttons a row and cells of 100, the page is 700 wide and 200 high with two rows, or 100
  // high with one.
  GetNode()->SetSizeDelta({width, m_twoRows ? 2 * cellSize : cellSize});
  if (m_firstRow) m_firstRow->SetSizeDelta({width, cellSize});
  if (m_secondRow) m_secondRow->SetSizeDelta({width, m_twoRows ? cellSize : 0});
}

// The index i runs through the whole page: with 7 a row, i = 9 goes to the second row in column 9
// % 7 = 2, two cells from the left.
void ColorsPage::Place(Handle<ColorImage> button, int i, float cellSize) {
  const Handle<Node> node = button->GetNode();
  const Handle<Node> row = i < m_rowWidth || !m_secondRow ? m_firstRow : m_secondRow;
  if (row) node->SetParent(row);
  // Each button is named by its colour's number, so that every one has a path of its own.
  node->SetName(fmt::format("color_{}", button->ColorIndex() + 1));
  node->SetLocalScale(Vec3(1));
  node->SetAnchors({0, 1}, {0, 1});
  // Anchor and pivot are the same corner, so the anchored position is simply the column's offset
  // along the row.
  node->SetPivot({0, 1});
  node->SetSizeDelta({cellSize, cellSize});
  node->SetAnchoredPosition({cellSize * static_cast<float>(i % m_rowWidth), 0});
  node->SetActive(true);
}

// Raises the page's event directly instead of going through Click, so no click sound plays, and
// marks the choice as a first selection, which OnColorClickHandler leaves out of its switch count.
void ColorsPage::SelectFirstColor() {
  if (!m_colorImages.empty()) OnColorClick.Raise(m_colorImages.front(), true, false);
}

void ColorsPage::SetGlitters(bool on) {
  for (const Handle<ColorImage>& button : m_colorImages) button->SetGlitters(on);
}

// Compares colours exactly, unlike the panel, which accepts any distance under kColorMatch. Only
// the first match changes, and a colour that is not on this page changes nothing.
void ColorsPage::SetColorEnabled(Color color, bool value) {
  for (const Handle<ColorImage>& button : m_colorImages) {
    if (button->GetColor() == color) return button->SetEnabled(value);
  }
}

void ColorsPage::SetColorCompleted(Color color, bool value) {
  for (const Handle<ColorImage>& button : m_colorImages) {
    if (button->GetColor() == color) return button->SetCompleted(value);
  }
}

// ---- ColorsPanel

Handle<ColorsPanel> ColorsPanel::Instance() { return Sole<ColorsPanel>::Get(); }

void ColorsPanel::OnCreate() { Sole<ColorsPanel>::Register(this, IfOneLives::Replace); }

void ColorsPanel::Describe(Fields& fields) {
  Component::Describe(fields);
  fields("layoutElement", m_layoutElement)("colorsPagePrefab", m_colorsPagePrefab)(
      "colorsPagesParent", m_colorsPagesParent)("scroll", m_skeinScrollRect)("specPage", m_specPage)(
      "specPageInternal", m_specPageInternal)("colorPointer", m_colorPointer)("pointPrefab", m_pointPrefab)(
      "pointPrefabFirst", m_pointPrefab_first)("pointsParent", m_pointsParent)("pointsDelta", m_pointsDelta)(
      "imageSlider", m_imageSlider)("canvasGroup", m_canvasGroup)("glitterToggle", m_glitterToggle)(
      "glitterToggleButton", m_glitterToggleButton)("glitterGroup", m_glitterGroup)(
      "glitterAnimMask", m_glitterAnimMask)("prefabCellsFinderButton", _prefabCellsFinderButton)(
      "parentBoosterButtons", _parentBoosterButtons)("contentAnimVibro", contentAnimVibro);
}

// Returns how many buttons go in a row, not a size. It finds the largest count whose two rows
// still take kRowShareOfHeight of the canvas height and adds one. If the share were 0.15, a panel
// 1000 wide on a canvas 2000 high would stop at 6 (two rows of 166.7 are 0.167 of the height,
// while 7 gives 0.143) and return 7, unless the device's minimum is larger.
int ColorsPanel::GeiSizeCell(float panelWidth, float canvasHeight, bool isTablet) {
  int k = kMaxRowWidth;
  while (k > 0 && 2 * (panelWidth / static_cast<float>(k)) / canvasHeight < kRowShareOfHeight) --k;
  // The result is at least 1 even when the loop runs down to 0, so Init can divide the width by
  // it.
  return std::max(k + 1, isTablet ? kMinRowWidthTablet : kMinRowWidthPhone);
}

void ColorsPanel::Init(const std::vector<Color>& colors, int glitterType, bool isStartFromBoosterPanel,
                       bool isNeedDeactivateColorOnStart) {
  // With sparkles hidden the panel acts as for a picture without a glitter type:
  // SetupGlitterPalette hides its group, and completed colours cannot be picked again.
  _glitterType = AppData::HideSparkles.Get() ? 0 : glitterType;
  const Handle<NewWorkbookManager> session = NewWorkbookManager::Instance();
  const Handle<WindowManager> windows = WindowManager::Instance();
  const Handle<Node> canvas = windows && windows->GetCanvas() ? windows->GetCanvas()->GetNode() : nullptr;
  // The panel spans the screen; it is sized by its size delta, not by stretched anchors.
  if (canvas) GetNode()->SetSizeAlong(0, canvas->Size().x);
  const float panelWidth = GetNode()->SizeDelta().x;
  // Without a canvas the panel's own width serves as the height too, so the row calculation still
  // has a number to divide by.
  const float canvasHeight = canvas ? canvas->Size().y : panelWidth;

  std::vector<ColorData> entries;
  // Numbers start at 1. OnColorClickHandler keeps this number in m_indexColor, and
  // GetNextColorImage subtracts one to get back to a position in m_allColorImages.
  for (size_t i = 0; i < colors.size(); ++i) entries.push_back({colors[i], static_cast<int>(i) + 1});
  const int rowWidth = GeiSizeCell(panelWidth, canvasHeight, MySystemInfo::IsTablet());
  m_isOneRow = rowWidth >= static_cast<int>(entries.size());
  const float cellSize = panelWidth / static_cast<float>(rowWidth);
  // Cut to whole units, while the layout keeps the fraction: 1000 over 7 lays out cells of 142.857
  // and stores 142 here.
  m_colorCellSize = static_cast<int>(cellSize);
  BuildPages(entries, rowWidth, cellSize, glitterType);
  SetHeights(cellSize);
  // The strip is set up again only once the pages exist and have their sizes.
  if (m_skeinScrollRect) m_skeinScrollRect->Reinit();

  if (m_colorsPages.empty()) {
    if (m_colorPointer) m_colorPointer->GetNode()->SetActive(false);
  } else {
    // BuildPages has already subscribed to the page, so this runs OnColorClickHandler at once and
    // sets the current colour in the model, the pointer and the board.
    if (!isNeedDeactivateColorOnStart) m_colorsPages.front()->SelectFirstColor();
    // The dots must be there before the strip reports an element, as ShowPoint ignores an element
    // that has no dot.
    MakePoints();
    if (m_skeinScrollRect) {
      m_skeinScrollRect->OnSelectIndex.Add(this, &ColorsPanel::OnSelectIndexHandler);
      // Forgetting the last element lets a drag that ends on the same page count as opening it
      // again.
      m_skeinScrollRect->OnDragStart.Add(this, [this] { m_lastReported = -1; });
      m_skeinScrollRect->OnChangedIndex.Add(this, &ColorsPanel::OnChangedPageIndex);
      // With the booster page in front the first colours are element 1; without it the strip
      // starts at element 0.
      m_skeinScrollRect->SetIndex(IsBoosterPageActive() ? kFirstColorElement : kBoosterElement);
    }
  }

  if (IsWorkbookScene()) {
    if (_prefabCellsFinderButton && _parentBoosterButtons) _prefabCellsFinderButton.Instantiate(_parentBoosterButtons);
    if (NumberColoring* board = Board()) {
      board->OnColorComplete.Add(this, &ColorsPanel::OnColorCompleteHandler);
      board->OnCheckColor.Add(this, &ColorsPanel::OnColorCheckHandler);
      // The handlers hear only later changes, so the bar takes the board's present share now.
      ChangeImageProgress(board->Percent());
    }
  } else {
    is3d = true;
    if (const Handle<GameController> game = GameController::Instance()) {
      // In 3D a completed colour can lose a cube again, which enables its button once more.
      const auto mark = [this](Color color, bool completed) {
        // Only the first button within kColorMatch is changed. Completed and enabled are always
        // opposite here, whatever the glitter type.
        for (const Handle<ColorImage>& button : m_allColorImages) {
          if (SquaredDistance(button->GetColor(), color) >= kColorMatch) continue;
          button->SetCompleted(completed);
          button->SetEnabled(!completed);
          return;
        }
      };
      game->OnColorComplete.Add(this, [mark](Color color) { mark(color, true); });
      game->OnColorUncomplete.Add(this, [mark](Color color) { mark(color, false); });
      game->OnCheckColor.Add(this, &ColorsPanel::OnColorCheckHandler);
      // Called after the three subscriptions, so that anything it raises reaches the handlers
      // above.
      game->UpdateColors();
    }
  }
  // Comes after the earlier SetIndex, so a start from the booster panel wins over the first colour
  // page.
  if (isStartFromBoosterPanel && m_skeinScrollRect) m_skeinScrollRect->SetIndex(kBoosterElement);
  // In meditate mode the panel is fully set up but hidden.
  if (session && session->IsMeditateMode()) GetNode()->SetActive(false);
  if (m_glitterGroup) SetupGlitterPalette();
  OnInitComplete.Raise();
}

void ColorsPanel::BuildPages(const std::vector<ColorData>& entries, int rowWidth, float cellSize, int glitterType) {
  const size_t perPage = 2 * static_cast<size_t>(rowWidth);
  // Rounds up: 7 a row make 14 a page, so 30 colours give (30 + 13) / 14 = 3 pages of 14, 14 and
  // 2. No colours give no pages, and Init then hides the pointer.
  pagesCount = static_cast<int>((entries.size() + perPage - 1) / perPage);
  for (int p = 0; p < pagesCount; ++p) {
    const auto first = entries.begin() + static_cast<std::ptrdiff_t>(p * perPage);
    // The last page may be short, so its end is held to the end of the list.
    const auto last = entries.begin() + static_cast<std::ptrdiff_t>(std::min(entries.size(), (p + 1) * perPage));
    const Handle<ColorsPage> page = m_colorsPagePrefab.Instantiate<ColorsPage>(m_colorsPagesParent);
    page->GetNode()->SetName(fmt::format("colors_page_{}", p + 1));
    page->GetNode()->SetLocalScale(Vec3(1));
    page->GetNode()->SetActive(true);
    page->Init({first, last}, 0, rowWidth, cellSize, p, glitterType);
    page->OnColorClick.Add(this, &ColorsPanel::OnColorClickHandler);
    m_colorsPages.push_back(page);
    // Appended in page order, so a colour's position here is its number minus one.
    // OnColorCheckHandler and GetNextColorImage index the list on that basis.
    m_allColorImages.insert(m_allColorImages.end(), page->ColorImages().begin(), page->ColorImages().end());
  }
}

// Room for two rows is kept even when all colours fit in one: cells of 140 and dots of 40 make the
// panel 320 high, and the booster page takes the 280 without the dots.
void ColorsPanel::SetHeights(float cellSize) {
  const float dotsHeight = m_pointsParent ? m_pointsParent->Size().y : 0;
  const float height = 2 * cellSize + dotsHeight;
  if (m_layoutElement) m_layoutElement->SetSizeAlong(1, height);
  GetNode()->SetSizeAlong(1, height);
  if (m_specPage) m_specPage->SetSizeDelta({GetNode()->SizeDelta().x, 2 * cellSize});
  if (m_specPageInternal) {
    m_specPageInternal->SetSizeAlong(1, 2 * cellSize);
  }
}

bool ColorsPanel::IsBoosterPageActive() const { return m_specPage && m_specPage->IsActiveSelf(); }

void ColorsPanel::MakePoints() {
  if (!m_pointsParent || !m_pointPrefab) return;
  // One dot for each colour page, and one more for the booster page while it is active, to match
  // the strip's elements.
  const int count = pagesCount + (IsBoosterPageActive() ? 1 : 0);
  for (int i = 0; i < count; ++i) {
    const Template& prefab = i == 0 && m_pointPrefab_first ? m_pointPrefab_first : m_pointPrefab;
    const Handle<Node> dot = prefab.Instantiate(m_pointsParent);
    const Handle<Image> image = dot->GetComponent<Image>();
    if (image) image->SetColor(Color::Black());
    // Spreads the dots evenly around the parent's middle: four dots with a delta of 20 stand at
    // -30, -10, 10 and 30.
    dot->SetAnchoredPosition(
        {m_pointsDelta * (static_cast<float>(i) + 0.5f - static_cast<float>(count) / 2), i == 0 ? 0.5f : 0.0f});
    // Stored even when the dot has no image, so that positions in m_points keep matching the
    // strip's elements; ShowPoint skips the null ones.
    m_points.push_back(image);
  }
}

void ColorsPanel::ShowPoint(int element) {
  // An element without a dot leaves the present highlight as it is.
  if (element < 0 || element >= static_cast<int>(m_points.size())) return;
  for (int i = 0; i < static_cast<int>(m_points.size()); ++i) {
    if (m_points[i]) m_points[i]->SetAlpha(i == element ? 1 : kDotAlphaOff);
  }
}

void ColorsPanel::OnSelectIndexHandler(int element) {
  // The strip reports its element on every frame it rests; a page counts as opened once per rest.
  if (element == m_lastReported) return;
  m_lastReported = element;
  OnIndexChangedHandler(element);
}

// A negative element takes neither branch and lights no dot, but OnColorPageIndexOpened is still
// raised with it.
void ColorsPanel::OnIndexChangedHandler(int element) {
  if (element == kBoosterElement) {
    if (!AppData::SpecPageOpened.Get()) AppData::SpecPageOpened.Set(true);
    OnSpecPageOpened.Raise();
  } else if (element > kBoosterElement) {
    if (WorkbookModel* model = WorkbookModel::Instance()) {
      // Turning to a colour page disarms the bomb and the lasso, so that ColorPointer can show the
      // current button as selected again.
      model->specBoostersModel.SetBombMode(false);
      model->specBoostersModel.SetLassoMode(false);
    }
    OnColorPageOpened.Raise();
  }
  ShowPoint(element);
  OnColorPageIndexOpened.Raise(element);
}

void ColorsPanel::OnChangedPageIndex(int element) {
  // The palette counts as learned once the player leaves the first colour page.
  if (element != kFirstColorElement) AppData::IsColorPanelLearned.Set(true);
}

// This is the strip's element, not a page's own index: page 0 answers 1, the booster page 0, and a
// panel without a strip -1.
int ColorsPanel::CurrentPageIndex() const { return m_skeinScrollRect ? m_skeinScrollRect->CurrentElement() : -1; }

// Taps, SetColor and the first selection all end here, so this is the one place where the current
// colour changes for the panel, model, pointer, board and 3D game together.
void ColorsPanel::OnColorClickHandler(Handle<ColorImage> button, bool firstSelection, bool doubleTap) {
  // While the panel is blocked, choices made by code through SetColor are dropped as well as taps.
  if (m_blocked || !button) return;
  m_indexColor = button->ColorIndex();
  m_currentColor = button->GetColor();
  if (World::IsActiveScene(scenes::kGame)) {
    if (const Handle<GameController> game = GameController::Instance()) {
      game->SetCurrentIndexCollorPallete(m_indexColor, firstSelection);
    }
  }
  if (WorkbookModel* model = WorkbookModel::Instance()) {
    model->currentColorModel.UpdateColor(m_currentColor);
    model->specBoostersModel.SetBombMode(false);
    model->specBoostersModel.SetLassoMode(false);
  }
  // Clearing the modes may have given the old button its selected look back. UpdateColor takes it
  // off and selects the new button, so only one stays selected.
  if (m_colorPointer) m_colorPointer->UpdateColor(button);
  if (NumberColoring* board = Board()) board->SetCurrentColorIndex(m_currentColor);
  std::string action;
  if (doubleTap) {
    ++_countSwitchColorByDoubleTap;
    action = "color_switch_double";
  } else {
    action = "color_switch_palette";
    // The first selection is reported below like a palette tap, but it is not counted as a switch.
    if (!firstSelection) ++_countSwitchColorByPalette;
  }
  AnalyticsManager::Instance().ScreenAction(kGameScreen, action, false);
}

void ColorsPanel::SetColor(Color color, bool isDoubleTap) {
  for (const Handle<ColorsPage>& page : m_colorsPages) {
    for (const Handle<ColorImage>& button : page->ColorImages()) {
      if (SquaredDistance(button->GetColor(), color) >= kColorMatch) continue;
      // The strip moves only for a double tap, and only if the colour's page is not showing: a
      // button on page 2 needs element 3.
      if (isDoubleTap && m_skeinScrollRect && CurrentPageIndex() != button->PageIndex() + 1) {
        m_skeinScrollRect->ShortMoveToPageWithIndex(button->PageIndex() + 1);
      }
      OnColorClickHandler(button, false, isDoubleTap);
      // The first match ends both loops; a colour with no match changes nothing.
      return;
    }
  }
}

void ColorsPanel::OnColorCheckHandler(int index, int done, int total) {
  // The index is a position from 0, not the number shown on the button, and one outside the list
  // skips the ring but still updates the overall bar.
  if (index >= 0 && index < static_cast<int>(m_allColorImages.size()))
    m_allColorImages[index]->ChangeProgress(done, total);
  if (const NumberColoring* board = Board(); board && board->AllPixelsCount() > 0) {
    // Cast before dividing, or whole-number division would keep the bar at 0 until the end: 30 of
    // 120 cells must give 0.25. The test above keeps the total from being 0.
    ChangeImageProgress(static_cast<float>(board->ColoredPixCount()) / static_cast<float>(board->AllPixelsCount()));
  } else if (const Handle<GameController> game = GameController::Instance(); is3d && game && game->CubesCount() > 0) {
    ChangeImageProgress(static_cast<float>(game->colorsCounter) / static_cast<float>(game->CubesCount()));
  }
}

void ColorsPanel::OnColorCompleteHandler(Color color, bool) {
  for (const Handle<ColorImage>& button : m_allColorImages) {
    if (SquaredDistance(button->GetColor(), color) >= kColorMatch) continue;
    // The check keeps the completion animation from being triggered again for a button that is
    // already complete.
    if (!button->IsCompleted()) button->SetCompleted(true);
    // A completed colour can be picked again only with the glitter palette.
    button->SetEnabled(_glitterType == kGlitterPaletteType);
    return;
  }
}

void ColorsPanel::ChangeImageProgress(float fraction) {
  if (m_imageSlider) m_imageSlider->SetFillAmount(fraction);
}

// Walks forward from the current colour and wraps round: with 5 colours and number 4 current it
// tries number 5, then 1, 2, 3 and last 4 itself. It returns null when all are complete, and an
// empty list never reaches the remainder by 0.
Handle<ColorImage> ColorsPanel::GetNextColorImage() const {
  const int count = static_cast<int>(m_allColorImages.size());
  for (int step = 1; step <= count; ++step) {
    const Handle<ColorImage>& button = m_allColorImages[(m_indexColor - 1 + step + count) % count];
    if (!button->IsCompleted()) return button;
  }
  return nullptr;
}

void ColorsPanel::ToBoostPanel() {
  if (m_skeinScrollRect) m_skeinScrollRect->SetIndex(kBoosterElement);
}

// The flag is kept besides the strip and the canvas group, because it also stops choices made by
// code and tells AnimColorPanelVibro what state to restore.
void ColorsPanel::BlockColorPanel(bool isBlock) {
  m_blocked = isBlock;
  if (m_skeinScrollRect) m_skeinScrollRect->SetEnable(!isBlock);
  if (m_canvasGroup) m_canvasGroup->SetInteractable(!isBlock);
}

float ColorsPanel::GetPanelPtioPositionX() const { return m_layoutElement ? m_layoutElement->Position().x : 0; }

// Positive when the panel stands right of the canvas's axis: 560 against 540 gives 20. Without a
// canvas the middle of the screen is the axis.
float ColorsPanel::CenterOffset() const {
  if (!m_layoutElement) return 0;
  const Handle<WindowManager> windows = WindowManager::Instance();
  const Handle<Canvas> canvas = windows ? windows->GetCanvas() : nullptr;
  const float axis = canvas ? canvas->GetNode()->Position().x : static_cast<float>(Screen::Width()) / 2;
  return GetPanelPtioPositionX() - axis;
}

void ColorsPanel::AnimateColorPanelIfNeed(float delay) {
  if (m_colorsPages.empty() || AppData::IsColorPanelLearned.Get() || !m_colorsPagesParent || !m_skeinScrollRect) {
    // Nothing will move, so the shake counts as finished at once.
    m_shakeFinished = true;
    return;
  }
  m_shakeFinished = false;
  // Input is off for the whole shake, its delay included. The completion handler turns it back on,
  // so every way out of the shake has to reach that handler.
  EventSystem::SetEnabled(false);
  const Handle<Node> content = m_colorsPagesParent;
  const float x0 = content->LocalPosition().x;
  const float w = m_skeinScrollRect->GetNode()->Size().x * kShakeShare;
  // A strip 1000 wide sways 250 to either side, and the last target is the starting place, so the
  // content ends where it began.
  const float targets[] = {x0 - w, x0 + w, x0 - w, x0};
  Sequence shake(this);
  shake.AppendInterval(delay);
  for (size_t i = 0; i < std::size(targets); ++i)
    shake.Append(Tweens::MoveLocalAlong(content, 0, targets[i], kShakeLegs[i]));
  shake.OnComplete([this] {
    m_shakeFinished = true;
    EventSystem::SetEnabled(true);
  });
  // Kept so that OnDestroy can finish a shake that is still running.
  _shakeTween = shake;
}

Task<> ColorsPanel::AnimColorPanelVibro() {
  if (!contentAnimVibro) co_return;
  if (m_skeinScrollRect) m_skeinScrollRect->SetEnable(false);
  const float x0 = contentAnimVibro->LocalPosition().x;
  // Each leg is awaited before the next starts, and the last one returns the content to its first
  // position.
  for (const float target : {x0 - kVibroReach, x0 + kVibroReach, x0 - kVibroReach, x0}) {
    co_await Tweens::MoveLocalAlong(contentAnimVibro, 0, target, kVibroLegSeconds);
  }
  // Restores what BlockColorPanel last asked for instead of plain true, since the panel may have
  // been blocked before or during the animation.
  if (m_skeinScrollRect) m_skeinScrollRect->SetEnable(!m_blocked);
}

// The caller must have checked m_glitterGroup, which is used here without a test.
void ColorsPanel::SetupGlitterPalette() {
  if (_glitterType != kGlitterPaletteType) {
    m_glitterGroup->SetActive(false);
    return;
  }
  if (m_glitterToggle) m_glitterToggle->UpdateState(AppData::PremPaletteEnabled.Get(), true);
  m_glitterGroup->SetActive(true);
  if (m_glitterToggleButton) m_glitterToggleButton->OnClick.Add(this, &ColorsPanel::OnGlitterToggleClick);
  // The page that shows the old look while the switch slides the new one in.
  if (m_skeinScrollRect) {
    // The dummy hangs on the strip's own node, not among the pages in m_colorsPagesParent, and is
    // left out of m_colorsPages, so no colour lookup or page count finds it.
    _glitterColorsPageDummy = m_colorsPagePrefab.Instantiate<ColorsPage>(m_skeinScrollRect->GetNode());
    const Handle<Node> dummy = _glitterColorsPageDummy->GetNode();
    dummy->SetName("colors_page_dummy");
    dummy->SetPivot({0, 1});
    dummy->SetAnchors({0, 1}, {0, 1});
    dummy->SetActive(false);
  }
  // The saved setting is applied to the new pages directly, with no slide.
  if (AppData::PremPaletteEnabled.Get()) {
    for (const Handle<ColorsPage>& page : m_colorsPages) page->SetGlitters(true);
  }
}

void ColorsPanel::OnGlitterToggleClick() {
  if (const auto audio = AudioManager::Instance()) audio->PlayClick();
  // Checked before SwitchPalette, so that without a connection the saved setting and the buttons'
  // look stay as they were.
  if (!InternetReachabilityController::IsAvailable()) {
    DialogToolWrapper::ShowNoInternetDialog();
    return;
  }
  SwitchPalette(false);
}

void ColorsPanel::SwitchPalette(bool fast) {
  const bool on = !AppData::PremPaletteEnabled.Get();
  AppData::PremPaletteEnabled.Set(on);
  if (m_glitterToggle) m_glitterToggle->UpdateState(on, fast);
  for (const Handle<ColorsPage>& page : m_colorsPages) page->SetGlitters(on);
  // Past this point come only the report and the slide, neither of which is wanted for a fast
  // switch or while the booster page hides the colours. The setting and the looks have already
  // changed.
  if (fast || CurrentPageIndex() == kBoosterElement) return;
  const Handle<NewWorkbookManager> session = NewWorkbookManager::Instance();
  if (session && session->GetImageInfo()) {
    AnalyticsManager::Instance().SendPremPaletteSwitch(on, session->StartedFromScreen(), *session->GetImageInfo());
  }
  SlideGlitterLooks(on);
}

// The old look slides out, up when the glitter comes on and down when it goes, while the new one slides in.
void ColorsPanel::SlideGlitterLooks(bool on) {
  // From the strip's element to a position in m_colorsPages.
  const int index = CurrentPageIndex() - 1;
  if (!_glitterColorsPageDummy || index < 0 || index >= static_cast<int>(m_colorsPages.size())) return;
  const Handle<ColorsPage> page = m_colorsPages[index];
  const Handle<Node> node = page->GetNode();
  // Read before the page is moved aside, as this is where the slide must bring it back.
  const Vec2 rest = node->AnchoredPosition();
  const float height = node->Size().y;
  // A one-row page is half as high as the strip, so it travels twice its own height to cover the
  // same way: 2 x 140 equals the 280 of a two-row page.
  const float share = page->TwoRows() ? 1.0f : 2.0f;
  const float side = on ? -1.0f : 1.0f;
  // With a pivot y of 1 and a two-row page 280 high, switching on gives 280 x (-1 - 0) = -280, so
  // the page starts below and moves up; switching off gives 280 and it comes from above. Another
  // pivot shifts the start by its distance from 1.
  const float start = share * (height * (side - (1 - node->Pivot().y)));
  if (m_glitterAnimMask) m_glitterAnimMask->SetEnabled(true);
  // The buttons take no taps while they are moving; the completion handler lets them through
  // again.
  if (m_canvasGroup) m_canvasGroup->SetBlocksRaycasts(false);
  _glitterColorsPageDummy->Init(*page, _glitterType);
  // SwitchPalette has already given the real pages the new look, so the dummy takes the opposite
  // one to show the old.
  _glitterColorsPageDummy->SetGlitters(!on);
  const Handle<Node> dummy = _glitterColorsPageDummy->GetNode();
  dummy->SetAnchoredPosition({0, 0});
  dummy->SetActive(true);
  node->SetAnchoredPosition({rest.x, start});
  Sequence slide(this);
  slide.Append(Tweens::MoveAnchoredAlong(dummy, 1, share * -side * height, kGlitterSlideSeconds));
  // Joined, not appended, so that both pages move at the same time and over the same seconds.
  slide.Join(Tweens::MoveAnchored(node, rest, kGlitterSlideSeconds));
  slide.OnComplete([this, node, rest, dummy] {
    node->SetAnchoredPosition(rest);
    dummy->SetActive(false);
    if (m_canvasGroup) m_canvasGroup->SetBlocksRaycasts(true);
    if (m_glitterAnimMask) m_glitterAnimMask->SetEnabled(false);
  });
  _glitterSwitchTween = slide;
}

void ColorsPanel::OnDestroy() {
  Sole<ColorsPanel>::Forget(this);
  OnSelectColor.Clear();
  OnColorPageOpened.Clear();
  OnSpecPageOpened.Clear();
  OnInitComplete.Clear();
  OnColorPageIndexOpened.Clear();
  if (_shakeTween.IsActive()) {
    // Completed before it is killed, so that the shake's completion handler can turn the event
    // system on again; a bare Kill could leave input off after the panel is gone.
    _shakeTween.Complete();
    _shakeTween.Kill();
  }
  // The slide touches only this panel's own parts, so it can simply be stopped.
  if (_glitterSwitchTween.IsActive()) _glitterSwitchTween.Kill();
}

}  // namespace dotloom
