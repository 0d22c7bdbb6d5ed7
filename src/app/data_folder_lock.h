// One process owns a data folder. A later start leaves its link with the owner instead of running.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

namespace dotloom {

class DataFolderLock {
 public:
  // Makes the folder if need be. Nothing when another process owns it. Throws std::runtime_error, with one line for
  // the user, when it cannot be written to. The system lets go of the lock however the process ends.
  static std::optional<DataFolderLock> TryTake(const std::filesystem::path& folder);
  // Nothing when the owner was given the link, which may be empty. Throws too when the owner does not listen.
  static std::optional<DataFolderLock> TakeOrHandOver(const std::filesystem::path& folder, const std::string& link);

  // The link of the next start that was turned away; empty when it had none. Does not wait.
  std::optional<std::string> NextHandOver();
  // For an owner that is ending: a start from now on waits for the folder, and is not turned away.
  void StopListening();

 private:
  class Descriptor {
   public:
    explicit Descriptor(int number) : m_number(number) {}
    Descriptor(Descriptor&& other) noexcept : m_number(std::exchange(other.m_number, -1)) {}
    ~Descriptor();
    operator int() const { return m_number; }

   private:
    int m_number;
  };

  DataFolderLock(Descriptor lock, Descriptor socket) : m_lock(std::move(lock)), m_socket(std::move(socket)) {}
  static bool Send(const std::filesystem::path& folder, const std::string& link);

  Descriptor m_lock;
  Descriptor m_socket;
};

}  // namespace dotloom
