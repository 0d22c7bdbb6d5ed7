#include <fmt/format.h>

#include "engine/platform/application.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "game/analytics_stand_in.h"
#include "game/menu/lists/custom_grid.h"
#include "game/menu/main_menu.h"
#include "game/menu/tabs/library_tabs.h"
#include "support/pointer_fixture.h"
#include "support/temp_folder.h"

namespace dotloom {
namespace {

// A grid 1080 wide with 40 padding at the sides and 20 between cells: phone cells are 490, tablet cells 320.
constexpr char kGrid[] = R"(<Node name="grid" anchor="top-left" size="1080 100">
  <CustomGrid padding="40 20 40 60" spacing="20 20" columns="2"/>
  {}
</Node>)";

class MenuListTest : public PointerTest {
 protected:
  // The new tab notes the first day of play.
  MenuListTest() { Application::Configure({.dataFolder = folder.Path()}); }
  ~MenuListTest() override {
    AppData::Reset();
    Application::Configure({});
    Canvas::SetTablet(std::nullopt);
    MainMenu::CurrentImagesInfo.clear();
    MainMenu::LastPage = MainMenuPage::None;
  }

  static std::shared_ptr<ImagesInfo> Catalogue(int count) {
    auto catalogue = std::make_shared<ImagesInfo>();
    for (int index = 0; index < count; ++index) {
      auto picture = std::make_shared<ImageInfo>();
      picture->Id = fmt::format("20240101_{}", index);
      catalogue->Add(std::move(picture));
    }
    return catalogue;
  }

  // The new list over a view two phone rows high.
  Handle<NewView> OpenList(std::shared_ptr<ImagesInfo> catalogue, std::string_view cell = "menu/picture_cell") {
    const Handle<Node> view = Show(fmt::format(R"(<Node name="list" size="1080 1020"><Image/><RectMask/>
        <ScrollRect content="#grid" horizontal="false" movement="Unrestricted"/>
        <NewView openStyle="None" scrollRect="#." grid="#grid" cellTemplate="{}" emptyState="#empty"/>
        <Node name="grid" anchor="stretch-top"><CustomGrid padding="40 20 40 60" spacing="20 20" columns="2"/></Node>
        <Node name="empty" active="false"/>
      </Node>)",
                                               cell));
    list = view->GetComponent<NewView>();
    list->Init(std::move(catalogue), true);
    StepFrames();
    return list;
  }

  std::vector<int> Indexes() const {
    std::vector<int> indexes;
    for (const auto& cell : list->Elements()) {
      if (cell->Index() >= 0) indexes.push_back(cell->Index());
    }
    std::ranges::sort(indexes);
    return indexes;
  }

  static std::vector<int> Range(int from, int to) {
    std::vector<int> range;
    for (int index = std::max(0, from); index < to; ++index) range.push_back(index);
    return range;
  }

  Handle<NewView> list;
  TempFolder folder;
  AnalyticsStandIn analytics;  // The first library shown is reported.
};

TEST_F(MenuListTest, GridPlacesCellsByIndexAndParksFreeOnes) {
  struct Case {
    bool tablet;
    int index;
    Vec2 position;
  };
  for (const Case& c : {Case{false, 0, {40, -20}}, Case{false, 3, {550, -530}}, Case{true, 7, {380, -700}},
                        Case{false, -1, {CustomGrid::kParked, CustomGrid::kParked}}}) {
    Canvas::SetTablet(c.tablet);
    const Handle<Node> grid = Show(fmt::format(kGrid, R"(<Node name="cell"><CustomGridChild/></Node>)"));
    grid->Child(0)->GetComponent<CustomGridChild>()->SetIndex(c.index);
    grid->GetComponent<CustomGrid>()->RepositChildren();
    EXPECT_EQ(grid->Child(0)->AnchoredPosition(), c.position) << "index " << c.index << " tablet " << c.tablet;
    // A free cell gets no size until it first has an index.
    EXPECT_EQ(grid->Child(0)->SizeDelta().x > 0, c.index >= 0);
  }
}

