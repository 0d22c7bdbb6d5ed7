#include "base/files.h"
#include "engine/assets/image_codec.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/catalogue/data_manager.h"
#include "game/catalogue/records/image_kinds.h"
#include "game/catalogue/view_info_manager.h"
#include "game/core/app_data/app_data.h"
#include "game/core/main_manager.h"
#include "game/menu/main_menu.h"
#include "game/menu/tabs/book_window.h"
#include "game/menu/tabs/library_tabs.h"
#include "game/saves/saved_work_data.h"
#include "game/saves/saved_works_list.h"
#include "game/winscreen/win_window.h"
#include "scenario_fixture.h"

namespace dotloom {
namespace {

// The first tile of the books tab, in window pixels.
constexpr Vec2 kFirstBook{140, 500};

class BookTest : public ScenarioTest {
 protected:
  ~BookTest() override { MainMenu::LastBookImage.reset(); }  // The navigation memory outlives a game.
  Driver& OpenFirstBook() {
    Driver& game = Start();
    game.UntilScene("MenuScene");
    game.UntilShown("tab_books");
    game.Wait(1);
    game.Tap("tab_books");
    game.Wait(2);
    game.Tap(kFirstBook);
    game.UntilShown("book_window");
    game.Wait(1);
    return game;
  }
  static Handle<BookWindow> Book() { return World::Find("book_window")->GetComponent<BookWindow>(); }
  static std::vector<bool> Locks() {
    std::vector<bool> locks;
    for (const auto& cell : Book()->Elements()) locks.push_back(cell->IsPictureLocked());
    return locks;
  }
};

TEST_F(BookTest, FinishingTheFirstPictureOpensTheSecondRow) {
  OpenFirstBook();
  ASSERT_FALSE(Book()->GotInvalidBook());
  EXPECT_EQ(Locks(), (std::vector<bool>{false, false, true, true, true, true, true, true}));

  const std::shared_ptr<BookImageInfo> first = Book()->CurrentBookImages().front();
  MainManager::Instance()->GetSavedWorksList()->Save(first, EncodePng(Bitmap::Filled(4, 4, {10, 20, 30, 255})), 1,
                                                     nullptr, true, false, false);
  Close();

  Driver& game = OpenFirstBook();
  EXPECT_EQ(Book()->CompletedCount(), 1);
  EXPECT_EQ(Locks(), (std::vector<bool>{false, false, false, false, true, true, true, true}));
  const std::string second = Book()->CurrentBookImages()[1]->Id;
  game.Back();
  game.Wait(1);
  // The book's tile now stands for its second picture and counts the first as done.
  const Handle<BooksView> books = World::Find("books_list")->GetComponent<BooksView>();
  const auto tile = std::ranges::find_if(books->Elements(), [](const auto& cell) { return cell->Index() == 0; });
  ASSERT_NE(tile, books->Elements().end());
  EXPECT_EQ((*tile)->ViewableInfo()->Id, second);
  const auto text = [&](std::string_view path) {
    return (*tile)->GetNode()->Find(path)->GetComponent<Text>()->GetText();
  };
  EXPECT_EQ(text("book_badge/counter/done"), "1");
  EXPECT_EQ(text("book_badge/counter/all"), "8");
}

// The window is a popup, and its pictures are seen while it is open: the second picture, which no list outside the
// window shows, counts its view.
TEST_F(BookTest, ThePicturesOfAnOpenBookCountTheirViews) {
  OpenFirstBook();
  ViewInfoManager* views = DataManager::Instance().GetViewInfoManager();
  ASSERT_TRUE(views);
  const ViewInfo* second = views->GetViewInfo(Book()->CurrentBookImages().at(1)->Id);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->allViews, 1);
}

// In Arabic the locked pictures' line is laid out for the cell's own width, not for the size it was made at.
TEST_F(BookTest, ALockedPicturesLineReadsWholeInArabic) {
  m_options.game.application.locale = "ar";
  OpenFirstBook();
  const auto& cells = Book()->Elements();
  const auto locked = std::ranges::find_if(cells, [](const auto& cell) { return cell->IsPictureLocked(); });
  ASSERT_NE(locked, cells.end());
  const std::string line = (*locked)->GetNode()->Find("veil/text")->GetComponent<Text>()->GetText();
  EXPECT_FALSE(line.empty());
  EXPECT_LE(std::ranges::count(line, '\n'), 2) << line;
}

// The player who leaves a book's picture comes back to the book.
TEST_F(BookTest, LeavingABooksPictureReopensItsBookWindow) {
  Driver& game = OpenFirstBook();
  game.Tap(Vec2{140, 230});
  game.UntilScene(MainManager::kWorkbookScene);
  game.Wait(1);
  // The book window's click names its place and the picture's index in the book, and no impressions.
  const std::string analytics = ReadTextFile(m_options.game.application.dataFolder / "device" / "analytics.jsonl");
  const size_t click = analytics.find(R"("placement":"BookWindow")");
  ASSERT_NE(click, std::string::npos);
  EXPECT_EQ(analytics.substr(click, analytics.find('\n', click) - click).find("impressions"), std::string::npos);
  game.Run("dismiss\nback");
  game.UntilScene(MainManager::kMenuScene);
  game.UntilShown("book_window");
  EXPECT_EQ(Book()->CurrentBookImages().front()->BookId, 1);
}

// The win screen of a book's picture suggests the book's next picture first, free to colour.
TEST_F(BookTest, AFinishedBookPictureSuggestsTheBooksNextOne) {
  Driver& game = OpenFirstBook();
  const std::string second = Book()->CurrentBookImages()[1]->Id;
  game.Tap(Vec2{140, 230});
  game.UntilScene(MainManager::kWorkbookScene);
  game.Run("wait 1\ndismiss\npaint 100\nuntil shown win_window\nwait 3\n");
  const Handle<WinWindow> win = World::FindComponent<WinWindow>();
  ASSERT_TRUE(win);
  ASSERT_TRUE(win->NextImageInfos()[0]);
  EXPECT_EQ(win->NextImageInfos()[0]->Id, second);
  EXPECT_EQ(win->NextImageInfos()[0]->CustomAccessStatus(), AccessStatus::Free);
}

// A premium book nobody started goes to the unlocking window; the video unlocks it and opens it at once.
TEST_F(BookTest, ALockedBookOpensOnceItsVideoIsWatched) {
  Driver& game = Start();
  game.UntilScene(MainManager::kMenuScene);
  game.UntilShown("tab_books");
  game.Wait(1);
  game.Tap("tab_books");
  game.Wait(2);
  // The fourth book is premium: its lock shows, clear of the book's name and counter.
  const Handle<BooksView> books = World::Find("books_list")->GetComponent<BooksView>();
  const auto tile = std::ranges::find_if(books->Elements(), [](const auto& cell) { return cell->Index() == 3; });
  ASSERT_NE(tile, books->Elements().end());
  const Handle<Node> lock = (*tile)->GetNode()->Find("lock/mark");
  ASSERT_TRUE(lock->IsActiveInTree());
  EXPECT_FALSE(ScreenRect(*lock).Overlaps(ScreenRect(*(*tile)->GetNode()->Find("book_badge"))));
  game.Tap(Vec2{400, 760});
  game.UntilShown("\"Unlock this book\"");
  EXPECT_FALSE(game.IsShown("book_window"));
  game.Tap("\"Watch video\"");
  game.UntilShown("book_window");
  game.Wait(1);
  EXPECT_FALSE(game.IsShown("\"Unlock this book\""));
  EXPECT_EQ(Book()->CurrentBookImages().front()->BookId, 4);
  EXPECT_TRUE(AppData::UnlockedBooks.Get().contains("4"));
}

}  // namespace
}  // namespace dotloom
