// The one client of the content server: every list, text table, picture, model and bundle travels through it.
//
// Each request walks the content hosts, the current one first, and hands back what the first host that delivers
// sent. Files are fetched only when their Last-Modified date is later than the date the caller stored for its copy.
// Main thread only, except for the JSON parse, which runs on a worker.
#pragma once

#include <map>
#include <optional>

#include "base/date_time.h"
#include "base/event.h"
#include "base/json.h"
#include "engine/net/http_message.h"
#include "engine/tasks/cancellation.h"
#include "engine/tasks/task.h"

namespace dotloom {

struct ApiUrlInfo;
struct BooksInfo;
class CategoriesInfo;
class ImageInfo;
class ImagesInfo;
class OneLanguageLockitInfo;

class ServerConnector : public Object {
 public:
  static constexpr std::string_view LOCKIT_FOLDER = "data/lockit/";
  static constexpr std::string_view LAST_MODIFIED_KEY = "LAST-MODIFIED";

  // Takes the JSON tree, or the text as a JSON string when no parsing was asked for, and the file's date. Answers
  // whether it took the content; a handler that throws counts as one that did not. Merged requests tell handlers and
  // callbacks apart by identity, so keep the pointer to pass the same one again.
  using TextHandler = std::shared_ptr<const std::function<bool(const Json& response, DateTime date)>>;
  using Callback = std::shared_ptr<const Action<>>;
  // No bytes when no host delivered.
  using BytesHandler = Action<std::optional<Bytes>, DateTime>;
  // Whether bytes came that are not empty, and the bytes.
  using FileHandler = Action<bool, std::optional<Bytes>>;
  using Corrections = std::vector<std::pair<std::string, DateTime>>;

  static TextHandler MakeHandler(std::function<bool(const Json&, DateTime)> handler);
  static Callback MakeCallback(Action<> callback);

  ServerConnector();

  // Raised when the internet becomes reachable, also by the first check when it is reachable at start.
  Event<> OnInternetAppeared;

  // Starts the reachability watch: a check now, and then every 5 s.
  void Init();

  void ChooseHostAndRequestForTextResponse(std::string targetFile, DateTime currentVersionDateTime, TextHandler handler,
                                           Callback actualVersionHandler, bool parseJson, Callback onFailed,
                                           float timeout);
  // On failure of every host: onFailed, then the handler with no bytes and the minimum date.
  void ChooseHostAndRequestForBinaryResponse(std::string targetFile, DateTime currentVersionDateTime,
                                             BytesHandler handler, Action<> actualVersionHandler, bool withTimeCheck,
                                             Action<> onFailed, float timeout);
  // Answers the server's date, the minimum date for one without a date, or the stored date when no host answers.
  void ChooseHostAndCheckLastModified(std::string targetFile, DateTime currentVersion, Action<DateTime> handler);

  // The same requests as routines that the caller runs itself.
  Task<> GetRequestForTextResponseEnumerator(std::string targetFile, DateTime currentVersionDateTime,
                                             TextHandler handler, Callback actualVersionHandler, bool parseJson,
                                             Callback onFailed, float timeout);
  Task<> GetRequestForBytesResponseEnumerator(std::string targetFile, DateTime currentVersionDateTime,
                                              BytesHandler handler, Action<> actualVersionHandler, bool withTimeCheck,
                                              Action<> onFailed, float timeout);

  // Single transfers to a full address, on no host list.
  void SendDirectServerRequestForTextResponse(std::string url,
                                              Action<bool, std::optional<std::string>, HttpHeaders> handler,
                                              float timeout);
  void SendDirectServerRequestForBinaryResponse(std::string url,
                                                Action<bool, std::optional<Bytes>, HttpHeaders> handler, float timeout);
  // `lastModified` is not used.
  void SendDirectServerRequestForCheckLastModified(std::string url, DateTime lastModified,
                                                   Action<bool, DateTime> handler, float timeout);
  // A GET, or a POST with an empty form, to the survey endpoint with the player's ids as headers.
  void SurveyRequestBase(std::string attributionNetworkName, bool post, Action<bool, const HttpResponse&> callback,
                         std::shared_ptr<CancellationSource> cancellationTokenSource);