TEST_F(MenuListTest, GridPlacesACellAddedAfterItsFirstPass) {
  Canvas::SetTablet(false);
  const Handle<Node> grid = Show(fmt::format(kGrid, R"(<Node name="cell"><CustomGridChild/></Node>)"));
  grid->GetComponent<CustomGrid>()->RepositChildren();
  const Handle<Node> added = Node::Create("added", grid);
  added->AddComponent<CustomGridChild>()->SetIndex(1);
  grid->GetComponent<CustomGrid>()->RepositChildren();
  EXPECT_EQ(added->AnchoredPosition(), Vec2(550, -20));
  EXPECT_FLOAT_EQ(added->SizeDelta().x, 490);
}

TEST_F(MenuListTest, GridSizesTheContentAndReadsRowsSafely) {
  const Handle<Node> node = Show(fmt::format(kGrid, ""));
  const Handle<CustomGrid> grid = node->GetComponent<CustomGrid>();
  grid->SetRowCount(0);
  grid->RepositChildren();
  EXPECT_EQ(grid->RowCount(), 1);
  EXPECT_FLOAT_EQ(node->Size().y, 20 + 60 - 20);  // Only the padding less one gap.

  grid->SetRowCount(10);
  grid->RepositChildren();
  EXPECT_FLOAT_EQ(node->Size().y, 510 * 10 + 60);

  // A content pushed beyond any row must not overflow the conversion.
  for (const float y : {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(), 1e30f}) {
    node->SetAnchoredPosition({0, y});
    EXPECT_EQ(grid->GetCurrentRow(), std::numeric_limits<int>::min()) << y;
  }
  node->SetAnchoredPosition({0, 510 * 5});
  EXPECT_EQ(grid->GetCurrentRow(), 5);

  // Tablets lay out three columns but remember rows by two pictures; the pack helpers count three.
  Canvas::SetTablet(true);
  grid->RepositChildren();
  grid->ShowIndex(14);
  EXPECT_EQ(grid->GetCurrentRow(), 7);
  EXPECT_FLOAT_EQ(grid->GetPositionForIndex(14), (grid->ChildSize() + 20) * 4);
}

TEST_F(MenuListTest, ThousandPicturesUseAFixedPoolAroundTheTopRow) {
  for (const bool tablet : {false, true}) {
    Canvas::SetTablet(tablet);
    MainMenu::CurrentImagesInfo.clear();
    OpenList(Catalogue(1000));
    const int columns = tablet ? 3 : 2;
    const int below = tablet ? 18 : 14;
    EXPECT_EQ(list->Elements().size(), tablet ? 24u : 40u);
    EXPECT_EQ(list->Grid()->ColumnCount(), columns);
    EXPECT_EQ(Indexes(), Range(0, below));

    // Scrolling creates no cell: those that left take the indexes that came in.
    const float step = list->Grid()->ChildSize() + 20;
    list->Grid()->GetNode()->SetAnchoredPosition({0, step * 30});
    StepFrames();
    EXPECT_EQ(list->CurrentRowIndex(), 30);
    EXPECT_EQ(list->Elements().size(), tablet ? 24u : 40u);
    // Cells outside the window keep their old index until they are needed.
    const std::vector<int> indexes = Indexes();
    for (const int index : Range(30 * columns - 6, 30 * columns + below)) {
      EXPECT_EQ(std::ranges::count(indexes, index), 1) << index;
    }
  }
}

