// Whole-file reads and writes, and the check that outside text may be used as a file name. Safe on any thread.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "base/bytes.h"

namespace dotloom {

class FileError : public std::system_error {
 public:
  FileError(int errorNumber, std::string_view action, const std::filesystem::path& path);
  // The file, or a folder on the way to it, does not exist.
  bool IsMissing() const { return code() == std::errc::no_such_file_or_directory; }
};

inline constexpr size_t kMaxFileSize = size_t{1} << 30;

// These throw FileError, also for anything but a regular file and for a file above the limit.
Bytes ReadFile(const std::filesystem::path& path, size_t limit = kMaxFileSize);
std::string ReadTextFile(const std::filesystem::path& path, size_t limit = kMaxFileSize);
// Nothing where ReadFile would throw.
std::optional<Bytes> TryReadFile(const std::filesystem::path& path, size_t limit = kMaxFileSize);

// Replaces a file, or throws FileError and leaves it as it was; a crash or power cut leaves the old or the new content,
// never a mix. The folder must exist. Only a regular file is replaced, and it keeps its permissions.
void WriteFileAtomically(const std::filesystem::path& path, ByteView content);
void WriteFileAtomically(const std::filesystem::path& path, std::string_view content);

// Deletes the temporary files that killed writers left in a folder and below it. Call it before anything writes there.
void RemoveUnfinishedWrites(const std::filesystem::path& folder);

struct FolderEntry {
  std::string name;
  bool isFolder = false;  // A link to a folder is none.
};
// What a folder holds, in no set order; nothing when it cannot be read. Far cheaper than a directory iterator.
std::vector<FolderEntry> ListFolder(const std::filesystem::path& folder);

// Whether text from outside (an id, a zip entry, a slot name) names one file inside a folder and nothing else: valid
// UTF-8 of 1 to 255 bytes, not "." or "..", with no slash, backslash or control character.
bool IsSafeFileName(std::string_view name);
// Whether it is such names joined by single slashes.
bool IsSafeRelativePath(std::string_view path);

// Append is a writer of its own that adds to a file, asked once it has written half of what it adds.
enum class WriteStep { Open, Write, Sync, Rename, Append };

// For tests: while it lives, the hook is asked before each step of each write, on the writing thread. It answers an
// errno to fail that step with, or 0. It may also block or end the process. Write comes with half the bytes written.
// For writers of their own: throws the FileError that a test's hook answers for this step, if any.
void CheckWriteFault(const std::filesystem::path& target, WriteStep step);

class ScopedWriteFault {
 public:
  using Hook = std::function<int(const std::filesystem::path& target, WriteStep step)>;

  explicit ScopedWriteFault(Hook hook);
  // A full disk for every path that contains this text.
  explicit ScopedWriteFault(std::string pathPart = {}, WriteStep step = WriteStep::Write);
  ~ScopedWriteFault();
  ScopedWriteFault(const ScopedWriteFault&) = delete;
  ScopedWriteFault& operator=(const ScopedWriteFault&) = delete;

 private:
  Hook m_previous;
};

}  // namespace dotloom
