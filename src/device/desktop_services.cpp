// What the phone's own helpers do, done the desktop's way: the app's wrapper class and activity, system facts, links,
// mail, sharing into the pictures folder, the clipboard, permissions and haptics.
//
// Links go to "Application"."OpenURL" (url). Other programs are started with an argument list and never through a
// shell, and only http, https, mailto and the game's own scheme are opened: each goes out as one argument that begins
// with its scheme, so it cannot pass for an option. When the program is missing or reports a failure, the player is
// told in a toast, as a phone says that no app could open a link; shared text is copied, and a toast says so too.
#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <regex>

#include "base/calendar_month.h"
#include "base/clock.h"
#include "base/files.h"
#include "base/strings.h"
#include "device/device.h"
#include "device/device_files.h"
#include "device/device_texts.h"
#include "device/locale_tag.h"
#include "engine/assets/embedded_files.h"
#include "engine/assets/image_codec.h"
#include "engine/native/native_bridge.h"
#include "engine/native/programs.h"
#include "engine/net/built_in_host.h"
#include "engine/platform/application.h"
#include "engine/platform/clipboard.h"
#include "engine/render/screen.h"
#include "engine/tasks/workers.h"

namespace dotloom {
namespace {

constexpr char kAppWrapper[] = "com.my.CorvaLuneWrapper";
constexpr char kActivity[] = "com.halvemoor.ZeraduvMainActivity";
constexpr char kSystemTool[] = "com.helpers.SystemTool";
constexpr char kBuildVersion[] = "android.os.Build$VERSION";
constexpr char kShareTool[] = "com.helpers.share.ShareTool";
constexpr char kMediaImages[] = "android.provider.MediaStore$Images$Media";
constexpr char kSharedImages[] = "EXTERNAL_CONTENT_URI";
constexpr char kPathColumn[] = "_data";
constexpr char kShareListener[] = "ShareWrapper";
// The channel a phone names when a shared picture went into its gallery, as a copy in the pictures folder does here.
constexpr char kGalleryChannel[] = "SaveIntoGalleryActivity";
constexpr char kClipboard[] = "com.helpers.MyClipboardManager";
constexpr char kMail[] = "com.helpers.SendEmail";
constexpr char kPermissions[] = "com.helpers.PermissionsController";
constexpr char kVibro[] = "com.helpers.VibroController";
constexpr char kLinks[] = "Application";
constexpr char kShippedEventFile[] = "event.bin";
constexpr char kOpsEventsFile[] = "ops_events/config.json";
constexpr char kOwnScheme[] = "zeraduv";
constexpr char kOpener[] = "xdg-open";
constexpr char kMailer[] = "xdg-email";
constexpr float kPointsPerInch = 160;
// The device's words, translated in device_texts.json.
constexpr char kNoOpener[] = "No program on this computer could open the link";
constexpr char kNoMailer[] = "No mail program on this computer could write the message";
constexpr char kCopied[] = "Copied, ready to paste wherever you want to share it";

// The shipped live-ops windows dated to the current month. The copy counts as changed when the month begins, so that a
// game that keeps last month's copy fetches this one.
void DateOpsEventsToTheMonth(Bytes& body, DateTime& modified) {
  std::optional<Json> windows = TryParseJson(std::string_view(reinterpret_cast<const char*>(body.data()), body.size()));
  if (!windows || !windows->is_array()) return;
  const CalendarMonth month = CalendarMonth::Of(Clock::Now());
  DateOpsEvents(*windows, month);
  body = ToBytes(ToJsonText(*windows, true));
  modified = std::max(modified, month.start);
}

std::string SchemeOf(std::string_view url) {
  static const std::regex scheme("^([A-Za-z][A-Za-z0-9+.-]*):");
  std::match_results<std::string_view::const_iterator> match;
  if (!std::regex_search(url.begin(), url.end(), match, scheme)) return {};
  return ToLowerAscii(match[1].str());
}

std::string PercentEncode(std::string_view text) {
  std::string encoded;
  for (const unsigned char c : text) {
    if (std::isalnum(c) || std::string_view("-_.~").find(static_cast<char>(c)) != std::string_view::npos) {
      encoded += static_cast<char>(c);
    } else {
      encoded += fmt::format("%{:02X}", c);
    }
  }
  return encoded;
}

// An address of the usual form, and nothing that a mail program could read as more than one.
bool IsMailAddress(std::string_view address) {
  static const std::regex form(R"([A-Za-z0-9._%+\-]+@[A-Za-z0-9.\-]+\.[A-Za-z]{2,})");
  return std::regex_match(address.begin(), address.end(), form);
}

const char* ImageEnding(ImageFormat format) {
  switch (format) {
    case ImageFormat::Jpeg: return ".jpg";
    case ImageFormat::Gif: return ".gif";
    case ImageFormat::Png: break;
  }
  return ".png";
}

std::filesystem::path PicturesFolder(const Device& device) {
  if (const auto setting = device.FactOr("app/pictures_folder", std::string()); !setting.empty()) return setting;
  // Without a window nobody looks at the pictures folder: shares stay with the run's own data.
  if (device.Settings().headless) return Application::DataFolder() / "Pictures";
  if (const char* xdg = std::getenv("XDG_PICTURES_DIR"); xdg && *xdg) return xdg;
  if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / "Pictures";
  return Application::DataFolder() / "Pictures";
}

void Toast(const Device& device, const char* english) {
  NativeBridge::Call(kSystemTool, "Toast", DeviceTexts::Translate(english, device.Settings().systemLocale), false);
}

class AppWrapper : public DevicePart {
 public:
  void Start(Device& device) override {
    const auto remote = [&device](const std::string& key) { return device.Fact("remote/" + key); };
    device.Answer(kAppWrapper, "Init", [](const std::string& codeName, bool oldUser) {});
    device.Answer(kAppWrapper, "GetBookLaunchDate",
                  [&device] { return device.FactOr("app/book_launch_date", std::string("1594555639")); });
    device.AnswerUnlessAnswered(kAppWrapper, "SendAnalyticEvent",
                                [](const std::string& event, const std::optional<std::string>& parameters) {
                                  DeviceFiles::AppendAnalytics(DeviceFiles::AnalyticsEvent(event, parameters));
                                });
    device.Answer(kAppWrapper, "GetTimeForReturnLibrary",
                  [&device] { return device.FactOr("app/return_library_seconds", 1800); });
    device.Answer(kAppWrapper, "openAppInPlayStore",
                  [](const std::string& appId) { Log::Info("The desktop has no store to open for " + appId); });
    device.Answer(kAppWrapper, "GetSizeIndicatorEnable", [] { return false; });
    device.Answer(kAppWrapper, "GetABTestGroup",
                  [&device](const std::string& test) { return device.FactOr("ab/groups/" + test, std::string()); });
    device.Answer(kAppWrapper, "SetABTestGroup", [](const std::string& test, const std::string& group) {});
    device.Answer(kAppWrapper, "LogSettingsEvent",
                  [](const std::string& name) { DeviceFiles::AppendAnalytics(Json{{"settings_event", name}}); });
    device.Answer(kAppWrapper, "ChancelNotification", [](const NativeValue& activity) {});
    device.Answer(kAppWrapper, "GetConfigEvent", [&device] { return ThemedEventConfig(device); });
    // By the calendar, as the themed event: a player meets the live-ops events of the content that comes with the
    // game whatever the date.
    BuiltInHost::SetRework(kOpsEventsFile, device.FactOr("app/ops_events_by_month", false)
                                               ? BuiltInHost::Rework(DateOpsEventsToTheMonth)
                                               : BuiltInHost::Rework());
    device.Answer(kAppWrapper, "GetEventEnable", [&device] { return device.FactOr("remote/toggle_events_on", 0); });
    device.Answer(kAppWrapper, "ClSetActiveScreen", [](const std::string& screen) {});
    device.Answer(kAppWrapper, "ClGetInterTimeout",
                  [&device] { return device.FactOr("remote/intertimeout_reward", 60); });
    device.Answer(kAppWrapper, "GetInterDelayEnable",
                  [&device] { return device.FactOr("remote/gamescreen_inter_delay", std::string()); });
    device.Answer(kAppWrapper, "GetConfigParamInt", [remote](const std::string& key, int fallback) {
      const Json* value = remote(key);
      return value ? JsonAs<int>(*value).value_or(fallback) : fallback;
    });
    device.Answer(kAppWrapper, "GetConfigParamBool", [remote](const std::string& key, bool fallback) {
      const Json* value = remote(key);
      return value ? JsonAs<int>(*value).value_or(fallback ? 1 : 0) == 1 : fallback;
    });
    device.Answer(kAppWrapper, "GetConfigParamString", [remote](const std::string& key, const std::string& fallback) {
      const Json* value = remote(key);
      return value ? JsonAs<std::string>(*value).value_or(fallback) : fallback;
    });
  }
};
DOTLOOM_DEVICE_PART(AppWrapper)

class SystemFacts : public DevicePart {
 public:
  void Start(Device& device) override {
    const auto locale = [&device] {
      return LocaleTag::ToSupported(device.Settings().systemLocale, LocaleTag::Supported());
    };
    const auto density = [] { return static_cast<double>(Screen::Dpi() / kPointsPerInch); };
    device.Answer(kActivity, "IsTablet", [](const NativeValue& activity) { return IsTabletScreen(); });
    device.Answer(kActivity, "GetSystemMemorySize", [&device] { return device.FactOr("phone/memory_mb", 4096); });
    device.Answer(kActivity, "isCanShowStatusBar", [] { return false; });
    device.Answer(kActivity, "ShowBar", [] {});
    device.Answer(kActivity, "setLightStatusBar", [] {});
    device.Answer(kActivity, "clearLightStatusBar", [] {});
    device.Answer(kActivity, "HideKeyBoard", [] {});
    device.Answer(kActivity, "CheckText", [] {});
    device.Answer(kActivity, "isTimeAutomatic", [&device] { return device.FactOr("phone/time_automatic", true); });
    device.Answer(kActivity, "moveTaskToBack", [](bool everything) {});
    device.Answer(kActivity, "GetIdBy", [](const std::string& installer) { return true; });
    device.Answer(kActivity, "getFirebaseId",
                  [&device] { return device.FactOr("ids/installation_id", std::string()); });
    device.Answer(kBuildVersion, "SDK_INT", [&device] { return device.FactOr("phone/api_level", 34); });

    device.Answer(kSystemTool, "GetAdid", [&device] { return device.FactOr("ids/advertising_id", std::string()); });
    device.Answer(kSystemTool, "getAdjustId", [] { return std::string(); });
    device.Answer(kSystemTool, "GetLocale", locale);
    device.Answer(kSystemTool, "GetInstallDate", [] { return Clock::Today().ToString("yyyy-MM-dd"); });
    device.Answer(kSystemTool, "LaunchPackageInstalled", [](const std::string& app) { return false; });
    device.Answer(kSystemTool, "isPackageInstalled", [](const std::string& app) { return false; });
    device.Answer(kSystemTool, "hasNavbarOnScreen", [&device] { return device.FactOr("phone/navigation_bar", false); });
    device.Answer(kSystemTool, "getNavbarMode", [] { return 0; });
    device.Answer(kSystemTool, "getAttributionAdNetworkName", [] { return std::string(); });
    device.Answer(kSystemTool, "getScreenDensity", density);
    // Until a part draws toasts, the message reaches the log.
    device.AnswerUnlessAnswered(kSystemTool, "Toast",
                                [](const std::string& message, bool longer) { Log::Info("Toast: " + message); });
    device.Answer(kSystemTool, "HeightStatusBar", [&device] { return device.FactOr("phone/status_bar_px", 0); });

    device.Answer(kPermissions, "CheckWritePermission", [&device] { return device.FactOr("permissions/write", true); });
    device.Answer(kPermissions, "RequestWritePermission", [] {});
    device.Answer(kVibro, "IsVibroAvailable", [] { return false; });
    device.Answer(kVibro, "PlayVibroRight", [] {});
    device.Answer(kVibro, "PlayVibroWrong", [] {});
  }
};
DOTLOOM_DEVICE_PART(SystemFacts)

class Sharing : public DevicePart {
 public:
  void Start(Device& device) override {
    m_device = &device;
    device.Answer(kLinks, "OpenURL", [this](const std::string& url) { OpenLink(url); });
    device.Answer(kClipboard, "copyToClipboard",
                  [](const NativeValue& activity, const std::string& text) { Clipboard::SetText(text); });
    device.Answer(kShareTool, "share",
                  [this](const std::string& headline, const std::string& subject, const std::string& text) {
                    Clipboard::SetText(text);  // The desktop has no share sheet; the text is ready to paste.
                    Toast(*m_device, kCopied);
                  });
    device.Answer(kShareTool, "shareImage",
                  [this](const std::string& headline, const std::string& subject, const std::string& text,
                         const std::string& path) {
                    const bool saved = SaveCopy(path).has_value();
                    m_device->SendTo(kShareListener, "ShareImageCallback", saved ? kGalleryChannel : "");
                  });
    // The gallery's image table: the files of the pictures folder stand for the shared storage's images, and the
    // device has none of its own.
    device.Answer(kMediaImages, "managedQuery", [this](const std::string& table, const std::string& column) {
      return table == kSharedImages && column == kPathColumn ? GalleryFiles() : std::vector<std::string>();
    });
    device.Answer(kShareTool, "saveIntoGallery",
                  [this](const std::string& path, const std::string& title, const std::string& description) {
                    return SaveCopy(path).has_value();
                  });
    device.Answer(kMail, "Send",
                  [this](const NativeValue& activity, const std::string& subject, const std::string& address,
                         const std::string& body) { Mail(subject, address, body, {}); });
    device.Answer(
        kMail, "Send",
        [this](const NativeValue& activity, const std::string& subject, const std::string& address,
               const std::string& body, const std::string& attachment) { Mail(subject, address, body, attachment); });
  }

