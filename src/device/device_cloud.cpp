// The account's cloud save slots, kept as files in the cloud folder (--cloud-dir). Any folder that a sync tool shares
// links two machines: a slot is written whole and atomically, so another machine reads the old content or the new,
// never a mix.
//
// Every run starts signed out. Each call answers later, on the main thread and in the order of the calls, to the
// listener object that the game named:
//   "Authenticated"  "1" or "0"
//   "SaveGameOpened" {"status": ..., "name": ...}  (opening a slot that holds nothing succeeds)
//   "ReadSave"       the status, a line break, then the slot's bytes (none for an empty or absent slot)
//   "UpdateSave"     {"status": ..., "name": ...}
//   "Listed"         {"status": ..., "slots": [{"name": ..., "size": ...}, ...]}
// A slot name that is no plain file name is refused with "BadInputError", naming it, and touches no file.
//
// Machines that share the folder take turns at writing it: each commit holds the folder's lock file while it writes,
// and gives up with "TimeoutError" when another machine holds it too long. "CommitTogether" writes several slots in
// one turn, and only while its last slot still holds what the game last read of it: otherwise it writes nothing and
// answers "ConflictError", so that the game reads again, merges and tries once more.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "base/files.h"
#include "base/log.h"
#include "device/device.h"
#include "engine/platform/application.h"

namespace dotloom {
namespace {

constexpr char kSavedGames[] = "com.helpers.SavedGames";
constexpr char kSuccess[] = "Success";
constexpr char kBadInput[] = "BadInputError";
constexpr char kNotOpen[] = "NotOpenError";
constexpr char kInternalError[] = "InternalError";
constexpr char kNotSignedIn[] = "NotAuthorized";
constexpr char kConflict[] = "ConflictError";
constexpr char kTimeout[] = "TimeoutError";
constexpr char kWriteCheck[] = ".write-check";
constexpr char kLockFile[] = ".lock";
constexpr char kTemporaryMark[] = ".unfinished-write-";
// A turn at writing takes a few milliseconds; a machine that holds the lock much longer has hung.
constexpr auto kLockWait = std::chrono::seconds(2);
constexpr auto kLockPoll = std::chrono::milliseconds(5);
// A slot is a small record; anything larger is no slot of this game.
constexpr size_t kSlotLimit = size_t{64} << 20;

// The folder's lock file, held until destroyed; it lets go by itself when the program dies.
class FolderTurn {
 public:
  explicit FolderTurn(const std::filesystem::path& folder) {
    m_file = ::open((folder / kLockFile).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, kLockMode);
    if (m_file < 0) return;
    for (const auto until = std::chrono::steady_clock::now() + kLockWait;; std::this_thread::sleep_for(kLockPoll)) {
      if (::flock(m_file, LOCK_EX | LOCK_NB) == 0) {
        m_held = true;
        return;
      }
      if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= until) return;
    }
  }
  ~FolderTurn() {
    if (m_file >= 0) ::close(m_file);
  }
  FolderTurn(const FolderTurn&) = delete;
  FolderTurn& operator=(const FolderTurn&) = delete;

  bool Held() const { return m_held; }

