#include "base/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <memory>
#include <mutex>
#include <utility>

#include "base/utf8.h"

namespace dotloom {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kTemporaryPrefix = ".unfinished-write-";
constexpr mode_t kNewFileMode = 0666;  // Narrowed by the umask.
constexpr unsigned char kDelete = 0x7F;

std::mutex g_faultMutex;
ScopedWriteFault::Hook g_fault;

class Descriptor {
 public:
  explicit Descriptor(int number) : m_number(number) {}
  ~Descriptor() {
    if (m_number >= 0) ::close(m_number);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  operator int() const { return m_number; }

 private:
  int m_number;
};

void WriteAll(int file, ByteView content, const fs::path& target) {
  while (!content.empty()) {
    const ssize_t written = ::write(file, content.data(), content.size());
    if (written < 0 && errno != EINTR) throw FileError(errno, "write", target);
    if (written > 0) content = content.subspan(written);
  }
}

// Those of the file about to be replaced, if there is one. A rename would replace a device or a pipe just as well.
std::optional<mode_t> PermissionsToKeep(const fs::path& target) {
  struct stat facts{};
  if (::stat(target.c_str(), &facts) != 0) return std::nullopt;
  if (!S_ISREG(facts.st_mode)) throw FileError(S_ISDIR(facts.st_mode) ? EISDIR : EINVAL, "write", target);
  return facts.st_mode & ACCESSPERMS;
}

void WriteAndSync(const fs::path& temporary, ByteView content, const fs::path& target) {
  const std::optional<mode_t> permissions = PermissionsToKeep(target);
  CheckWriteFault(target, WriteStep::Open);
  const Descriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, kNewFileMode));
  if (file < 0) throw FileError(errno, "write", target);
  if (permissions) ::fchmod(file, *permissions);  // Some file systems have none to set.
  const size_t half = content.size() / 2;
  WriteAll(file, content.first(half), target);
  CheckWriteFault(target, WriteStep::Write);
  WriteAll(file, content.subspan(half), target);
  CheckWriteFault(target, WriteStep::Sync);
  if (::fsync(file) != 0) throw FileError(errno, "write", target);
}

// Makes a rename durable. Some file systems cannot, and the new content is in place either way, so this never fails.
void SyncFolder(const fs::path& folder) {
  const Descriptor file(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (file >= 0) ::fsync(file);
}

}  // namespace

void CheckWriteFault(const fs::path& target, WriteStep step) {
  std::unique_lock lock(g_faultMutex);
  const auto hook = g_fault;
  lock.unlock();
  if (const int error = hook ? hook(target, step) : 0) throw FileError(error, "write", target);
}

FileError::FileError(int errorNumber, std::string_view action, const fs::path& path)
    : std::system_error(errorNumber, std::generic_category(), fmt::format("Cannot {} \"{}\"", action, path.string())) {}

Bytes ReadFile(const fs::path& path, size_t limit) {
  // Without O_NONBLOCK, opening a pipe would wait for its writer.
  const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  struct stat facts{};
  if (file < 0 || ::fstat(file, &facts) != 0) throw FileError(errno, "read", path);
  if (!S_ISREG(facts.st_mode)) throw FileError(S_ISDIR(facts.st_mode) ? EISDIR : EINVAL, "read", path);
  if (std::cmp_greater(facts.st_size, limit)) throw FileError(EFBIG, "read", path);

  Bytes content(facts.st_size);
  size_t filled = 0;
  while (filled < content.size()) {
    const ssize_t got = ::read(file, content.data() + filled, content.size() - filled);
    if (got < 0 && errno != EINTR) throw FileError(errno, "read", path);
    if (got == 0) break;
    if (got > 0) filled += got;
  }
  content.resize(filled);
  return content;
}

std::string ReadTextFile(const fs::path& path, size_t limit) { return std::string(AsText(ReadFile(path, limit))); }