  // Every file in the pictures folder and below, in name order; a folder that cannot be read adds nothing.
  std::vector<std::string> GalleryFiles() const {
    std::vector<std::string> files;
    std::error_code error;
    const auto options = std::filesystem::directory_options::skip_permission_denied;
    for (auto entry = std::filesystem::recursive_directory_iterator(PicturesFolder(*m_device), options, error);
         !error && entry != std::filesystem::recursive_directory_iterator(); entry.increment(error)) {
      if (entry->is_regular_file(error)) files.push_back(entry->path().string());
    }
    std::ranges::sort(files);
    return files;
  }

  // A copy in the pictures folder, under a name of its own; nothing when the file is not there.
  std::optional<std::filesystem::path> SaveCopy(const std::string& path) const {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    const std::filesystem::path folder = PicturesFolder(*m_device);
    std::filesystem::create_directories(folder, error);
    std::string extension = ToLowerAscii(std::filesystem::path(path).extension().string());
    if (extension != ".png" && extension != ".jpg" && extension != ".gif" && extension != ".mp4") extension = ".png";
    // A shared picture may be JPEG data under a ".png" name: the copy is named by what it holds.
    if (const std::optional<Bytes> content = TryReadFile(path)) {
      if (const std::optional<ImageFormat> format = DetectImageFormat(*content)) extension = ImageEnding(*format);
    }
    const std::string stem = "Dotloom " + Clock::Now().ToString("yyyy-MM-dd HH.mm.ss");
    std::filesystem::path target = folder / (stem + extension);
    for (int copy = 2; std::filesystem::exists(target, error); ++copy) {
      target = folder / fmt::format("{} ({}){}", stem, copy, extension);
    }
    std::filesystem::copy_file(path, target, error);
    if (error) {
      Log::Warning(fmt::format("Could not save a copy in {}: {}", folder.string(), error.message()));
      return std::nullopt;
    }
    return target;
  }

