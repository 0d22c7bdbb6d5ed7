// The phone's cameras, on a desktop: the V4L2 video devices, or one camera that shows a picture file named by the
// device facts (for tests, and for machines with no camera). Also the runtime permissions that the camera and the
// gallery ask for, answered from the facts. The game polls a frame each of its frames; a frame is RGBA, rows bottom
// first, and none when nothing new arrived.
#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <fmt/format.h>
#include <filesystem>

#include "base/log.h"
#include "device/device.h"
#include "device/file_chooser_image.h"

namespace dotloom {
namespace {

// Serves the game's camera calls from one current source, either m_video, a live VideoDevice, or
// m_still, a decoded picture. The game takes a name from Devices, passes it to StartCamera and
// then polls NextFrame, which also records the size that FrameWidth and FrameHeight report.
// VideoDevice sets the format, maps and queues its buffers and starts the stream in Open;
// TakeFrame then borrows one filled buffer at a time and hands it back. Permission answers come
// from the device facts alone and do not gate the camera calls here.
constexpr char kCamera[] = "com.helpers.CameraPlugin";
constexpr char kPermissions[] = "com.helpers.PermissionsController";
constexpr char kActivity[] = "com.halvemoor.ZeraduvMainActivity";
constexpr char kCameraPermission[] = "android.permission.CAMERA";
constexpr char kFileCamera[] = "File camera";
constexpr int kWantedWidth = 1280, kWantedHeight = 720;
constexpr int kBufferCount = 4;
constexpr int kMaxVideoDevices = 16;

// One V4L2 capture device, streaming through mapped buffers. Frames are taken without waiting.
class VideoDevice {
 public:
  explicit VideoDevice(std::string path) : m_path(std::move(path)) {}
  ~VideoDevice() { Close(); }

  // Each failure after the device is opened goes through Fail, which closes it again, so a false
  // result leaves no descriptor or mapping behind.
  bool Open() {
    m_fd = ::open(m_path.c_str(), O_RDWR | O_NONBLOCK);
    if (m_fd < 0) return false;
    v4l2_format format{};
    format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    format.fmt.pix.width = kWantedWidth;
    format.fmt.pix.height = kWantedHeight;
    format.fmt.pix.field = V4L2_FIELD_ANY;
    for (const uint32_t pixels : {V4L2_PIX_FMT_YUYV, V4L2_PIX_FMT_MJPEG}) {
      format.fmt.pix.pixelformat = pixels;
      // The driver may accept the call and still write another format into the struct, so the
      // pixel format is compared afterwards. YUYV is tried first, MJPEG only if that is not
      // granted.
      if (Control(VIDIOC_S_FMT, &format) && format.fmt.pix.pixelformat == pixels) break;
    }
    // Width, height and stride are taken as the driver left them, which need not be the 1280 by
    // 720 asked for.
    m_format = format.fmt.pix;
    if (m_format.pixelformat != V4L2_PIX_FMT_YUYV && m_format.pixelformat != V4L2_PIX_FMT_MJPEG) return Fail();
    v4l2_requestbuffers request{};
    request.count = kBufferCount;
    request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    request.memory = V4L2_MEMORY_MMAP;
    // The driver may grant a different number of buffers than requested; the loop below uses the
    // count it wrote back.
    if (!Control(VIDIOC_REQBUFS, &request) || request.count == 0) return Fail();
    for (uint32_t i = 0; i < request.count; ++i) {
      v4l2_buffer buffer = Buffer(i);
      if (!Control(VIDIOC_QUERYBUF, &buffer)) return Fail();
      void* memory = mmap(nullptr, buffer.length, PROT_READ | PROT_WRITE, MAP_SHARED, m_fd, buffer.m.offset);
      if (memory == MAP_FAILED) return Fail();
      // Recorded before the buffer is queued, so that Close also unmaps this one if queueing
      // fails.
      m_buffers.push_back({memory, buffer.length});
      if (!Control(VIDIOC_QBUF, &buffer)) return Fail();
    }
    v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    // Fail always returns false, so a stream that does not start closes the device and makes the
    // whole result false.
    return Control(VIDIOC_STREAMON, &type) || Fail();
  }

  // Stops the stream before the buffers are unmapped. The descriptor of -1 marks the device as
  // closed, which makes a second call harmless, as when the destructor runs after Fail. Stopping a
  // stream that never started may fail, and that result is ignored.
  void Close() {
    if (m_fd < 0) return;
    v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    Control(VIDIOC_STREAMOFF, &type);
    for (const auto& [memory, length] : m_buffers) munmap(memory, length);
    m_buffers.clear();
    ::close(m_fd);
    m_fd = -1;
  }

