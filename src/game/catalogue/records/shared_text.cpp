/*
 * Hands out pointers into one set of distinct texts, guarded by a mutex. A set's nodes do not move
 * and nothing is erased, so the pointers stay valid and equal texts share one pointer.
 */
#include "game/catalogue/records/shared_text.h"

#include <mutex>
#include <set>

namespace dotloom {
namespace {

const std::string kEmpty;

const std::string& Intern(std::string_view text) {
  static std::mutex mutex;
  // Never destroyed, because records may outlive other statics.
  static auto* const texts = new std::set<std::string, std::less<>>;
  const std::lock_guard lock(mutex);
  const auto found = texts->find(text);
  return found != texts->end() ? *found : *texts->emplace(text).first;
}

}  // namespace

SharedText::SharedText(std::string_view text) : m_text(text.empty() ? &kEmpty : &Intern(text)) {}

const std::string& SharedText::Text() const { return m_text ? *m_text : kEmpty; }

}  // namespace dotloom
