// The server's files: what goes over the wire for each, and what the caller gets back.
#include <nlohmann/json.hpp>

#include "base/clock.h"
#include "base/files.h"
#include "engine/net/http.h"
#include "game/catalogue/content_failure_log.h"
#include "game/catalogue/content_limits.h"
#include "game/catalogue/data_manager.h"
#include "game/catalogue/records/api_url_info.h"
#include "game/catalogue/records/books_info.h"
#include "game/catalogue/records/categories_info.h"
#include "game/catalogue/records/image_info_helper.h"
#include "game/catalogue/retry_backoff.h"
#include "game/catalogue/server_connector.h"
#include "game/catalogue/server_paths.h"
#include "game/core/app_data/app_data.h"
#include "game/core/internet_reachability_controller.h"
#include "game/core/storage/serializer.h"
#include "game/saves/migration_manager.h"
#include "game/sdk/ab_switches.h"
#include "game/sdk/ab_tests.h"
#include "game/sdk/corva_lune_plugin_wrapper.h"
#include "game/services/analytics_manager.h"
#include "game/services/system_tools_wrapper.h"
#include "game/ui/localization/lockit_info.h"

namespace dotloom {
namespace {

constexpr float kNoTimeLimit = 0;
constexpr std::string_view kHostListPath = "data.list";
constexpr std::string_view kOrganic = "Organic";
constexpr std::string_view kIdMember = "ID";  // Of a catalogue entry.
constexpr std::string_view kSurveyHeader = "x-tern-survey";

bool IsReachable() { return InternetReachabilityController::IsAvailable(); }

// Whether bytes came that are not empty.
ServerConnector::BytesHandler AsFileHandler(ServerConnector::FileHandler handler) {
  return [handler = std::move(handler)](std::optional<Bytes> bytes, DateTime) {
    if (!handler) return;
    const bool received = bytes && !bytes->empty();
    handler(received, std::move(bytes));
  };
}

// Builds a list of records from a JSON list. Anything but a list is of the wrong shape and is refused, so that a
// broken answer never replaces a list that the device keeps. A record that cannot be built costs only itself, with
// one line for the file; a list that held records and kept none is refused as well.
template <class List, class Item>
std::shared_ptr<List> ListOf(std::string_view path, const Json& response) {
  if (!response.is_array()) return nullptr;
  auto list = std::make_shared<List>();
  size_t built = 0;
  for (size_t index = 0; index < response.size(); ++index) {
    try {
      list->Add(std::make_shared<Item>(response[index]));
      ++built;
    } catch (const std::exception& error) {
      ContentFailureLog::Report(path, "bad record",
                                "record #" + std::to_string(index) + " is dropped: " + error.what());
    }
  }
  if (built == 0 && !response.empty()) return nullptr;
  return list;
}

Task<> WaitForAbTests() {
  co_await WaitUntil([] { return ABGroups::IsInit(); });
}

}  // namespace

void ServerConnector::RequestJson(std::string_view path, DateTime stored,
                                  std::function<bool(const Json&, DateTime)> handler, Callback actualVersionHandler) {
  ChooseHostAndRequestForTextResponse(std::string(path), stored, MakeHandler(std::move(handler)),
                                      std::move(actualVersionHandler), true, nullptr, kNoTimeLimit);
}

void ServerConnector::GetApiUrlInfo(Action<std::shared_ptr<ApiUrlInfo>> handler) {
  // Every content request asks for the list: one that no host gives is asked for less and less often, and then no
  // more, rather than once more for every picture. One callback for all, so that a shared request counts once.
  const std::string_view path = ServerPaths::kHostList;
  static const Callback failed = MakeCallback([] {
    if (IsReachable()) ContentRetries().Failed(ServerPaths::kHostList);
  });
  if (!ContentRetries().MayTry(path)) return;
  ChooseHostAndRequestForTextResponse(std::string(path), DateTime::Min(),
                                      MakeHandler([handler](const Json& response, DateTime) {
                                        const Json* list = JsonParser::GetObjectFromJson(kHostListPath, response);
                                        if (!list || !list->is_object())
                                          return false;  // Of the wrong shape: the next host may know better.
                                        auto hosts = std::make_shared<ApiUrlInfo>();
                                        hosts->Init(*list);
                                        ContentRetries().Succeeded(ServerPaths::kHostList);
                                        if (handler) handler(std::move(hosts));
                                        return true;
                                      }),
                                      nullptr, true, failed, kNoTimeLimit);
}

std::string ServerConnector::GetTargetLibraryFile() {
  if (ABColorfulContent::Instance().IsEnabled()) return std::string(ServerPaths::kColorfulLibrary);
  if (AbMysteryPic::Instance().IsUseAdditinalLibrary()) return std::string(ServerPaths::kMysteryLibrary);
  if (AbCoins::IsCoins()) return AbCoins::GetUrlLibrary();
  return MigrationManager::IsNeedMigration() ? MigrationManager::GetContentURL() : AbCoins::GetUrlLibrary();
}

void ServerConnector::OnLibraryIsLastVersion() { DataManager::Instance().ImagesInfoUpdated = true; }

std::shared_ptr<ImagesInfo> ServerConnector::OnLibraryNeedToUpdate(const Json& response) {
  if (!response.is_array() || response.empty()) return nullptr;
  auto catalogue = std::make_shared<ImagesInfo>(response.size());
  for (size_t index = 0; index < response.size(); ++index) {
    const Json& entry = response[index];
    // The id names the picture's files on this device: a record whose id could leave the folder is dropped alone.
    const Json* id = entry.is_object() ? FindMember(entry, kIdMember) : nullptr;
    if (id && id->is_string() && !IsSafeFileName(id->get<std::string>())) {
      Log::Error("The catalogue names a picture whose id is no file name: " + id->get<std::string>());
      AnalyticsManager::Instance().GameDataError(GDE_Type::Library, GDE_Mode::Main, GDE_ErrorType::invalid_value,
                                                 id->get<std::string>(), "unsafe id", true);
      continue;
    }
    // A record that cannot be built (a value of the wrong type, an id without its date) costs only that picture.
    try {
      catalogue->Add(ImageInfoHelper::CreateImageInfo(entry));
    } catch (const std::exception& error) {
      const std::string which = id && id->is_string() ? id->get<std::string>() : "#" + std::to_string(index);
      Log::Error("The catalogue's record " + which + " is dropped: " + error.what());
      AnalyticsManager::Instance().GameDataError(GDE_Type::Library, GDE_Mode::Main, GDE_ErrorType::invalid_value, which,
                                                 "bad record", true);
    }
  }
  // A list of nothing but bad records is no catalogue: the one kept on the device stays.
  if (catalogue->GetAllImages().empty()) return nullptr;
  return catalogue;
}

void ServerConnector::GetImagesList(Action<std::shared_ptr<ImagesInfo>, DateTime> handler) {
  if (!IsReachable()) return;
  // The routine is the connector's own, so it ends before the connector that it refers to.
  // NOLINTNEXTLINE(cppcoreguidelines-avoid-reference-coroutine-parameters)
  Routine::Start(this, [](ServerConnector& self, Action<std::shared_ptr<ImagesInfo>, DateTime> handler) -> Task<> {
    co_await WaitForAbTests();
    self.RequestJson(
        GetTargetLibraryFile(), AppData::LibraryFileDate.Get(),
        [handler](const Json& response, DateTime date) {
          auto catalogue = OnLibraryNeedToUpdate(response);
          if (!catalogue) return false;
          if (handler) handler(std::move(catalogue), date);
          return true;
        },
        MakeCallback(&OnLibraryIsLastVersion));
  }(*this, std::move(handler)));
}

void ServerConnector::GetCategoriesList(Action<std::shared_ptr<CategoriesInfo>, DateTime> handler) {
  if (!IsReachable()) return;
  RequestJson(ServerPaths::kCategories, AppData::CategoryFileDate.Get(),
              [handler](const Json& response, DateTime date) {
                auto categories = ListOf<CategoriesInfo, CategoryInfo>(ServerPaths::kCategories, response);
                if (!categories) return false;
                if (handler) handler(std::move(categories), date);
                return true;
              });
}

void ServerConnector::GetBookList(Action<std::shared_ptr<BooksInfo>, DateTime> handler) {
  if (!IsReachable()) return;
  RequestJson(ServerPaths::kBookList, AppData::BookFileDate.Get(), [handler](const Json& response, DateTime date) {
    auto books = ListOf<BooksInfo, BookInfo>(ServerPaths::kBookList, response);
    if (!books) return false;
    if (handler) handler(std::move(books), date);
    return true;
  });
}

void ServerConnector::GetCorrectedImagesList(Action<Corrections, DateTime> handler) {
  RequestJson(ServerPaths::kCorrectedImages, AppData::CorrectedImagesFileDate.Get(),
              [handler](const Json& response, DateTime date) {
                const Json* data = JsonParser::GetObjectFromJson("data", response);
                if (!data || !data->is_object()) return false;
                Corrections corrections;
                for (const auto& [id, value] : data->items()) {
                  if (!value.is_string()) continue;
                  corrections.emplace_back(id, DateTime::Parse(value.get<std::string>()).value_or(Clock::Now()));
                }
                if (handler) handler(std::move(corrections), date);
                return true;
              });
}

void ServerConnector::GetOneLangLockit(std::string fileName, bool force,
                                       Action<std::shared_ptr<OneLanguageLockitInfo>, DateTime> handler) {
  if (!IsReachable()) return;
  const std::string path = std::string(LOCKIT_FOLDER) + fileName;
  const DateTime stored = force ? DateTime::Min() : AppData::LockitFileDate.Get();
  ChooseHostAndRequestForBinaryResponse(
      path, stored,
      [handler, path](std::optional<Bytes> bytes, DateTime date) {
        if (!bytes) return;  // No host delivered.
        std::exception_ptr error;
        auto table = Serializer::LoadFromStream<OneLanguageLockitInfo>(*bytes, &error);
        if (handler) handler(table, date);
        if (!table) {
          AnalyticsManager::Instance().GameDataError(GDE_Type::ContentFile, GDE_Mode::Main, GDE_ErrorType::parse_error,
                                                     path, DescribeException(error), true);
        }
      },
      {}, true, {}, kNoTimeLimit);
}

void ServerConnector::GetImageAsset(const std::shared_ptr<ImageInfo>& imageInfo, FileHandler handler) {
  if (!imageInfo) throw std::invalid_argument("imageInfo");
  const auto url = imageInfo->Url();
  if (!url) throw std::invalid_argument("imageInfo.Url is null. ImageInfo id: " + imageInfo->Id);
  GetImageAsset(url, std::move(handler));
}

void ServerConnector::GetImageAsset(const std::optional<std::string>& serverFile, FileHandler handler) {
  if (!serverFile) throw std::invalid_argument("serverFile");
  ChooseHostAndRequestForBinaryResponse(*serverFile, DateTime::Min(), AsFileHandler(std::move(handler)), {}, false, {},
                                        kNoTimeLimit);
}

void ServerConnector::GetImageAsset3D(const std::shared_ptr<ImageInfo>& imageInfo, FileHandler handler) {
  if (!imageInfo) throw std::invalid_argument("imageInfo");
  auto url = imageInfo->Url();
  if (!url) throw std::invalid_argument("imageInfo.Url is null. ImageInfo id: " + imageInfo->Id);
  url->replace(url->size() - std::string_view(".png").size(), std::string::npos, ".3d");
  GetImageAsset(url, std::move(handler));
}

void ServerConnector::GetGif(std::string path, DateTime currentVersion, FileHandler handler,
                             Action<> actualVersionHandler) {
  ChooseHostAndRequestForBinaryResponse(std::move(path), currentVersion, AsFileHandler(std::move(handler)),
                                        std::move(actualVersionHandler), true, {}, kNoTimeLimit);
}

void ServerConnector::IsBannersUpdated(std::string assetName, Action<bool> handler) {
  const DateTime stored = AppData::BannersFileDate.Get();
  ChooseHostAndCheckLastModified(std::move(assetName), stored, [handler, stored](DateTime date) {
    if (handler) handler(date > stored);
  });
}

void ServerConnector::GetBannersAssetBundle(std::string assetName, BytesHandler handler, bool) {
  ChooseHostAndRequestForBinaryResponse(std::move(assetName), AppData::BannersFileDate.Get(), std::move(handler), {},
                                        true, {}, kNoTimeLimit);
}

void ServerConnector::IsMetaBundleUpdated(std::string assetName, Action<bool, DateTime> handler) {
  const DateTime stored = AppData::MetaBundleFileDate.Get();
  ChooseHostAndCheckLastModified(std::move(assetName), stored, [handler, stored](DateTime date) {
    if (handler) handler(date > stored, date);
  });
}

void ServerConnector::SurveyRequestBase(std::string attributionNetworkName, bool post,
                                        Action<bool, const HttpResponse&> callback,
                                        std::shared_ptr<CancellationSource> cancellationTokenSource) {
  HttpRequest request = ContentLimits::RequestFor(
      post ? HttpMethod::Post : HttpMethod::Get,
      std::string(ServerPaths::kSurveyEndpoint) +
          "survey?type=" + (attributionNetworkName == kOrganic ? "survey_organic" : "survey_ad"));
  if (post) request.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
  const std::pair<std::string_view, std::optional<std::string>> headers[] = {
      {"x-tern-tuid", CorvaLunePluginWrapper::Instance().GetTUID()},
      {"x-tern-installation-id", SystemToolsWrapper::GetInstanceId()},
      {"x-tern-advertising-id", SystemToolsWrapper::GetUid()},
      {"x-tern-adid", SystemToolsWrapper::GetAdjustId()}};
  for (const auto& [name, value] : headers) {
    if (value) {
      request.headers.emplace_back(name, *value);
    } else {
      Log::Warning("The header has a null key or value! It will not be added to the request");
    }
  }
  Routine::Start(this,
                 [](HttpRequest request, Action<bool, const HttpResponse&> callback,
                    std::shared_ptr<CancellationSource> cancellation) -> Task<> {
                   HttpResponse response;
                   try {
                     response = co_await Http::Fetch(std::move(request),
                                                     cancellation ? cancellation->Token() : CancellationToken());
                   } catch (const OperationCanceled&) {
                     response = HttpResponse::Failure(HttpResult::Aborted, "Canceled");
                   }
                   if (callback) callback(response.Succeeded(), response);
                 }(std::move(request), std::move(callback), std::move(cancellationTokenSource)));
}

void ServerConnector::SendSurveyCompleted(std::string attributionNetworkName, Action<bool> callback) {
  SurveyRequestBase(
      std::move(attributionNetworkName), true,
      [callback](bool success, const HttpResponse&) {
        if (callback) callback(success);
      },
      nullptr);
}

void ServerConnector::GetSurveyAvailable(std::string attributionNetworkName, Action<bool, bool> callback,
                                         std::shared_ptr<CancellationSource> cancellationTokenSource) {
  SurveyRequestBase(
      std::move(attributionNetworkName), false,
      [callback](bool success, const HttpResponse& response) {
        if (callback) callback(success, response.Header(kSurveyHeader) == "1");
      },
      std::move(cancellationTokenSource));
}

}  // namespace dotloom