  std::optional<Bitmap> TakeFrame() {
    v4l2_buffer buffer = Buffer(0);
    // The descriptor is non-blocking, so the dequeue fails at once when no frame is ready. That
    // case and a real error both come out as no frame.
    if (m_fd < 0 || !Control(VIDIOC_DQBUF, &buffer) || buffer.index >= m_buffers.size()) return std::nullopt;
    const auto* bytes = static_cast<const uint8_t*>(m_buffers[buffer.index].first);
    std::optional<Bitmap> frame = m_format.pixelformat == V4L2_PIX_FMT_YUYV
                                      ? FromYuyv(bytes, buffer.bytesused)
                                      : DecodeImage(ByteView(bytes, buffer.bytesused));
    // Given back only after the conversion, since the driver may overwrite the memory from here
    // on. It is given back even when the conversion yielded nothing; otherwise bad frames would
    // use up the buffers.
    Control(VIDIOC_QBUF, &buffer);
    return frame;
  }

 private:
  bool Control(unsigned long request, void* argument) {
    int result;
    // A signal can interrupt the call before it does its work, so EINTR means try again, not
    // failure.
    do result = ioctl(m_fd, request, argument);
    while (result < 0 && errno == EINTR);
    return result >= 0;
  }
  bool Fail() {
    Close();
    return false;
  }
  static v4l2_buffer Buffer(uint32_t index) {
    v4l2_buffer buffer{};
    buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    buffer.memory = V4L2_MEMORY_MMAP;
    buffer.index = index;
    return buffer;
  }
  std::optional<Bitmap> FromYuyv(const uint8_t* bytes, size_t size) const {
    const int width = static_cast<int>(m_format.width), height = static_cast<int>(m_format.height);
    // Rows may be padded, so the driver's stride comes first. If it reports 0, rows count as
    // packed at two bytes a pixel, 2560 bytes for a width of 1280.
    const size_t stride = m_format.bytesperline ? m_format.bytesperline : static_cast<size_t>(width) * 2;
    // A frame cut short is dropped, because the loops below read every row in full.
    if (width <= 0 || height <= 0 || size < stride * height) return std::nullopt;
    Bitmap bitmap = Bitmap::Filled(width, height);
    const auto clamp = [](int value) { return static_cast<uint8_t>(std::clamp(value, 0, 255)); };
    for (int y = 0; y < height; ++y) {
      const uint8_t* row = bytes + stride * y;
      for (int x = 0; x < width; ++x) {
        const int luma = row[x * 2] - 16;
        // Two neighbouring pixels share one U and one V, stored as Y U Y V. For x = 5 the pair
        // starts at 4, so luma is byte 10, U byte 9 and V byte 11.
        const int u = row[(x & ~1) * 2 + 1] - 128, v = row[(x & ~1) * 2 + 3] - 128;
        // Integer colour conversion with factors scaled by 256; adding 128 rounds before the
        // shift. With neutral colour, luma 16 gives 0 and 235 gives 255. Strong colours can leave
        // that range, hence the clamp.
        const int c = 298 * luma;
        // Turns the picture over, as the camera sends the top row first: in a height of 720, row 0
        // lands in row 719.
        bitmap.At(x, height - 1 - y) = {clamp((c + 409 * v + 128) >> 8), clamp((c - 100 * u - 208 * v + 128) >> 8),
                                        clamp((c + 516 * u + 128) >> 8), 255};
      }
    }
    return bitmap;
  }

