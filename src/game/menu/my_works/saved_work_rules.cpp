/*
 * Walks the index rows in the order given and picks those each list shows, leaving the entries
 * themselves unchanged. The first row met of a book fixes where that book's one entry stands, so
 * the caller must pass the rows newest first. What counts as a book row or a known picture is
 * decided by the caller's predicates.
 */
#include "game/menu/my_works/saved_work_rules.h"

#include <algorithm>
#include <set>
#include <string>

namespace dotloom::SavedWorkRules {

namespace {

const SavedWorkInfo* AsRow(const std::shared_ptr<IViewableImage>& entry) {
  return dynamic_cast<const SavedWorkInfo*>(entry.get());
}

bool HoldsBook(const Rows& result, int32_t bookId) {
  return std::ranges::any_of(result, [&](const std::shared_ptr<IViewableImage>& entry) {
    const SavedWorkInfo* row = AsRow(entry);
    return row && row->IsBook && row->BookId == bookId;
  });
}

// Counted by picture: two finished works of one picture finish one picture of the book, not two.
bool IsBookFinished(const Rows& entries, int32_t bookId) {
  std::set<std::string> finished;
  for (const auto& entry : entries) {
    const SavedWorkInfo* row = AsRow(entry);
    if (row && row->IsBook && row->BookId == bookId && row->Completed)
      finished.insert(row->ImageInfoId.value_or(row->Id));
  }
  // Nine finished rows with two on one picture leave eight keys and finish the book; eight such
  // rows leave seven and do not.
  return static_cast<int>(finished.size()) >= kFinishedBookPictures;
}

}  // namespace

Rows MyWorks(const Rows& entries, const IsBookRow& isBook) {
  Rows result;
  for (const auto& entry : entries) {
    const SavedWorkInfo* row = AsRow(entry);
    if (!row) continue;
    if (isBook(*row) && HoldsBook(result, row->BookId)) continue;
    if (row->IsEventImage || row->IsMeta) continue;
    result.push_back(entry);
  }
  return result;
}

Rows InProgress(const Rows& entries, const IsBookRow& isBook) {
  Rows result;
  for (const auto& entry : entries) {
    const SavedWorkInfo* row = AsRow(entry);
    if (!row || row->IsMeta) continue;
    // Books are settled before the Completed test, so a finished picture can still stand for its
    // unfinished book.
    if (isBook(*row)) {
      if (HoldsBook(result, row->BookId) || IsBookFinished(entries, row->BookId)) continue;
      result.push_back(entry);
      continue;
    }
    if (row->IsEventImage || row->Completed) continue;
    result.push_back(entry);
  }
  return result;
}

bool AllCompleted(const Rows& entries, const Rows& shown, const IsKnownPicture& isKnown) {
  // Rows without a picture id, or with one the catalogue does not know, prove nothing: with only
  // those the answer stays false.
  if (!shown.empty()) return false;
  return std::ranges::any_of(entries, [&](const std::shared_ptr<IViewableImage>& entry) {
    const SavedWorkInfo* row = AsRow(entry);
    return row && !row->IsMeta && row->ImageInfoId && isKnown(*row->ImageInfoId);
  });
}

}  // namespace dotloom::SavedWorkRules
