/*
 * Turns exception pointers into text and sorts the errors inside them by kind. Flatten opens
 * aggregates, and the two filters pick from its list with Holds, while Text and Joined call each
 * other so that nested errors are spelled out. No state is kept, and a null pointer yields an
 * empty text or list.
 */
#include "game/saves/saves_recovery_errors.h"

namespace dotloom {
namespace {

std::string Joined(const std::vector<std::exception_ptr>& errors) {
  std::string text = "One or more errors occurred.";
  for (const std::exception_ptr& error : errors) text += " (" + RecoveryErrors::Text(error) + ")";
  return text;
}

}  // namespace

// The base is initialized before Inner, so the text is built before the list is moved away.
AggregateException::AggregateException(std::vector<std::exception_ptr> inner)
    : std::runtime_error(Joined(inner)), Inner(std::move(inner)) {}

namespace RecoveryErrors {

std::string Text(const std::exception_ptr& error) {
  if (!error) return {};
  try {
    // The handlers go from derived to base: behind their base class, the timed-out and no-internet
    // kinds would lose their own names.
    std::rethrow_exception(error);
  } catch (const RecoveryTimedOutException&) {
    return "RecoveryTimedOutException";
  } catch (const RecoveryNoInternetException&) {
    return "RecoveryNoInternetException";
  } catch (const SavesRecoveryFromServerManagerException& failure) {
    std::string text = std::string("SavesRecoveryFromServerManagerException: ") + failure.what();
    if (failure.Inner) text += " ---> " + Text(failure.Inner);
    return text;
  } catch (const AggregateException& failure) {
    // what() already lists the inner errors, because the constructor put them there.
    return std::string("AggregateException: ") + failure.what();
  } catch (const std::exception& failure) {
    return std::string("Exception: ") + failure.what();
  } catch (...) {
    return "Exception: unknown";
  }
}

std::vector<std::exception_ptr> Flatten(const std::exception_ptr& error) {
  if (!error) return {};
  try {
    std::rethrow_exception(error);
  } catch (const AggregateException& aggregate) {
    std::vector<std::exception_ptr> all;
    for (const std::exception_ptr& inner : aggregate.Inner) {
      // The recursion expands a nested aggregate in place: [a, [b, c], d] becomes a, b, c, d.
      for (std::exception_ptr& one : Flatten(inner)) all.push_back(std::move(one));
    }
    return all;
  } catch (...) {
    return {error};
  }
}

std::exception_ptr FirstRecoveryError(const std::exception_ptr& error) {
  for (const std::exception_ptr& one : Flatten(error)) {
    if (Holds<SavesRecoveryFromServerManagerException>(one)) return one;
  }
  return nullptr;
}

std::vector<std::exception_ptr> OtherErrors(const std::exception_ptr& error) {
  std::vector<std::exception_ptr> others;
  for (const std::exception_ptr& one : Flatten(error)) {
    if (!Holds<SavesRecoveryFromServerManagerException>(one)) others.push_back(one);
  }
  return others;
}

}  // namespace RecoveryErrors
}  // namespace dotloom
