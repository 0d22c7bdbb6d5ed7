// Which pictures the win window suggests next: the rules over the catalogue and the player's works, with no widget.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace dotloom {

class BookImageInfo;
class ImageInfo;

// What the rules ask about a picture, by its id, and the switches they follow.
struct SuggestionFacts {
  std::function<bool(const std::string&)> HasSave;           // At least one saved work.
  std::function<bool(const std::string&)> IsFinished;        // Saved works, every one completed.
  std::function<bool(const std::string&)> HasCompletedSave;  // At least one completed work.
  std::function<bool(const std::string&)> IsUnlocked;        // Bought or earned in this install.
  bool EnablePremium = false;                                // Locked pictures may be suggested by the general rules.
  bool Hide3d = false;                                       // The player hides 3D pictures.
  bool ShowMystery = false;                                  // Mystery pictures are shown as such.
  bool PremiumOnWinWindow = false;                           // The coin rules want locked pictures here.
  bool InProgress(const std::string& id) const { return HasSave(id) && !HasCompletedSave(id); }
};

// The catalogue as the rules walk it.
struct SuggestionCatalogue {
  std::vector<std::shared_ptr<ImageInfo>> Daily;    // Newest first.
  std::vector<std::shared_ptr<ImageInfo>> Library;  // Plain pictures, then the opened bonus ones.
  // The book of the finished picture, in book order, when the finished work counts as a book picture.
  std::vector<std::shared_ptr<BookImageInfo>> Book;
  int IndexInBook = -1;
  std::shared_ptr<ImageInfo> Promoted;  // A picture the template wants on the left, if any.
};

using Suggestions = std::array<std::shared_ptr<ImageInfo>, 3>;

// A free picture, or one the player has unlocked already, starts at once; the player never pays twice.
bool OpensWithoutUnlocking(const ImageInfo& picture, const std::set<std::string>& unlocked);

class NextPictureRules {
 public:
  NextPictureRules(std::shared_ptr<ImageInfo> finished, bool finishedIsDaily, SuggestionFacts facts)
      : m_finished(std::move(finished)), m_finishedIsDaily(finishedIsDaily), m_facts(std::move(facts)) {}

  // Two suggestions, or three on a tablet.
  Suggestions Choose(const SuggestionCatalogue& catalogue, bool isTablet);
  // The next picture of the book is made free, so that it opens without unlocking.
  std::shared_ptr<ImageInfo> ChooseLeft(const SuggestionCatalogue& catalogue, const Suggestions& chosen);
  std::shared_ptr<ImageInfo> ChooseRight(const SuggestionCatalogue& catalogue, const Suggestions& chosen);

 private:
  bool IsFinishedPicture(const ImageInfo& image) const;
  bool IsLocked(const ImageInfo& image) const;
  std::shared_ptr<ImageInfo> ChooseDaily(const SuggestionCatalogue& catalogue) const;
  std::shared_ptr<ImageInfo> ChooseFromBook(const SuggestionCatalogue& catalogue) const;
  std::shared_ptr<ImageInfo> ChooseFromLibrary(const SuggestionCatalogue& catalogue, const Suggestions& chosen) const;
  std::shared_ptr<ImageInfo> ChoosePremium(const std::vector<std::shared_ptr<ImageInfo>>& candidates) const;
  std::shared_ptr<ImageInfo> ChooseByTag(const std::vector<std::shared_ptr<ImageInfo>>& candidates) const;
  std::shared_ptr<ImageInfo> ChooseAnyUnsaved(const std::vector<std::shared_ptr<ImageInfo>>& candidates) const;

  std::shared_ptr<ImageInfo> m_finished;
  bool m_finishedIsDaily;
  SuggestionFacts m_facts;
};

}  // namespace dotloom
