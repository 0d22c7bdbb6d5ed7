// The one door to the account's cloud save slots: signs the player in, keeps one queue of reads and saves, opens one
// slot at a time, uploads a local file whole and hands what a slot holds to the cloud sync. Owned by the cloud sync.
// Main thread only.
#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "base/event.h"

namespace dotloom {

// One read (slot to local file) or save (local file to slot).
struct RequestInfo {
  RequestInfo() = default;
  RequestInfo(std::string shortPath, std::string fileName, bool isSaving)
      : shortPath(std::move(shortPath)), fileName(std::move(fileName)), isSaving(isSaving) {}

  std::string shortPath;  // The local folder, ending with "/".
  std::string fileName;   // Also the slot's name.
  bool isSaving = false;
};

class GooglePlayConnector : public Object {
 public:
  // What the device's slots answer to.
  static constexpr char kNativeClass[] = "com.helpers.SavedGames";
  static constexpr char kListener[] = "GooglePlayConnector";
  // Passed to a record's handler when the cloud holds no copy of it.
  static constexpr char kEmpty[] = "empty";
  static constexpr char kCloudSuffix[] = "cloud";
  static constexpr char kSuccess[] = "Success";
  // A machine that keeps losing the race for the cloud's index or a small record gives up until its next save of it.
  static constexpr int kMostConflicts = 8;

  GooglePlayConnector();

  const std::string cloudInfoName = "cloudInfo.swl";

  static bool IsSignedIn();
  // Signs in, then asks for the four small records. The handler hears the result only when a sign-in was needed.
  void Init(Action<bool> handler = {});
  void Read(RequestInfo request);
  void Save(RequestInfo request);
  // Parks the queue while the game is in the background, once the saves have been synced.
  void ApplicationBackground(bool isPause);

  // Of two conflicting copies, each an integer as text, the index of the one to keep: the first, unless it is the
  // smaller. Nothing uses it: opening a slot keeps the copy saved last.
  static int ChooseConflictCopy(const std::string& first, const std::string& second);

  // Writes the cloud's index as it came beside the live file, in order: it is megabytes with thousands of works, and
  // the merge reads it from memory. Gives the copy's path.
  static std::string KeepIndexCopyInOrder(const std::string& slot, const std::string& bytes);

  // For tests and the scene's own checks.
  const std::vector<RequestInfo>& Queue() const { return requestsList; }

 private:
  void OnAuth();
  void OpenSave(const std::string& fileName);
  void OnMessage(const std::string& name, const std::string& data);
  void SaveGameOpened(const std::string& status, const std::optional<std::string>& metadataName);
  void ReadSave(const std::string& status, const std::string& bytes);
  // The cloud's index as it is now came, for a save of the index: merge this machine's news into it and commit the
  // result, with the work files whose rows change, while the cloud still holds what was read.
  void CommitMergedIndex(const std::string& status, const std::string& cloudBytes);
  // The cloud's settings or booster counts as they are now came, for an upload of them: take in what another machine
  // sent, then commit the merged record while the cloud still holds what was read.
  void CommitMergedRecord(const std::string& slot, const std::string& status, const std::string& cloudBytes);
  void OnListed(const std::string& data);
  void UpdateSave(const std::string& status, const std::optional<std::string>& metadataName);
  void OnGetCloudInfo(const std::string& slot, const std::string& bytes);
  void OnGetSettings(const std::string& slot, const std::string& bytes);
  void OnGetGameProgress(const std::string& slot, const std::string& bytes);
  void OnGetBoostersData(const std::string& slot, const std::string& bytes);
  void OnGetSavedWork(const std::string& slot, const RequestInfo& request, const std::string& bytes);
  // Writes a small record's cloud copy beside the live file; "empty" when there is nothing or it cannot be written.
  static std::string StoreCloudCopy(const std::string& slot, const std::string& bytes);
  static void DisableUpdatingIcon();
  void OpenHead();

  std::vector<RequestInfo> requestsList;
  std::deque<RequestInfo> readRequests;
  std::deque<RequestInfo> lostRequests;
  // The slots of each merged index commit under way, the index last.
  std::deque<std::vector<std::string>> m_commits;
  // By slot, the small records committed whose answers have yet to come, in order.
  std::map<std::string, std::deque<Bytes>> m_recordsSent;
  int m_conflicts = 0;                           // Merged index commits in a row that found the cloud changed.
  std::map<std::string, int> m_recordConflicts;  // The same for the small records, by slot.
  Action<bool> m_authHandler;
  bool m_authPending = false;
};

}  // namespace dotloom