 private:
  static constexpr mode_t kLockMode = 0644;
  int m_file = -1;
  bool m_held = false;
};

class CloudSlots : public DevicePart {
 public:
  void Start(Device& device) override {
    m_device = &device;
    device.Answer(kSavedGames, "IsAuthenticated", [this] { return m_signedIn; });
    device.Answer(kSavedGames, "Activate", [] {});
    device.Answer(kSavedGames, "Authenticate", [this](const std::string& listener) {
      m_signedIn = FolderTakesWrites();
      m_device->SendTo(listener, "Authenticated", m_signedIn ? "1" : "0");
    });
    device.Answer(kSavedGames, "Open", [this](const std::string& name, const std::string& listener) {
      const char* status = Check(name, /*mustBeOpen=*/false);
      if (status == kSuccess) m_open.insert(name);
      Report(listener, "SaveGameOpened", status, name);
    });
    device.Answer(kSavedGames, "Read", [this](const std::string& name, const std::string& listener) {
      std::string answer = Check(name, /*mustBeOpen=*/true);
      std::string bytes;
      if (answer == kSuccess) {
        try {
          bytes = ReadTextFile(Folder() / name, kSlotLimit);
        } catch (const FileError& error) {
          if (!error.IsMissing()) {
            Log::Error(std::string("A cloud slot could not be read: ") + error.what());
            answer = kInternalError;
          }
        }
      }
      m_device->SendTo(listener, "ReadSave", answer + "\n" + bytes);
    });
    device.Answer(kSavedGames, "Commit",
                  [this](const std::string& name, const Bytes& data, const std::string& listener) {
                    const char* status = Check(name, /*mustBeOpen=*/true);
                    if (status == kSuccess) status = Write({{name, std::string(data.begin(), data.end())}}, {});
                    Report(listener, "UpdateSave", status, name);
                  });
    device.Answer(kSavedGames, "CommitTogether",
                  [this](const std::vector<std::string>& names, const std::vector<std::string>& contents,
                         const std::string& expected, const std::string& listener) {
                    const std::string last = names.empty() ? std::string() : names.back();
                    const char* status = Check(last, /*mustBeOpen=*/true);
                    for (const std::string& name : names) {
                      if (status == kSuccess) status = Check(name, /*mustBeOpen=*/false);
                    }
                    if (status == kSuccess && names.size() != contents.size()) status = kBadInput;
                    if (status == kSuccess) {
                      std::vector<std::pair<std::string, std::string>> slots;
                      for (size_t i = 0; i < names.size(); ++i) slots.emplace_back(names[i], contents[i]);
                      status = Write(slots, expected);
                    }
                    Report(listener, "UpdateSave", status, last);
                  });
    device.Answer(kSavedGames, "List", [this](const std::string& listener) {
      nlohmann::json slots = nlohmann::json::array();
      if (m_signedIn) {
        std::vector<FolderEntry> entries = ListFolder(Folder());
        std::ranges::sort(entries, {}, &FolderEntry::name);
        for (const FolderEntry& entry : entries) {
          if (entry.isFolder || Check(entry.name, /*mustBeOpen=*/false) != kSuccess) continue;
          if (entry.name.starts_with(kTemporaryMark)) continue;
          std::error_code error;
          const auto size = std::filesystem::file_size(Folder() / entry.name, error);
          if (!error) slots.push_back({{"name", entry.name}, {"size", size}});
        }
      }
      m_device->SendTo(listener, "Listed",
                       nlohmann::json{{"status", m_signedIn ? kSuccess : kNotSignedIn}, {"slots", slots}}.dump());
    });
  }

 private:
  static std::filesystem::path Folder() { return Application::Settings().cloudFolder; }

  // Writes the slots in order in one turn at the folder. With `expected`, only while the last slot holds that (an
  // absent slot holds nothing).
  static const char* Write(const std::vector<std::pair<std::string, std::string>>& slots,
                           const std::optional<std::string>& expected) {
    try {
      std::filesystem::create_directories(Folder());
      const FolderTurn turn(Folder());
      if (!turn.Held()) return kTimeout;
      if (expected && Holds(slots.back().first) != *expected) return kConflict;
      for (const auto& [name, content] : slots) WriteFileAtomically(Folder() / name, content);
      return kSuccess;
    } catch (const std::exception& error) {
      Log::Error(std::string("A cloud slot could not be written: ") + error.what());
      return kInternalError;
    }
  }

  static std::string Holds(const std::string& name) {
    try {
      return ReadTextFile(Folder() / name, kSlotLimit);
    } catch (const FileError& error) {
      if (error.IsMissing()) return {};
      throw;
    }
  }

  const char* Check(const std::string& name, bool mustBeOpen) const {
    if (!m_signedIn) return kNotSignedIn;
    if (!IsSafeFileName(name) || name == kWriteCheck || name == kLockFile) return kBadInput;
    if (mustBeOpen && !m_open.contains(name)) return kNotOpen;
    return kSuccess;
  }

  void Report(const std::string& listener, const char* method, const std::string& status, const std::string& name) {
    m_device->SendTo(listener, method, nlohmann::json{{"status", status}, {"name", name}}.dump());
  }

  // Signing in is being able to keep slots: a folder that cannot be made or written to refuses it.
  static bool FolderTakesWrites() {
    if (Folder().empty()) return false;
    try {
      std::filesystem::create_directories(Folder());
      WriteFileAtomically(Folder() / kWriteCheck, std::string_view("ok"));
      std::filesystem::remove(Folder() / kWriteCheck);
      return true;
    } catch (const std::exception& error) {
      Log::Warning(std::string("The cloud folder takes no saves: ") + error.what());
      return false;
    }
  }

  Device* m_device = nullptr;
  bool m_signedIn = false;
  std::set<std::string> m_open;
};
DOTLOOM_DEVICE_PART(CloudSlots)

}  // namespace
}  // namespace dotloom
