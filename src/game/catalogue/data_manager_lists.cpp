// The catalogue manager's small lists: books, categories and the content hosts, and the pictures of each book.
#include <algorithm>

#include "game/catalogue/data_manager.h"
#include "game/catalogue/records/api_url_info.h"
#include "game/catalogue/records/books_info.h"
#include "game/catalogue/records/categories_info.h"
#include "game/catalogue/server_connector.h"
#include "game/core/app_data/app_data.h"
#include "game/saves/migration_translate.h"

namespace dotloom {
namespace {

// Loads the book list, the categories and the content hosts, and groups the catalogue's book
// pictures by book. A list comes first from the device through SearchForLocalFile, then from the
// server, whose answer replaces the one in memory and is stored on the device. The server date of
// the books or categories is moved on only once that copy is stored, so memory can be ahead of the
// file but the date is not.
constexpr size_t kHostsToChooseFrom = 2;  // A list of one host leaves the current host as it is.

}  // namespace

void DataManager::GetBooksInfo(bool force, BooksHandler handler, bool onlyLocal) {
  const auto books = GetLoadedBooksInfo();
  if (!books || force) {
    Routine::Start(this, LoadBookList(force, std::move(handler), onlyLocal));
  } else if (handler) {
    handler(books);
  }
}

// The local pointer keeps the list alive during the search, even if another thread's caller sees a
// new list set meanwhile.
std::shared_ptr<BookInfo> DataManager::GetBookInfo(int32_t id) const {
  const auto books = GetLoadedBooksInfo();
  return books ? books->Find(id) : nullptr;
}

// Without force the handler may run twice, with the device's list and then with the server's. A
// forced load skips the device's copy, and resets the date if no books are in memory, as the date
// would then speak for a list that is not there.
Task<> DataManager::LoadBookList(bool force, BooksHandler handler, bool onlyLocal) {
  if (!force) {
    co_await SearchForLocalFile<BooksInfo>(
        AppPathsConfig::kBookListFile,
        [this](std::shared_ptr<BooksInfo> local) {
          // A missing or damaged file leaves a list that is already loaded in place.
          if (local) SetBooksInfo(std::move(local));
        },
        false);
    if (const auto loaded = GetLoadedBooksInfo(); loaded && handler) handler(loaded);
  } else if (const auto loaded = GetLoadedBooksInfo(); !loaded || loaded->BookInfos.empty()) {
    AppData::BookFileDate.Set(DateTime::Min());
  }
  if (onlyLocal) co_return;
  m_serverConnector->GetBookList(Bind(this, [this, handler](std::shared_ptr<BooksInfo> books, DateTime date) {
    if (!books) return;
    const auto old = GetLoadedBooksInfo();
    // Counted before the new list is set, or it would be compared with itself. From 12 books to 13
    // the handler and the event run; from 12 to another 12 the list is replaced and stored
    // quietly.
    const size_t oldCount = old ? old->BookInfos.size() : 0;
    SetBooksInfo(books);
    // The date moves on only with the copy, so that a copy that could not be written is fetched again.
    StoreDownloadedFile(AppPathsConfig::kBookListFile, *books, [date] { AppData::BookFileDate.Set(date); });
    if (books->BookInfos.size() != oldCount) {
      if (handler) handler(books);
      OnLibraryUpdated.Raise();
    }
  }));
}

void DataManager::GetCaterories(bool force, Action<std::shared_ptr<CategoriesInfo>> handler, bool onlyLocal) {
  if (m_categoriesInfo && !force) {
    if (handler) handler(m_categoriesInfo);
    return;
  }
  Routine::Start(this, LoadCategories(force, std::move(handler), onlyLocal));
}

// Works as LoadBookList does, except that force leaves the stored date alone.
Task<> DataManager::LoadCategories(bool force, Action<std::shared_ptr<CategoriesInfo>> handler, bool onlyLocal) {
  if (!force) {
    co_await SearchForLocalFile<CategoriesInfo>(
        AppPathsConfig::kCategoriesFile,
        [this](std::shared_ptr<CategoriesInfo> local) {
          if (local) m_categoriesInfo = std::move(local);
        },
        false);
    if (m_categoriesInfo && handler) handler(m_categoriesInfo);
  }
  if (onlyLocal) co_return;
  m_serverConnector->GetCategoriesList(
      Bind(this, [this, handler](std::shared_ptr<CategoriesInfo> categories, DateTime date) {
        if (!categories) return;
        const size_t oldCount = m_categoriesInfo ? m_categoriesInfo->Categories().size() : 0;
        m_categoriesInfo = categories;
        // Runs only once the file holds the list, so after a failed write the old date stands.
        const auto stored = [date] { AppData::CategoryFileDate.Set(date); };
        StoreDownloadedFile(AppPathsConfig::kCategoriesFile, *categories, stored);
        if (categories->Categories().size() != oldCount) {
          if (handler) handler(categories);
          OnLibraryUpdated.Raise();
        }
      }));
}

// Grouped at the first call and kept in m_books. The pointer leads into that map and must not be
// held past its reset. Pages with IndexInBook 2, 0, 1 come out as 0, 1, 2, and equal indexes keep
// the catalogue's order.
const std::map<int32_t, ImageList<BookImageInfo>>* DataManager::GetBooks() {
  if (!m_imagesInfo) return nullptr;
  if (!m_books) {
    auto& books = m_books.emplace();
    for (const auto& page : m_imagesInfo->BookImages()) books[page->BookId].push_back(page);
    for (auto& [id, pages] : books) std::ranges::stable_sort(pages, {}, &BookImageInfo::IndexInBook);
  }
  return &*m_books;
}

std::optional<ImageList<BookImageInfo>> DataManager::GetBook(int32_t bookId) {
  const auto* books = GetBooks();
  if (!books) return std::nullopt;
  const auto found = books->find(bookId);
  // A book unknown to the catalogue is still passed on, as saved works may name pages of it. The
  // pages go as a copy, so the grouped map stays unchanged.
  return MigrationTranslate::MTGetBookWithSave(found == books->end() ? std::nullopt : std::optional(found->second),
                                               bookId);
}

bool DataManager::IsHasBookImages() const { return m_imagesInfo && !m_imagesInfo->BookImages().empty(); }

// The server is asked at every call, even with hosts loaded, but its answer goes to OnServerHosts
// and not to this handler.
void DataManager::GetHosts(Action<std::shared_ptr<ApiUrlInfo>> handler) {
  if (m_apiUrlInfo) {
    if (handler) handler(m_apiUrlInfo);
  } else {
    Routine::Start(this, LoadHosts(handler));
  }
  m_serverConnector->GetApiUrlInfo(Bind(this, [this](std::shared_ptr<ApiUrlInfo> hosts) { OnServerHosts(hosts); }));
}

Task<> DataManager::LoadHosts(Action<std::shared_ptr<ApiUrlInfo>> handler) {
  co_await SearchForLocalFile<ApiUrlInfo>(
      AppPathsConfig::kApiUrlInfoFile,
      [this](std::shared_ptr<ApiUrlInfo> local) {
        // The server may answer while the file is being read; its list is newer and must not be
        // overwritten by the device's copy.
        if (local && !m_apiUrlInfo) m_apiUrlInfo = std::move(local);
      },
      false);
  if (m_apiUrlInfo && handler) handler(m_apiUrlInfo);
}

void DataManager::OnServerHosts(std::shared_ptr<ApiUrlInfo> hosts) {
  if (!hosts) return;
  m_apiUrlInfo = hosts;
  if (hosts->DataUrls.size() >= kHostsToChooseFrom) {
    // Only the first host is considered, and only if it is of the kind the game started with;
    // otherwise the current host stays while the list is still kept.
    const auto& first = hosts->DataUrls.front();
    if (ServerConnector::IsHostOfTheStartedKind(first)) AppPathsConfig::SetHost(first);
  }
  // Every content request asks for the list again, and the server nearly always answers the same one: the copy on
  // the device is written only when it would change, not with a wait for the disk at each picture of a list.
  const auto same = [](const ApiUrlInfo& a, const ApiUrlInfo& b) {
    return a.ApiUrl == b.ApiUrl && a.DataUrls == b.DataUrls && a.DataUrl == b.DataUrl;
  };
  // Nothing is remembered at the start of a session, so its first answer always goes on to
  // StoreDownloadedFile.
  if (m_storedHosts && same(*m_storedHosts, *hosts)) return;
  // Remembered only once the file holds the list, so after a failed write the next equal answer is
  // stored again.
  StoreDownloadedFile(AppPathsConfig::kApiUrlInfoFile, *hosts, Bind(this, [this, hosts] { m_storedHosts = hosts; }));
}

}  // namespace dotloom
