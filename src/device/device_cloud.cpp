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
// A slot name that is no plain file name is refused with "BadInputError", naming it, and touches no file.
#include <nlohmann/json.hpp>
#include <set>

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
constexpr char kWriteCheck[] = ".write-check";
// A slot is a small record; anything larger is no slot of this game.
constexpr size_t kSlotLimit = size_t{64} << 20;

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
                    if (status == kSuccess) {
                      try {
                        std::filesystem::create_directories(Folder());
                        WriteFileAtomically(Folder() / name, data);
                      } catch (const std::exception& error) {
                        Log::Error(std::string("A cloud slot could not be written: ") + error.what());
                        status = kInternalError;
                      }
                    }
                    Report(listener, "UpdateSave", status, name);
                  });
  }

 private:
  static std::filesystem::path Folder() { return Application::Settings().cloudFolder; }

  const char* Check(const std::string& name, bool mustBeOpen) const {
    if (!m_signedIn) return kNotSignedIn;
    if (!IsSafeFileName(name) || name == kWriteCheck) return kBadInput;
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
