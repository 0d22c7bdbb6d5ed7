// The video muxer a phone's video plug-in would be: it gathers the time-lapse frames and, when asked, has ffmpeg turn
// them into an MP4 in the data folder. ffmpeg is optional: without it the video is reported as failed. It is started
// with an argument list, never through a shell, and the frames reach it as raw pixels on its standard input.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>
#include <csignal>
#include <filesystem>

#include "base/clock.h"
#include "base/log.h"
#include "device/device.h"
#include "engine/assets/image_codec.h"
#include "engine/native/programs.h"
#include "engine/platform/application.h"
#include "engine/tasks/workers.h"

extern char** environ;

namespace dotloom {

namespace {

constexpr char kMuxer[] = "com.halvemoor.videoplugin.MMediaMuxer";
constexpr char kProgram[] = "ffmpeg";
constexpr char kVideosFolder[] = "SavedVideos";
constexpr int kFramesPerSecond = 30;
constexpr int kDefaultSide = 640;
constexpr int kMaxRepeats = 600;  // Ten seconds of one frame; a larger count is a caller's mistake.

// A frame at the video's size, rows from the top as ffmpeg reads raw pixels. Nothing for bytes that do not decode.
std::optional<std::vector<Color32>> RawFrame(ByteView encoded, int width, int height) {
  std::optional<Bitmap> bitmap = DecodeImage(encoded);
  if (!bitmap) return std::nullopt;
  std::vector<Color32> pixels(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    const int sourceY = (height - 1 - y) * bitmap->height / height;  // Bitmaps are bottom first.
    for (int x = 0; x < width; ++x) {
      Color32 pixel = bitmap->At(x * bitmap->width / width, sourceY);
      pixel.a = 255;
      pixels[static_cast<size_t>(y) * width + x] = pixel;
    }
  }
  return pixels;
}

// An encoded frame and how many times it is shown.
struct Frame {
  Bytes encoded;
  int count = 1;
};

// Runs ffmpeg with the frames, decoded at the video's size, on its standard input. True when it made the file.
bool Encode(const std::vector<Frame>& frames, int width, int height, const std::string& output) {
  const std::vector<std::string> arguments = {kProgram,
                                              "-hide_banner",
                                              "-loglevel",
                                              "error",
                                              "-y",
                                              "-f",
                                              "rawvideo",
                                              "-pix_fmt",
                                              "rgba",
                                              "-s",
                                              fmt::format("{}x{}", width, height),
                                              "-r",
                                              std::to_string(kFramesPerSecond),
                                              "-i",
                                              "-",
                                              "-c:v",
                                              "mpeg4",
                                              "-q:v",
                                              "3",
                                              "-pix_fmt",
                                              "yuv420p",
                                              output};
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int spawned = posix_spawnp(&child, kProgram, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[0]);
  bool written = spawned == 0;
  if (written) {
    // A write to a program that has ended must fail, not stop the game.
    struct sigaction ignore{}, previous{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &previous);
    for (const Frame& frame : frames) {
      const std::optional<std::vector<Color32>> pixels = RawFrame(frame.encoded, width, height);
      if (!pixels) continue;  // Bytes that are no image are passed over.
      for (int repeat = 0; repeat < frame.count && written; ++repeat) {
        const auto* bytes = reinterpret_cast<const char*>(pixels->data());
        size_t left = pixels->size() * sizeof(Color32);
        while (written && left > 0) {
          const ssize_t done = write(pipeEnds[1], bytes, left);
          written = done > 0;
          if (written) bytes += done, left -= static_cast<size_t>(done);
        }
      }
    }
    sigaction(SIGPIPE, &previous, nullptr);
  }
  close(pipeEnds[1]);
  int status = 0;
  if (spawned == 0) waitpid(child, &status, 0);
  return written && WIFEXITED(status) && WEXITSTATUS(status) == 0 && std::filesystem::exists(output);
}

class VideoMuxer final : public DevicePart {
 public:
  void Start(Device& device) override {
    m_device = &device;
    device.Answer(kMuxer, "Init",
                  [this](int width, int height, const std::string& title, const std::string& wait,
                         const std::string& shareText, int shareType) { Init(width, height); });
    device.Answer(kMuxer, "AddFrame", [this](const Bytes& frame) { Add(frame, 1); });
    device.Answer(kMuxer, "AddFrame", [this](const Bytes& frame, int count, bool last) { Add(frame, count); });
    device.Answer(kMuxer, "CreateVideo", [this] { CreateVideo(); });
    device.Answer(kMuxer, "ClearTask", [this] { m_frames.clear(); });
  }

 private:
  // The replay's frames may come before it: they are kept, and all are sized when the video is made.
  void Init(int width, int height) {
    m_width = width > 0 ? width : kDefaultSide;
    m_height = height > 0 ? height : kDefaultSide;
  }

  void Add(const Bytes& encoded, int count) {
    if (count > 0) m_frames.push_back({encoded, std::min(count, kMaxRepeats)});
  }

  void CreateVideo() {
    if (m_frames.empty()) {
      Log::Error("The video could not be made: it has no frames");
      return;
    }
    if (!Programs::IsInstalled(kProgram)) {
      Log::Error("The video could not be made: ffmpeg is not installed");
      m_device->Send("VideoFailed");
      return;
    }
    const std::filesystem::path folder = Application::DataFolder() / kVideosFolder;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::string output = (folder / ("Dotloom " + Clock::Now().ToString("yyyy-MM-dd HH.mm.ss") + ".mp4")).string();
    auto frames = std::make_shared<std::vector<Frame>>(std::move(m_frames));
    m_frames.clear();
    Workers::Post([this, frames, width = m_width, height = m_height, output] {
      const bool made = Encode(*frames, width, height, output);
      MainThread::Post(this, [this, made, output] {
        if (made) {
          Log::Info("The video is ready: " + output);
          m_device->Send("VideoCreated", output);
        } else {
          Log::Error("The video could not be made: ffmpeg failed");
          m_device->Send("VideoFailed");
        }
      });
    });
  }

  Device* m_device = nullptr;
  int m_width = kDefaultSide;
  int m_height = kDefaultSide;
  std::vector<Frame> m_frames;
};
}  // namespace

DOTLOOM_DEVICE_PART(VideoMuxer)

}  // namespace dotloom
