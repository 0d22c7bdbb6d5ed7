/*
 * Settles who owns a data folder by a lock on a file in it, and passes links to the owner through
 * a datagram socket beside that file. A start tries the lock and then the socket, over and over,
 * until one of them works or its attempts run out. The owner binds the socket only once it holds
 * the lock, and can close it earlier than it gives up the lock.
 */
#include "app/data_folder_lock.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <thread>

#include "base/log.h"

namespace dotloom {
namespace {

namespace fs = std::filesystem;

constexpr char kLockName[] = "instance.lock";
constexpr char kSocketName[] = "instance.socket";
constexpr mode_t kOwnerOnly = S_IRUSR | S_IWUSR;
constexpr size_t kLongestLink = 16384;
// An owner that is just starting or ending holds the lock but does not listen.
constexpr int kAttempts = 60;
// With 60 attempts, a start waits about three seconds before it gives up.
constexpr std::chrono::milliseconds kBetweenAttempts{50};

// The default argument is evaluated at each call, so it must directly follow the system call that
// set errno.
[[noreturn]] void Fail(const fs::path& folder, std::error_code error = {errno, std::generic_category()}) {
  throw std::runtime_error(fmt::format("cannot write to the data folder {}: {}", folder.string(), error.message()));
}

int OpenFolder(const fs::path& folder) { return open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC); }

int OpenSocket() { return socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0); }

// Calls bind or connect. The address goes through the open folder, since one has room for only a short path.
bool Attach(decltype(&connect) attach, int socket, int folder) {
  sockaddr_un address{.sun_family = AF_UNIX};
  // Folder descriptor 5 gives /proc/self/fd/5/instance.socket. The byte held back stays zero and
  // ends the path.
  fmt::format_to_n(address.sun_path, sizeof address.sun_path - 1, "/proc/self/fd/{}/{}", folder, kSocketName);
  return attach(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

}  // namespace

DataFolderLock::Descriptor::~Descriptor() {
  if (m_number >= 0) close(m_number);
}

std::optional<DataFolderLock> DataFolderLock::TryTake(const fs::path& folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) Fail(folder, error);
  const Descriptor directory(OpenFolder(folder));
  // Opening with O_PATH does not show that the folder can be written to, so access asks.
  if (directory < 0 || access(folder.c_str(), W_OK) != 0) Fail(folder);
  Descriptor lock(openat(directory, kLockName, O_RDWR | O_CREAT | O_CLOEXEC, kOwnerOnly));
  if (lock < 0) Fail(folder);
  if (flock(lock, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK) Fail(folder);
    return std::nullopt;
  }

  // Bind fails on a name that exists. Removing it is right only under the lock, when no other
  // owner can be listening there.
  unlinkat(directory, kSocketName, 0);  // The last owner's.
  Descriptor socket(OpenSocket());
  // Comes before bind, as Linux gives the socket's file the mode that the socket has by then.
  fchmod(socket, kOwnerOnly);
  // Some file systems hold no sockets. That is no reason not to play.
  if (!Attach(bind, socket, directory)) Log::Warning("Links cannot be handed to a game on this data folder");
  return DataFolderLock(std::move(lock), std::move(socket));
}

std::optional<DataFolderLock> DataFolderLock::TakeOrHandOver(const fs::path& folder, const std::string& link) {
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    if (std::optional<DataFolderLock> lock = TryTake(folder)) return lock;
    if (Send(folder, link)) return std::nullopt;
    std::this_thread::sleep_for(kBetweenAttempts);
  }
  throw std::runtime_error(fmt::format("the game that is running on {} does not answer", folder.string()));
}

bool DataFolderLock::Send(const fs::path& folder, const std::string& link) {
  if (link.size() > kLongestLink) throw std::runtime_error("the link is too long");
  const Descriptor socket(OpenSocket());
  // The temporary folder descriptor lives to the end of the full expression, so the path through
  // it holds during connect. An empty link sends zero bytes, which counts as delivered.
  return Attach(connect, socket, Descriptor(OpenFolder(folder))) && send(socket, link.data(), link.size(), 0) >= 0;
}

std::optional<std::string> DataFolderLock::NextHandOver() {
  char link[kLongestLink];
  const ssize_t length = recv(m_socket, link, sizeof link, 0);
  // Zero is an empty link that did arrive; only a negative length means that nothing waits.
  if (length < 0) return std::nullopt;
  return std::string(link, length);
}

// The move leaves -1 in m_socket and the local closes the real one on return, so NextHandOver
// finds nothing from then on while m_lock stays held.
void DataFolderLock::StopListening() { const Descriptor closed = std::move(m_socket); }

}  // namespace dotloom