 private:
  void OpenLink(const std::string& url) {
    const std::string scheme = SchemeOf(url);
    if (scheme == kOwnScheme) {
      MainThread::Post(Owner::Forever(), [url] { Application::LinkReceived().Raise(url); });
      return;
    }
    if (scheme != "http" && scheme != "https" && scheme != "mailto") {
      Log::Warning(fmt::format("The device opens no link of the scheme \"{}\"", scheme));
      return;
    }
    Start(kOpener, {url}, kNoOpener);
  }

  // Starts a program, and tells the player when it is missing or could not do its work.
  void Start(const char* program, const std::vector<std::string>& arguments, const char* failure) {
    const auto failed = [this, program, failure](const std::string& why) {
      Log::Warning(fmt::format("{} {}", program, why));
      Toast(*m_device, failure);
    };
    const bool started = Programs::Launch(program, arguments, Bind(Owner(this), [failed](int exitCode) {
                                            if (exitCode != 0) failed(fmt::format("failed with status {}", exitCode));
                                          }));
    if (!started) failed("is not installed");
  }

  void Mail(const std::string& subject, const std::string& address, const std::string& body,
            const std::string& attachment) {
    if (!IsMailAddress(address)) {
      Log::Warning("The device sends no mail to \"" + address + "\"");
      return;
    }
    std::vector<std::string> arguments;
    if (!attachment.empty() && std::filesystem::is_regular_file(attachment)) {
      arguments = {"--attach", std::filesystem::absolute(attachment).string()};
    }
    arguments.push_back(
        fmt::format("mailto:{}?subject={}&body={}", address, PercentEncode(subject), PercentEncode(body)));
    Start(kMailer, arguments, kNoMailer);
  }

  Device* m_device = nullptr;
};
DOTLOOM_DEVICE_PART(Sharing)

}  // namespace

std::string ThemedEventConfig(const Device& device) {
  if (auto config = device.FactOr("remote/event_config", std::string()); !config.empty()) return config;
  if (!device.FactOr("app/themed_event_by_month", false)) return {};
  const auto shipped = TryReadFile(EmbeddedFiles::Root() / kShippedEventFile);
  std::optional<Json> definition =
      shipped ? TryParseJson(std::string_view(reinterpret_cast<const char*>(shipped->data()), shipped->size()))
              : std::nullopt;
  if (!definition || !definition->is_object()) return {};
  DateThemedEvent(*definition, CalendarMonth::Of(Clock::Now()));
  return ToJsonText(*definition);
}

}  // namespace dotloom
