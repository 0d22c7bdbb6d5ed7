// The failures that stop a recovery of saved works from the server; any other failure while rebuilding a picture only
// skips that picture.
#pragma once

#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

namespace dotloom {

class SavesRecoveryFromServerManagerException : public std::runtime_error {
 public:
  explicit SavesRecoveryFromServerManagerException(const std::string& message) : std::runtime_error(message) {}
  SavesRecoveryFromServerManagerException(const std::string& message, std::exception_ptr inner)
      : std::runtime_error(message), Inner(std::move(inner)) {}
  explicit SavesRecoveryFromServerManagerException(std::exception_ptr inner)
      : std::runtime_error(""), Inner(std::move(inner)) {}

  std::exception_ptr Inner;
};

// A time limit ran out.
class RecoveryTimedOutException : public SavesRecoveryFromServerManagerException {
 public:
  RecoveryTimedOutException() : SavesRecoveryFromServerManagerException(std::string()) {}
};

// The device has no internet connection: the popup waits for one and starts again.
class RecoveryNoInternetException : public SavesRecoveryFromServerManagerException {
 public:
  RecoveryNoInternetException() : SavesRecoveryFromServerManagerException(std::string()) {}
};

// Several failures met one after the other, in order.
class AggregateException : public std::runtime_error {
 public:
  explicit AggregateException(std::vector<std::exception_ptr> inner);

  std::vector<std::exception_ptr> Inner;
};

namespace RecoveryErrors {

// The error's kind and message, and those of the errors inside it, as the log and analytics show them.
std::string Text(const std::exception_ptr& error);
// Whether the error, or one inside an aggregate, is of the kind.
template <class Kind>
bool Holds(const std::exception_ptr& error);
// The first recovery error of the error itself or inside an aggregate; none when there is none.
std::exception_ptr FirstRecoveryError(const std::exception_ptr& error);
// The errors that are no recovery errors, with those inside aggregates.
std::vector<std::exception_ptr> OtherErrors(const std::exception_ptr& error);

// The error and, for an aggregate, its inner ones, flattened.
std::vector<std::exception_ptr> Flatten(const std::exception_ptr& error);

template <class Kind>
bool Holds(const std::exception_ptr& error) {
  for (const std::exception_ptr& one : Flatten(error)) {
    try {
      std::rethrow_exception(one);
    } catch (const Kind&) {
      return true;
    } catch (...) {
      // Another kind: the next one may be it.
    }
  }
  return false;
}

}  // namespace RecoveryErrors
}  // namespace dotloom