std::optional<Bytes> TryReadFile(const fs::path& path, size_t limit) {
  try {
    return ReadFile(path, limit);
  } catch (const FileError&) {
    return std::nullopt;
  }
}

void WriteFileAtomically(const fs::path& path, ByteView content) {
  static std::atomic<uint64_t> serial;
  const fs::path temporary = path.parent_path() / fmt::format("{}{}-{}", kTemporaryPrefix, ::getpid(), ++serial);
  try {
    WriteAndSync(temporary, content, path);
    CheckWriteFault(path, WriteStep::Rename);
    if (::rename(temporary.c_str(), path.c_str()) != 0) throw FileError(errno, "write", path);
  } catch (...) {
    ::unlink(temporary.c_str());
    throw;
  }
  SyncFolder(path.parent_path());
}

void WriteFileAtomically(const fs::path& path, std::string_view content) {
  WriteFileAtomically(path, AsBytes(content));
}

void RemoveUnfinishedWrites(const fs::path& folder) {
  // A player's saves folder holds tens of thousands of files: only the folders below are kept for later, and the
  // names are looked at where they lie.
  std::vector<std::string> below;
  {
    const std::unique_ptr<DIR, decltype(&closedir)> directory(opendir(folder.c_str()), closedir);
    if (!directory) return;
    while (const dirent* entry = readdir(directory.get())) {
      const std::string_view name = entry->d_name;
      if (name == "." || name == "..") continue;
      bool isFolder = entry->d_type == DT_DIR;
      if (entry->d_type == DT_UNKNOWN) {
        struct stat status{};
        isFolder = fstatat(dirfd(directory.get()), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
                   S_ISDIR(status.st_mode);
      }
      if (isFolder) {
        below.emplace_back(name);
      } else if (name.starts_with(kTemporaryPrefix)) {
        ::unlinkat(dirfd(directory.get()), entry->d_name, 0);
      }
    }
  }
  for (const std::string& name : below) RemoveUnfinishedWrites(folder / name);
}

std::vector<FolderEntry> ListFolder(const fs::path& folder) {
  const std::unique_ptr<DIR, decltype(&closedir)> directory(opendir(folder.c_str()), closedir);
  std::vector<FolderEntry> entries;
  if (!directory) return entries;
  while (const dirent* entry = readdir(directory.get())) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    bool isFolder = entry->d_type == DT_DIR;
    if (entry->d_type == DT_UNKNOWN) {
      struct stat status{};
      isFolder =
          fstatat(dirfd(directory.get()), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(status.st_mode);
    }
    entries.push_back({std::string(name), isFolder});
  }
  return entries;
}

bool IsSafeFileName(std::string_view name) {
  const auto isForbidden = [](unsigned char c) { return c < ' ' || c == kDelete || c == '/' || c == '\\'; };
  return !name.empty() && name.size() <= NAME_MAX && name != "." && name != ".." &&
         std::ranges::none_of(name, isForbidden) && Utf8::IsValid(name);
}

bool IsSafeRelativePath(std::string_view path) {
  for (size_t slash; (slash = path.find('/')) != path.npos; path.remove_prefix(slash + 1)) {
    if (!IsSafeFileName(path.substr(0, slash))) return false;
  }
  return IsSafeFileName(path);
}

ScopedWriteFault::ScopedWriteFault(Hook hook) {
  const std::scoped_lock lock(g_faultMutex);
  m_previous = std::exchange(g_fault, std::move(hook));
}

ScopedWriteFault::ScopedWriteFault(std::string pathPart, WriteStep step)
    : ScopedWriteFault([pathPart, step](const fs::path& target, WriteStep current) {
        return current == step && target.native().find(pathPart) != std::string::npos ? ENOSPC : 0;
      }) {}

ScopedWriteFault::~ScopedWriteFault() {
  const std::scoped_lock lock(g_faultMutex);
  g_fault = std::move(m_previous);
}

}  // namespace dotloom
