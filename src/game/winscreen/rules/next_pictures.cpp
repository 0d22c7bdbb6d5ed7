/*
 * Chooses the pictures suggested after one is finished. Choose fills the slots from left to right
 * and passes on what it has chosen so far, so later slots can avoid repeats. The left slot tries a
 * promoted picture, the daily list, the book and then the library; the others look only in the
 * library, by premium, by tag and then for anything unstarted. Each step answers null when nothing
 * fits, which lets the next one try.
 */
#include "game/winscreen/rules/next_pictures.h"

#include <algorithm>

#include "game/catalogue/records/image_info.h"
#include "game/catalogue/records/image_kinds.h"

namespace dotloom {

namespace {

bool Contains(const Suggestions& chosen, const ImageInfo& image) {
  // Compares ids, not pointers, and passes over slots that are still empty.
  return std::ranges::any_of(chosen, [&](const auto& picture) { return picture && picture->Id == image.Id; });
}

}  // namespace

bool OpensWithoutUnlocking(const ImageInfo& picture, const std::set<std::string>& unlocked) {
  // Unlike IsLocked, this accepts a picture that is not free once the player has unlocked it.
  return picture.AccessStatus == AccessStatus::Free || unlocked.contains(picture.Id);
}

bool NextPictureRules::IsFinishedPicture(const ImageInfo& image) const {
  return m_finished && image.Id == m_finished->Id;
}

// Goes by access status alone, so a premium picture the player has unlocked still counts as locked
// here.
bool NextPictureRules::IsLocked(const ImageInfo& image) const { return image.AccessStatus != AccessStatus::Free; }

Suggestions NextPictureRules::Choose(const SuggestionCatalogue& catalogue, bool isTablet) {
  Suggestions chosen;
  // The order of these calls matters, as each sees the slots filled before it. A slot stays null
  // when nothing fits, and the third is filled only on a tablet.
  chosen[0] = ChooseLeft(catalogue, chosen);
  chosen[1] = ChooseRight(catalogue, chosen);
  if (isTablet) chosen[2] = ChooseRight(catalogue, chosen);
  return chosen;
}

std::shared_ptr<ImageInfo> NextPictureRules::ChooseLeft(const SuggestionCatalogue& catalogue,
                                                        const Suggestions& chosen) {
  // A promoted picture wins outright, with no check of its saves or of the finished picture.
  if (catalogue.Promoted) return catalogue.Promoted;
  if (m_finishedIsDaily) {
    if (auto daily = ChooseDaily(catalogue)) return daily;
  }
  if (auto next = ChooseFromBook(catalogue)) {
    // This writes to the catalogue's shared record, so its other holders also see the picture as
    // free from now on.
    next->AccessStatus = AccessStatus::Free;
    return next;
  }
  return ChooseFromLibrary(catalogue, chosen);
}

// Locked daily pictures are never suggested: the first unstarted free one, else the first unfinished free one.
std::shared_ptr<ImageInfo> NextPictureRules::ChooseDaily(const SuggestionCatalogue& catalogue) const {
  const auto isCandidate = [&](const ImageInfo& image) { return !IsFinishedPicture(image) && !IsLocked(image); };
  for (const auto& image : catalogue.Daily) {
    // The whole list is searched for an unstarted picture before a started one is considered, so
    // an unstarted one wins even from the end of the list.
    if (isCandidate(*image) && !m_facts.HasSave(image->Id)) return image;
  }
  for (const auto& image : catalogue.Daily) {
    if (isCandidate(*image) && !m_facts.IsFinished(image->Id)) return image;
  }
  return nullptr;
}

std::shared_ptr<ImageInfo> NextPictureRules::ChooseFromBook(const SuggestionCatalogue& catalogue) const {
  for (const auto& image : catalogue.Book) {
    // The book's current picture, known by its index, is passed over even when it has no completed
    // save.
    if (!m_facts.HasCompletedSave(image->Id) && image->IndexInBook != catalogue.IndexInBook) return image;
  }
  return nullptr;
}

// The first of each kind, in order of preference: a mystery in progress, an unstarted mystery, an unstarted picture of
// the same category, an unfinished one of it, any unstarted picture.
std::shared_ptr<ImageInfo> NextPictureRules::ChooseFromLibrary(const SuggestionCatalogue& catalogue,
                                                               const Suggestions& chosen) const {
  // The order of the kinds is the order of preference, since the loop at the end takes the first
  // that was found.
  enum Kind { MysteryInProgress, MysteryUnsaved, CategoryUnsaved, CategoryUnfinished, Unsaved, kKinds };
  std::array<std::shared_ptr<ImageInfo>, kKinds> found;
  const bool mystery = m_facts.ShowMystery && m_finished && m_finished->IsMysteryPicture;
  for (const auto& image : catalogue.Library) {
    // Locked pictures pass only with EnablePremium. The finished picture, those already chosen and
    // hidden 3D ones are left out of every kind.
    if (!(m_facts.EnablePremium || !IsLocked(*image)) || IsFinishedPicture(*image) || Contains(chosen, *image) ||
        (image->Is3D && m_facts.Hide3d)) {
      continue;
    }
    const bool saved = m_facts.HasSave(image->Id);
    // A negative category matches nothing, so two pictures without a category do not count as
    // alike.
    const bool sameCategory = m_finished && image->Category >= 0 && image->Category == m_finished->Category;
    const auto remember = [&](Kind kind, bool applies) {
      // Keeps the first match in library order. One picture may fill several kinds: an unstarted
      // one of the same category counts as CategoryUnsaved, CategoryUnfinished and Unsaved.
      if (applies && !found[kind]) found[kind] = image;
    };
    remember(MysteryInProgress, mystery && image->IsMysteryPicture && m_facts.InProgress(image->Id));
    remember(MysteryUnsaved, mystery && image->IsMysteryPicture && !saved);
    remember(CategoryUnsaved, sameCategory && !saved);
    remember(CategoryUnfinished, sameCategory && !m_facts.IsFinished(image->Id));
    remember(Unsaved, !saved);
  }
  for (const auto& image : found) {
    if (image) return image;
  }
  return nullptr;
}

std::shared_ptr<ImageInfo> NextPictureRules::ChooseRight(const SuggestionCatalogue& catalogue,
                                                         const Suggestions& chosen) {
  std::vector<std::shared_ptr<ImageInfo>> candidates;
  for (const auto& image : catalogue.Library) {
    // Repeats are removed once here, so the three searches below need not look at the chosen
    // slots.
    if (!Contains(chosen, *image)) candidates.push_back(image);
  }
  if (m_facts.PremiumOnWinWindow) {
    if (auto premium = ChoosePremium(candidates)) return premium;
  }
  if (auto tagged = ChooseByTag(candidates)) return tagged;
  return ChooseAnyUnsaved(candidates);
}

// A locked picture of the same category first; else the last of each other kind.
std::shared_ptr<ImageInfo> NextPictureRules::ChoosePremium(
    const std::vector<std::shared_ptr<ImageInfo>>& candidates) const {
  enum Kind { OtherLocked, SameUnlockedUnsaved, OtherUnlockedUnsaved, OtherUnlockedSaved, kKinds };
  std::array<std::shared_ptr<ImageInfo>, kKinds> last;
  // With no finished picture, the category to match is kNoCategory.
  const int16_t category = m_finished ? m_finished->Category : ImageInfo::kNoCategory;
  for (const auto& image : candidates) {
    if (image->Is3D || IsFinishedPicture(*image) || image->AccessStatus != AccessStatus::Premium) continue;
    const bool same = image->Category == category;
    const bool unlocked = m_facts.IsUnlocked(image->Id);
    const bool saved = m_facts.HasSave(image->Id);
    // The best kind ends the search at once. The others overwrite their entry as the loop goes on,
    // so the picture nearest the end of the library is kept.
    if (same && !unlocked) return image;
    if (!same && !unlocked) last[OtherLocked] = image;
    if (same && unlocked && !saved) last[SameUnlockedUnsaved] = image;
    if (!same && unlocked && !saved) last[OtherUnlockedUnsaved] = image;
    if (!same && unlocked && saved) last[OtherUnlockedSaved] = image;
  }
  // Locked pictures of other categories come first, then unlocked ones in the order of the enum.
  for (const auto& image : last) {
    if (image) return image;
  }
  return nullptr;
}

std::shared_ptr<ImageInfo> NextPictureRules::ChooseByTag(
    const std::vector<std::shared_ptr<ImageInfo>>& candidates) const {
  if (!m_finished) return nullptr;
  const auto& tags = m_finished->Tags;
  std::shared_ptr<ImageInfo> unfinished;
  for (const auto& image : candidates) {
    if (IsFinishedPicture(*image) || (IsLocked(*image) && !m_facts.EnablePremium) || (image->Is3D && m_facts.Hide3d) ||
        image->IsMysteryPicture) {
      continue;
    }
    // A finished picture without tags matches everything. Otherwise one common tag is enough: 3
    // and 7 match 7 and 9.
    const bool shares = tags.empty() || std::ranges::any_of(image->Tags, [&](int16_t tag) {
                          return std::ranges::find(tags, tag) != tags.end();
                        });
    if (!shares) continue;
    if (!m_facts.HasSave(image->Id)) return image;
    // Remembers only the first started but unfinished match, which is used if no unstarted one
    // turns up later in the list.
    if (!unfinished && !m_facts.IsFinished(image->Id)) unfinished = image;
  }
  return unfinished;
}

std::shared_ptr<ImageInfo> NextPictureRules::ChooseAnyUnsaved(
    const std::vector<std::shared_ptr<ImageInfo>>& candidates) const {
  for (const auto& image : candidates) {
    // The last resort drops the tag condition but keeps the limits on locked, 3D and mystery
    // pictures, so it can still find nothing.
    if (IsFinishedPicture(*image) || (IsLocked(*image) && !m_facts.EnablePremium) || m_facts.HasSave(image->Id) ||
        (image->Is3D && m_facts.Hide3d) || image->IsMysteryPicture) {
      continue;
    }
    return image;
  }
  return nullptr;
}

}  // namespace dotloom