  // The current host, or the default one.
  static std::string GetBestHost();
  // A host list names the built-in tree or servers on the network; a game keeps to the kind it was started with.
  static bool IsHostOfTheStartedKind(std::string_view host);
  // The catalogue file that the remote switches and the pending migration choose.
  static std::string GetTargetLibraryFile();

  // The server's files. Those with a reach check do nothing at all while the internet cannot be reached.
  void GetApiUrlInfo(Action<std::shared_ptr<ApiUrlInfo>> handler);
  void GetImagesList(Action<std::shared_ptr<ImagesInfo>, DateTime> handler);
  void GetCategoriesList(Action<std::shared_ptr<CategoriesInfo>, DateTime> handler);
  void GetBookList(Action<std::shared_ptr<BooksInfo>, DateTime> handler);
  void GetCorrectedImagesList(Action<Corrections, DateTime> handler);
  // Hands over null when the bytes are no table.
  void GetOneLangLockit(std::string fileName, bool force,
                        Action<std::shared_ptr<OneLanguageLockitInfo>, DateTime> handler);
  // These throw std::invalid_argument for a missing record, path or server address.
  void GetImageAsset(const std::shared_ptr<ImageInfo>& imageInfo, FileHandler handler);
  void GetImageAsset(const std::optional<std::string>& serverFile, FileHandler handler);
  void GetImageAsset3D(const std::shared_ptr<ImageInfo>& imageInfo, FileHandler handler);
  void GetGif(std::string path, DateTime currentVersion, FileHandler handler, Action<> actualVersionHandler);
  void IsBannersUpdated(std::string assetName, Action<bool> handler);
  // `isForce` has no effect.
  void GetBannersAssetBundle(std::string assetName, BytesHandler handler, bool isForce);
  // Whether the server's copy is newer than the stored date, and the server's date. The caller stores that date once
  // it has the file, so that a failed download is tried again.
  void IsMetaBundleUpdated(std::string assetName, Action<bool, DateTime> handler);
  void SendSurveyCompleted(std::string attributionNetworkName, Action<bool> callback);
  // Success, and whether a survey is available.
  void GetSurveyAvailable(std::string attributionNetworkName, Action<bool, bool> callback,
                          std::shared_ptr<CancellationSource> cancellationTokenSource);

  // The stored catalogue is the server's latest.
  static void OnLibraryIsLastVersion();
  // The JSON list of the catalogue as a catalogue: null unless it is a list of at least one entry. Records whose id
  // could not name a file are left out, and reported.
  static std::shared_ptr<ImagesInfo> OnLibraryNeedToUpdate(const Json& response);

  // How many text requests are under way, by file.
  size_t RequestsInProgress() const { return _requestsInProgress.size(); }
  // A request for the file joins this one and is answered when it ends.
  bool IsRequestInProgress(const std::string& targetFile) const { return _requestsInProgress.contains(targetFile); }

 private:
  struct Entry {
    std::vector<TextHandler> handlers;
    std::vector<Callback> onFailed;
    std::vector<Callback> actualVersionHandlers;
  };
  struct Candidates {
    std::vector<std::string> hosts;
    bool onDefaultHost = false;
  };

  Task<> TextRequest(std::string targetFile, DateTime stored, TextHandler handler, Callback actualVersionHandler,
                     bool parseJson, Callback onFailed, float timeout);
  Task<> BytesRequest(std::string targetFile, DateTime stored, BytesHandler handler, Action<> actualVersionHandler,
                      bool withTimeCheck, Action<> onFailed, float timeout);
  Task<> LastModifiedCheck(std::string targetFile, DateTime stored, Action<DateTime> handler);
  Task<> WatchReachability();
  Task<Candidates> ChooseCandidates();
  // A text request with JSON parsing, no time limit and no failure callback.
  void RequestJson(std::string_view path, DateTime stored, std::function<bool(const Json&, DateTime)> handler,
                   Callback actualVersionHandler = nullptr);

  std::map<std::string, Entry, std::less<>> _requestsInProgress;
  bool m_internetAvailable = false;
  bool m_watching = false;
};

namespace JsonParser {

// Follows a dotted path through objects; a missing level is skipped. Nothing for a tree that is no object.
const Json* GetObjectFromJson(std::string_view path, const Json& tree);

}  // namespace JsonParser
}  // namespace dotloom
