/*
 * Appends errors and exceptions to a text file named after the version's digits and composes
 * messages to support. Initialize comes first: it sets the digits that LogFilePath needs, hooks
 * the log and has GetSystemInfo write a header if the file is missing. From then on the hook
 * passes entries to HandleLog, which formats them into fullLog and empties that into
 * SaveLogToFile, where a count in AppData decides when the file starts anew. The two mail methods
 * gather their own facts and share Send.
 */
#include "game/core/exception_handler.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <utility>
#include <vector>

#include "base/clock.h"
#include "base/files.h"
#include "base/format.h"
#include "base/strings.h"
#include "base/type_name.h"
#include "engine/native/native_bridge.h"
#include "engine/platform/application.h"
#include "engine/render/graphics_device.h"
#include "engine/scene/node.h"
#include "engine/scene/sole.h"
#include "game/core/app_data/app_data.h"
#include "game/core/app_paths_config.h"
#include "game/core/game_helper.h"
#include "game/ui/localization/localization_manager.h"

namespace dotloom {

DOTLOOM_COMPONENT(ExceptionHandler)

namespace {

namespace fs = std::filesystem;

constexpr char kEntryPattern[] = "[{0:dd.MM.yyyy hh:mm:ss}] <{1}> {2}\n{3}";
constexpr char kHeaderRule[] = "======";
constexpr char kHeaderEnd[] = "===========================================";
constexpr char kEmailClass[] = "com.helpers.SendEmail";
constexpr char kEmailMethod[] = "Send";
constexpr char kLogSubject[] = "Gallery Bug";
constexpr char kMessageSubject[] = "Dotloom: Color by number";

std::string TrueOrFalse(bool value) { return value ? "True" : "False"; }

std::string OperatingSystem() {
  utsname name{};
  if (uname(&name) != 0) return "Linux";
  return std::string(name.sysname) + " " + name.release;
}

std::string ProcessorType() {
  std::ifstream cpuInfo("/proc/cpuinfo");
  for (std::string line; std::getline(cpuInfo, line);) {
    // The file repeats this line for each processor, so the first match is enough. Where there is
    // no such line, the machine type, such as x86_64, stands in.
    if (line.starts_with("model name")) return std::string(Trim(line.substr(line.find(':') + 1)));
  }
  utsname name{};
  return uname(&name) == 0 ? name.machine : "";
}

std::string DeviceModel() {
  // A missing or unreadable file leaves model empty instead of throwing, which leads to "PC".
  std::ifstream product("/sys/class/dmi/id/product_name");
  std::string model;
  std::getline(product, model);
  return model.empty() ? "PC" : model;
}

int64_t SystemMemoryMegabytes() {
  constexpr int64_t kMegabyte = 1 << 20;
  // The first factor is widened so that the product has 64 bits even where long has 32: 4194304
  // pages of 4096 bytes give 16384.
  return int64_t{sysconf(_SC_PHYS_PAGES)} * sysconf(_SC_PAGESIZE) / kMegabyte;
}

// The device facts of the header, in its order. A desktop has no battery that the game knows of.
std::vector<std::pair<std::string, std::string>> SystemFacts() {
  // Null while there is no device; the facts that depend on it then become empty text, 0 or False.
  const GraphicsDevice* graphics = GraphicsDevice::Current();
  const std::string graphicsName = graphics ? graphics->Name() : "";
  const std::string maxTexture = graphics ? std::to_string(graphics->MaxTextureSide()) : "0";
  return {
      {"SystemInfo.batteryLevel = ", "-1"},
      {"SystemInfo.graphicsDeviceName = ", graphicsName},
      {"SystemInfo.graphicsDeviceVersion = ", graphics ? "OpenGL ES 3.0" : ""},
      {"SystemInfo.operatingSystem = ", OperatingSystem()},
      {"SystemInfo.processorType = ", ProcessorType()},
      {"SystemInfo.batteryStatus = ", "Unknown"},
      {"SystemInfo.deviceType = ", "Desktop"},
      {"SystemInfo.deviceModel = ", DeviceModel()},
      {"SystemInfo.graphicsMemorySize = ", "0"},
      {"SystemInfo.graphicsMultiThreaded = ", TrueOrFalse(false)},
      {"SystemInfo.graphicsShaderLevel = ", graphics ? "30" : "0"},
      {"SystemInfo.maxTextureSize = ", maxTexture},
      {"SystemInfo.operatingSystemFamily = ", "Linux"},
      {"SystemInfo.processorCount = ", std::to_string(std::thread::hardware_concurrency())},
      {"SystemInfo.processorFrequency = ", "0"},
      {"SystemInfo.supportedRenderTargetCount = ", graphics ? "4" : "0"},
      {"SystemInfo.supports2DArrayTextures = ", TrueOrFalse(graphics != nullptr)},
      {"SystemInfo.supports3DRenderTextures = ", TrueOrFalse(graphics != nullptr)},
      {"SystemInfo.supports3DTextures = ", TrueOrFalse(graphics != nullptr)},
      {"SystemInfo.systemMemorySize = ", std::to_string(SystemMemoryMegabytes())},
      {"SystemInfo.PersistentDataPath = ", AppPathsConfig::SavesPath()},
      {"SystemInfo.ChangePersistentDataPath = ", TrueOrFalse(AppData::ChangePersistentDataPath.Get())},
  };
}

// "1.4.12" becomes "1412".
std::string VersionDigits() {
  std::string digits;
  for (const char letter : Application::Version()) {
    if (letter >= '0' && letter <= '9') digits.push_back(letter);
  }
  return digits;
}

std::string CurrentLanguageName() { return std::string(EnumName(LocalizationManager::Instance().CurrentLanguage())); }

// An empty attachment picks the shorter call. A native failure ends here as a logged error, so
// callers get no sign of it.
void Send(std::string_view subject, const std::string& body, const std::string& attachment) {
  try {
    // The first argument is the platform's activity, which the native side knows itself.
    if (attachment.empty()) {
      NativeBridge::Call(kEmailClass, kEmailMethod, NativeValue(), subject, AppPathsConfig::kSupportEmail, body);
    } else {
      NativeBridge::Call(kEmailClass, kEmailMethod, NativeValue(), subject, AppPathsConfig::kSupportEmail, body,
                         attachment);
    }
  } catch (const NativeError& error) {
    Log::Error(std::string("No message to support could be written: ") + error.what());
  }
}

}  // namespace

Handle<ExceptionHandler> ExceptionHandler::Instance() {
  static std::mutex creating;
  // This first look takes no lock; callers that find nothing queue on it, so that one of them
  // makes the node and the others get it from GetOrMake.
  if (const Handle<ExceptionHandler> live = Sole<ExceptionHandler>::Get()) return live;
  const std::scoped_lock lock(creating);
  // OnCreate makes the node persistent.
  return Sole<ExceptionHandler>::GetOrMake(
      {.nodeName = "Singleton: " + FullTypeName(typeid(ExceptionHandler)), .persistent = false});
}

void ExceptionHandler::OnCreate() {
  // An instance that Register refuses takes its whole node with it; nothing of this object may be
  // used after DestroyNow.
  if (!Sole<ExceptionHandler>::Register(this)) return GetNode()->DestroyNow();
  GetNode()->MakePersistent();
}

void ExceptionHandler::Initialize() {
  if (initialized) return;
  ver = VersionDigits();
  initialized = true;
  fullLog.clear();
  // Must be set before the hook compares against it. The thread that calls Initialize is the one
  // whose entries are kept.
  m_mainThread = std::this_thread::get_id();
  Log::AddHook(this, [this](const LogEntry& entry) {
    // fullLog and the write count have no lock, so entries logged on other threads are left out.
    if (std::this_thread::get_id() == m_mainThread) HandleLog(entry.message, entry.context, entry.level);
  });
  GetSystemInfo();
}

std::string ExceptionHandler::LogFilePath() const {
  return AppPathsConfig::GetPersistantPath() + "/log" + ver + ".txt";
}

void ExceptionHandler::GetSystemInfo() {
  std::error_code ignored;
  // With an error code, exists answers false instead of throwing, so a path that cannot be checked
  // counts as missing.
  if (fs::exists(LogFilePath(), ignored)) return;
  const std::string savesPath = AppPathsConfig::SavesPath();
  // The first saves path is remembered, and a different one later raises the flag. This has to
  // come before SystemFacts, which prints that flag.
  if (IsNullOrEmpty(AppData::PersistentDataPath.Get())) AppData::PersistentDataPath.Set(savesPath);
  if (AppData::PersistentDataPath.Get() != savesPath) AppData::ChangePersistentDataPath.Set(true);
  try {
    fullLog += kHeaderRule + Clock::Now().ToString() + kHeaderRule + "\n";
    fullLog += "====== SessionId = " + std::to_string(AppData::SessionId.Get()) + kHeaderRule + "\n";
    for (const auto& [label, value] : SystemFacts()) fullLog += label + value + "\n";
    fullLog += std::string(kHeaderEnd) + "\n\n\n";
    // exchange empties fullLog before the write starts, so a failed write does not leave the
    // header behind to be written twice.
    SaveLogToFile(std::exchange(fullLog, {}));
  } catch (const std::exception& error) {
    // If collecting the facts failed, the part gathered so far is still in fullLog and this line
    // ends it; if the write failed, this line stands alone.
    fullLog += std::string("SystemInfo.Error = ") + error.what();
    try {
      SaveLogToFile(std::exchange(fullLog, {}));
    } catch (const std::exception&) {
      // A full disk must not stop the start; without a file the header is tried again next time.
    }
  }
}

void ExceptionHandler::HandleLog(const std::string& message, const std::string& stackTrace, LogLevel kind) {
  if (kind != LogLevel::Error && kind != LogLevel::Exception) return;
  const char* kindName = kind == LogLevel::Error ? "Error" : "Exception";
  fullLog += Format(kEntryPattern, Clock::Now(), kindName, message, stackTrace) + "\n";
  try {
    SaveLogToFile(std::exchange(fullLog, {}));
  } catch (const std::exception&) {
    // The log cannot log its own failure; what it could not write is dropped.
  }
}

void ExceptionHandler::SaveLogToFile(std::string_view text) {
  const std::string path = LogFilePath();
  std::error_code ignored;
  // With the count at 50 and the file present, the count goes to 0, the file is deleted and this
  // write becomes number 1 of the next file. A header uses up one of the 50.
  if (fs::exists(path, ignored) && AppData::SessionIdException.Get() >= kWritesPerFile) {
    AppData::SessionIdException.Set(0);
    fs::remove(path, ignored);
  }
  // Counted before the file is opened, so a write that fails counts too.
  AppData::SessionIdException.Set(AppData::SessionIdException.Get() + 1);
  std::ofstream file(path, std::ios::binary | std::ios::app);
  if (!file) throw FileError(errno, "open", path);
  file.write(text.data(), static_cast<std::streamsize>(text.size()));
  // Flushing here lets a full disk show as an error; left to the destructor, the failure would go
  // unnoticed.
  if (!file.flush()) throw FileError(errno, "append to", path);
}

// Initialize must have run, since the path of the attached file contains the digits it sets.
void ExceptionHandler::SendLogToEmail() {
  std::string body;
  body += "App version = " + Application::Version() + " OS version : " + OperatingSystem() + "\n";
  body += "Device Model = " + DeviceModel() + "\n";
  body += "Current Language = " + CurrentLanguageName() + "\n";
  body += "Type Connection = " + GameHelper::HelperConnection() + "\n";
  body += "GPServiceEnable = " + TrueOrFalse(AppData::GPServiceEnable.Get()) + "\n";
  // The engine keeps no crash report of its own, so the "-=== CrashReport===-" section never appears.
  Send(kLogSubject, body, LogFilePath());
}

void ExceptionHandler::SendToEmail() {
  std::string body = "\n";
  body += "Android version = " + Application::Version() + " Android : " + OperatingSystem() + "\n";
  body += "Device Model = " + DeviceModel() + "\n";
  body += "Current Language = " + CurrentLanguageName() + "\n";
  body += "Type Connection = " + GameHelper::HelperConnection() + "\n";
  body += "GPServiceEnable = " + TrueOrFalse(AppData::GPServiceEnable.Get()) + "\n";
  Send(kMessageSubject, body, "");
}

}  // namespace dotloom
