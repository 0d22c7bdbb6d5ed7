// The game's folders and file names, the content host, and the addresses of its web pages.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace dotloom::AppPathsConfig {

// Each folder ends with "/". The first use of a data folder creates these in it, or throws, and clears the cache.
// Safe on any thread.
std::string SavesPath();
std::string PhotosPath();
std::string SavedImagesPath();
std::string DownloadsPath();
std::string GetPersistantPath();  // The data folder itself, with no "/" at its end.
std::string ImageCountersPath();  // A file.
// The read-only files that ship with the game; not the downloads folder, which has a like name.
std::string StreamingAssetsPath();

// Deletes the files that lie directly in the cache folder.
void ClearCache();

// The program has removed the unfinished writes from the whole of this data folder as it started: its first use here
// leaves them to that, where it would sweep its folders again, tens of thousands of files for a long-time player.
void SweptAtStart(const std::string& dataFolder);

// In the downloads folder.
inline constexpr char ImagesFormatableFile[] = "imagesFormatable.bin";
inline constexpr char CategoriesFile[] = "categories.bin";
inline constexpr char BookListFile[] = "booklist.bin";
inline constexpr char ApiUrlInfoFile[] = "1.bin";
inline constexpr char OneLangLockitFile[] = "lockit_{0}.bin";  // Filled with a language code.
inline constexpr char NewLockitFile[] = "lockit_new.bin";
inline constexpr char ViewInfoDictFile[] = "viewInfoDict.bin";
inline constexpr char EventFile[] = "event.bin";
// In the photos folder.
inline constexpr char PhotoFileList[] = "phl.phl";
// In the saves folder.
inline constexpr char GameProgressFile[] = "gameProgress.sav";
inline constexpr char BoostersDataFile[] = "boosters.sav";
inline constexpr char GlitterDataFile[] = "glitter.sav";
inline constexpr char ImagesDoubleCoinsReward[] = "imagesDoubleCoinsReward.sav";

// The web pages of the game's documents. The game has none: while an address is empty, the player reads the document
// in the device's own page, or the licences in a window of the game's.
inline constexpr char TermsUrl[] = "";
inline constexpr char PrivacyUrl[] = "";
inline constexpr char LicensesUrl[] = "";
// The store's page of the maker's other games, the maker's site and its social page. The game has none of them yet:
// while an address is empty, the buttons that lead to it are hidden. Rating goes through the device's own dialog.
// The game's identifier in the store, which the device opens its page by.
inline constexpr char kStoreAppId[] = "com.halvemoor.zeraduv";
inline constexpr char kMoreAppsUrl[] = "";
inline constexpr char kWebsiteUrl[] = "";
inline constexpr char kSocialPageUrl[] = "";
// The same social page in the social network's own app, opened in place of the web page when that app is installed.
inline constexpr char kSocialPageAppLink[] = "fb://page/dotloom";
inline bool HasPage(std::string_view url) { return !url.empty(); }
// Where messages to support go.
inline constexpr char kSupportEmail[] = "support@dotloom.example";

// The same names as constants are spelled elsewhere, for the callers that use that form.
inline constexpr const auto& kImagesFormatableFile = ImagesFormatableFile;
inline constexpr const auto& kCategoriesFile = CategoriesFile;
inline constexpr const auto& kBookListFile = BookListFile;
inline constexpr const auto& kApiUrlInfoFile = ApiUrlInfoFile;
inline constexpr const auto& kOneLangLockitFile = OneLangLockitFile;
inline constexpr const auto& kNewLockitFile = NewLockitFile;
inline constexpr const auto& kViewInfoDictFile = ViewInfoDictFile;
inline constexpr const auto& kEventFile = EventFile;
inline constexpr const auto& kPhotoFileList = PhotoFileList;
inline constexpr const auto& kGameProgressFile = GameProgressFile;
inline constexpr const auto& kBoostersDataFile = BoostersDataFile;
inline constexpr const auto& kGlitterDataFile = GlitterDataFile;
inline constexpr const auto& kImagesDoubleCoinsReward = ImagesDoubleCoinsReward;
inline constexpr const auto& kTermsUrl = TermsUrl;
inline constexpr const auto& kPrivacyUrl = PrivacyUrl;
inline constexpr const auto& kLicensesUrl = LicensesUrl;

// The host given at start, or else the content that ships with the game. It ends with "/".
std::string DefaultHost();
// The content host in use; nothing until one is chosen. Main thread only.
const std::optional<std::string>& Host();
void SetHost(std::string host);

}  // namespace dotloom::AppPathsConfig