  std::string m_path;
  int m_fd = -1;
  v4l2_pix_format m_format{};
  std::vector<std::pair<void*, size_t>> m_buffers;
};

// Looks at device_caps first, which describes this one node, while capabilities covers the whole
// physical device and serves when the former is 0. A camera's extra nodes that capture no video
// are left out this way. A node that cannot be opened counts as no camera.
bool IsCaptureDevice(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK);
  if (fd < 0) return false;
  v4l2_capability capability{};
  const bool capture =
      ioctl(fd, VIDIOC_QUERYCAP, &capability) >= 0 &&
      ((capability.device_caps ? capability.device_caps : capability.capabilities) & V4L2_CAP_VIDEO_CAPTURE) != 0;
  ::close(fd);
  return capture;
}

class DeviceCamera : public DevicePart {
 public:
  void Start(Device& device) override {
    m_device = &device;
    device.Answer(kPermissions, "CheckPermission",
                  [this](const std::string& permission) { return Granted(permission); });
    device.Answer(kPermissions, "RequestPermission",
                  [this](const std::string& permission, const std::string& listener, const std::string& method) {
                    // No dialog is shown: the answer goes as a message to the method that the game
                    // named on its listener.
                    m_device->SendTo(listener, method, Granted(permission) ? "1" : "0");
                  });
    device.Answer(kActivity, "ShowPersistentDialog",
                  [] { Log::Info("The desktop has no permission settings to show: change the device facts instead"); });
    device.Answer(kCamera, "GetDevices", [this] { return Devices(); });
    device.Answer(kCamera, "IsFrontFacing", [this](const std::string& name) {
      return name == kFileCamera && m_device->FactOr("camera/front", false);
    });
    device.Answer(kCamera, "Start", [this](const std::string& name) { return StartCamera(name); });
    device.Answer(kCamera, "Stop", [this] { StopCamera(); });
    device.Answer(kCamera, "Frame", [this]() -> std::optional<Bytes> { return NextFrame(); });
    device.Answer(kCamera, "FrameWidth", [this] { return m_width; });
    device.Answer(kCamera, "FrameHeight", [this] { return m_height; });
    device.Answer(kCamera, "RotationAngle", [this] { return m_playing ? m_device->FactOr("camera/rotation", 0) : 0; });
    device.Answer(kCamera, "VerticallyMirrored", [this] { return m_device->FactOr("camera/mirrored", false); });
  }
  void OnQuit() override { StopCamera(); }

 private:
  bool Granted(const std::string& permission) const {
    // Any permission other than the camera's is answered by the gallery fact, and an absent fact
    // grants it.
    return m_device->FactOr(permission == kCameraPermission ? "permissions/camera" : "permissions/gallery", true);
  }

  std::string FileCameraPath() const { return m_device->FactOr("camera/image", std::string()); }

  std::vector<std::string> Devices() const {
    // A configured picture hides the real cameras, so a test sees the same list on any machine.
    if (!FileCameraPath().empty()) return {kFileCamera};
    std::vector<std::string> devices;
    if (!m_device->FactOr("camera/v4l2", true)) return devices;
    for (int i = 0; i < kMaxVideoDevices; ++i) {
      const std::string path = fmt::format("/dev/video{}", i);
      // A missing number is skipped and the scan goes on, since the device numbers can have holes.
      if (std::filesystem::exists(path) && IsCaptureDevice(path)) devices.push_back(path);
    }
    return devices;
  }

  bool StartCamera(const std::string& name) {
    // The old source is let go first, so the same device can be opened again. A failed start
    // therefore leaves no camera playing, not the previous one.
    StopCamera();
    if (name == kFileCamera) {
      PhotoFile photo = ReadPhotoFile(FileCameraPath(), 0);
      if (!photo.bitmap) {
        Log::Warning("The file camera's picture does not load");
        return false;
      }
      m_still = std::move(photo.bitmap);
    } else {
      if (!name.starts_with("/dev/video")) return false;
      m_video = std::make_unique<VideoDevice>(name);
      if (!m_video->Open()) {
        Log::Warning(fmt::format("The camera {} does not start", name));
        m_video.reset();
        return false;
      }
    }
    m_playing = true;
    return true;
  }

  void StopCamera() {
    m_playing = false;
    // Destroying the VideoDevice stops its stream and closes it. The last frame's width and height
    // stay as they were.
    m_video.reset();
    m_still.reset();
  }

  std::optional<Bytes> NextFrame() {
    if (!m_playing) return std::nullopt;
    // The still is copied at every poll, so the file camera always has a frame; a live camera has
    // one only when a buffer was filled.
    std::optional<Bitmap> frame = m_video ? m_video->TakeFrame() : m_still;
    if (!frame) return std::nullopt;
    m_width = frame->width;
    m_height = frame->height;
    const auto* bytes = reinterpret_cast<const uint8_t*>(frame->pixels.data());
    // Copies the pixels out at four bytes each: 1280 by 720 makes 3,686,400 bytes.
    return Bytes(bytes, bytes + frame->pixels.size() * sizeof(Color32));
  }

  Device* m_device = nullptr;
  std::unique_ptr<VideoDevice> m_video;
  std::optional<Bitmap> m_still;
  bool m_playing = false;
  // The size of the last frame handed out, 0 until the first; a start alone does not set it.
  int m_width = 0, m_height = 0;
};
DOTLOOM_DEVICE_PART(DeviceCamera)

}  // namespace
}  // namespace dotloom
