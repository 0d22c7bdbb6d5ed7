// Where the content server keeps its lists, below a host's address.
#pragma once

#include <string_view>

namespace dotloom::ServerPaths {

inline constexpr std::string_view kHostList = "zeraduv-api-url.json";
inline constexpr std::string_view kCategories = "data/categories.json";
inline constexpr std::string_view kBookList = "data/booklist.json";
inline constexpr std::string_view kCorrectedImages = "corrected_images.json";
inline constexpr std::string_view kAnimatedImagesFolder = "images/anim/";
inline constexpr std::string_view kTopBanners = "top_banners.banners.gp";
inline constexpr std::string_view kMetaFolder = "data/meta/v2/";

// Where a finished survey is reported. The address reaches no server: nothing of the player leaves the machine.
inline constexpr std::string_view kSurveyEndpoint = "https://survey.dotloom.invalid/";

// The remote switches, and whether old saves await migration, choose among these catalogues.
inline constexpr std::string_view kColorfulLibrary = "data/testlibrary/lib6.v2.json";
inline constexpr std::string_view kMysteryLibrary = "data/testlibrary/lib5.v2.json";
inline constexpr std::string_view kCoinsMigrationLibrary = "data/testlibrary/lib4.json";
inline constexpr std::string_view kCoinsLibrary = "data/testlibrary/lib4.v2.json";
inline constexpr std::string_view kMigrationLibrary = "data/library_5.json";
inline constexpr std::string_view kLibrary = "data/library_6.json";

inline constexpr std::string_view kAllLibraries[] = {kColorfulLibrary, kMysteryLibrary,   kCoinsMigrationLibrary,
                                                     kCoinsLibrary,    kMigrationLibrary, kLibrary};

}  // namespace dotloom::ServerPaths