TEST_F(MenuListTest, AListComesBackToTheRowItWasLeftAt) {
  for (const bool tablet : {false, true}) {
    Canvas::SetTablet(tablet);
    MainMenu::CurrentImagesInfo.clear();
    OpenList(Catalogue(1000));
    const float step = list->Grid()->ChildSize() + 20;
    list->Grid()->GetNode()->SetAnchoredPosition({0, step * 5});
    StepFrames();
    // The row is remembered as the picture at twice its index, on tablets too.
    const auto remembered = std::dynamic_pointer_cast<ImageInfo>(MainMenu::CurrentImagesInfo[MainMenuPage::Library]);
    ASSERT_TRUE(remembered);
    EXPECT_EQ(remembered->Id, "20240101_10");

    MainMenu::LastPage = MainMenuPage::Library;
    OpenList(Catalogue(1000));  // The menu scene built again.
    EXPECT_EQ(list->CurrentRowIndex(), 5) << "tablet " << tablet;
    EXPECT_EQ(list->Grid()->GetCurrentRow(), 5);
  }
}

TEST_F(MenuListTest, AnEmptyCatalogueGivesAnEmptyListWithItsEmptyState) {
  OpenList(std::make_shared<ImagesInfo>());
  EXPECT_TRUE(list->Images().empty());
  EXPECT_TRUE(Indexes().empty());
  EXPECT_TRUE(list->GetNode()->Find("empty")->IsActiveSelf());
}

TEST_F(MenuListTest, AFailedThumbnailIsFetchedAgain) {
  OpenList(Catalogue(3));
  auto* cell = dynamic_cast<LibrarySubPageViewElement*>(list->Elements().front().Get());
  ASSERT_TRUE(cell && cell->Index() >= 0);
  const std::string id = cell->GetImageInfo()->Id;
  ASSERT_TRUE(cell->IsLoading());

  cell->OnTexture(false, id, nullptr);  // A time-out or a failed download.
  EXPECT_FALSE(cell->IsLoading());
  EXPECT_FALSE(cell->Loaded());
  cell->LoadContentInternal();
  EXPECT_TRUE(cell->IsLoading()) << "the retry starts a new request";

  cell->OnTexture(true, "another picture", Texture::White());
  EXPECT_TRUE(cell->IsLoading()) << "an answer for another picture changes nothing";
  EXPECT_FALSE(cell->Loaded());

  cell->OnTexture(true, id, Texture::Create(4, 4));
  EXPECT_FALSE(cell->IsLoading());
  EXPECT_TRUE(cell->Loaded());
}

// A load put off by a queue place waits for the cell to be active, then that many frames.
TEST_F(MenuListTest, ACellsLoadWaitsForItsActivationAndItsPlaceInTheQueue) {
  OpenList(Catalogue(3));
  LibrarySubPageViewElement* cell = nullptr;
  for (const auto& element : list->Elements()) {
    if (element->Index() < 0) cell = dynamic_cast<LibrarySubPageViewElement*>(element.Get());
  }
  ASSERT_TRUE(cell);
  cell->Init(list->Images().front());
  cell->GetNode()->SetActive(false);
  cell->LoadContent(3);
  StepFrames(5);
  EXPECT_FALSE(cell->IsLoading()) << "an inactive cell starts nothing";
  cell->GetNode()->SetActive(true);
  StepFrames(2);
  EXPECT_FALSE(cell->IsLoading());
  StepFrames();
  EXPECT_TRUE(cell->IsLoading()) << "three frames after its activation";
}

// A cell counts as seen while at most about a third of it lies above the view's top.
TEST_F(MenuListTest, ACellIsSeenWithAThirdOfItAboveTheView) {
  OpenList(Catalogue(3));
  auto* cell = dynamic_cast<LibrarySubPageViewElement*>(list->Elements().front().Get());
  ASSERT_TRUE(cell && cell->Index() == 0);
  cell->OnTexture(true, cell->GetImageInfo()->Id, Texture::Create(4, 4));
  ASSERT_TRUE(cell->Loaded());
  const Handle<Node> grid = list->Grid()->GetNode();
  for (const auto& [above, seen] : {std::pair{0.3f, true}, std::pair{0.4f, false}, std::pair{0.0f, true}}) {
    grid->SetAnchoredPosition({0, 20 + above * 490});  // The first row's top lies 20 below the content's.
    cell->CheckIsVisible();
    EXPECT_EQ(cell->Visible, seen) << above;
  }
}

// A model's thumbnail waits for its model as well as its picture, in either order; a failed model keeps it waiting.
TEST_F(MenuListTest, AModelsThumbnailIsWholeOnlyWithItsModel) {
  auto catalogue = std::make_shared<ImagesInfo>();
  auto model = std::make_shared<ImageInfo>();
  model->Id = "20240101_cube_3d";
  model->Is3D = true;
  catalogue->Add(model);
  OpenList(catalogue);
  auto* cell = dynamic_cast<LibrarySubPageViewElement*>(list->Elements().front().Get());
  ASSERT_TRUE(cell && cell->GetImageInfo() == model);

  cell->OnTexture(true, model->Id, Texture::Create(4, 4));
  cell->OnModel(false, model->Id);
  EXPECT_FALSE(cell->Loaded()) << "no model came";
  cell->OnModel(true, "another picture");
  EXPECT_FALSE(cell->Loaded());
  cell->OnModel(true, model->Id);
  EXPECT_TRUE(cell->Loaded());

  cell->ReloadContent();
  cell->OnModel(true, model->Id);
  EXPECT_FALSE(cell->Loaded()) << "the model alone is not the thumbnail";
  cell->OnTexture(true, model->Id, Texture::Create(4, 4));
  EXPECT_TRUE(cell->Loaded());
}

// A cell of the new list counts once a binding, and only lying wholly inside the view: an edge on the view's edge is
// not inside. The view is two rows high, so the second row's bottom lies on its bottom edge until the list moves.
TEST_F(MenuListTest, ACellIsImpressedOnceABindingWhenItLiesWhollyInView) {
  OpenList(Catalogue(8), "menu/new_cell");
  struct Counter : Object {
    std::map<std::string, int> seen;
  } counter;
  for (const auto& cell : list->Elements()) {
    auto* element = dynamic_cast<NewViewElement*>(cell.Get());
    ASSERT_TRUE(element);
    element->OnImpressed.Add(&counter, [&counter](std::shared_ptr<ImageInfo> picture) { ++counter.seen[picture->Id]; });
    if (element->Index() >= 0) element->OnTexture(true, element->GetImageInfo()->Id, Texture::Create(4, 4));
  }
  const auto seen = [&](int index) { return counter.seen[fmt::format("20240101_{}", index)]; };
  StepFrames();
  EXPECT_EQ(seen(0), 1);
  EXPECT_EQ(seen(1), 1);
  EXPECT_EQ(seen(2), 0) << "its bottom lies on the view's bottom edge";
  const Handle<Node> grid = list->Grid()->GetNode();
  for (const float y : {10.0f, 0.0f, 10.0f}) {
    grid->SetAnchoredPosition({0, y});
    StepFrames();
  }
  EXPECT_EQ(seen(0), 1) << "once a binding";
  EXPECT_EQ(seen(2), 1);
  EXPECT_EQ(seen(3), 1);
  EXPECT_EQ(seen(4), 0);
}

// A new picture that moves, or one in 3D, wears its mark beside the new badge, not under it.
TEST_F(MenuListTest, ACellsNewBadgeAndItsMarksKeepApart) {
  const Handle<Node> cell = Show(R"(<Include template="menu/new_cell"/>)");
  const std::vector<Handle<Node>> badges = {cell->Find("new_badge"), cell->Find("animated_badge"),
                                            cell->Find("mark3d")};
  for (const Handle<Node>& badge : badges) {
    ASSERT_TRUE(badge);
    badge->SetActive(true);
  }
  StepFrames();
  for (size_t i = 0; i < badges.size(); ++i) {
    for (size_t j = i + 1; j < badges.size(); ++j) {
      if (badges[i]->Name() == "animated_badge" && badges[j]->Name() == "mark3d") continue;  // Never both.
      EXPECT_FALSE(ScreenRect(*badges[i]).Overlaps(ScreenRect(*badges[j])))
          << badges[i]->Name() << " over " << badges[j]->Name();
    }
  }
}

}  // namespace
}  // namespace dotloom
