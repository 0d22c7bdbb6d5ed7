// One row of the index of saved works: what screens list, count and open without loading the work.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "base/nrbf/record.h"
#include "game/catalogue/records/image_interfaces.h"

namespace dotloom {

class ImageInfo;

// Every change of a row's date or completion, in any row on any thread, is counted here, so that what is kept over all
// the rows of an index (its newest row, its completed rows) knows when it must look at them again. A row read from a
// file is filled in without counting: it reaches an index only through a change of the index itself.
class RowEdits {
 public:
  static uint64_t Count() { return s_count.load(std::memory_order_relaxed); }
  static void Note() { s_count.fetch_add(1, std::memory_order_relaxed); }

 private:
  static inline std::atomic<uint64_t> s_count{0};
};

// A row's date, read as a date; setting it to another counts as a row edit.
class RowDate : public dotloom::DateTime {
 public:
  RowDate() = default;
  explicit RowDate(dotloom::DateTime date) : dotloom::DateTime(date) {}
  RowDate(const RowDate&) = default;
  RowDate& operator=(const RowDate& other) { return *this = static_cast<const dotloom::DateTime&>(other); }
  RowDate& operator=(dotloom::DateTime date) {
    if (date.Ticks() != Ticks() || date.Kind() != Kind()) RowEdits::Note();
    dotloom::DateTime::operator=(date);
    return *this;
  }
  RowDate& operator+=(TimeSpan span) { return *this = *this + span; }
  RowDate& operator-=(TimeSpan span) { return *this = *this - span; }
  // For filling in a row as it is read.
  dotloom::DateTime& Unnoted() { return *this; }
};

// A row's completion, read as a bool; setting it to the other value counts as a row edit.
class RowFlag {
 public:
  RowFlag() = default;
  explicit RowFlag(bool value) : m_value(value) {}
  RowFlag(const RowFlag&) = default;
  RowFlag& operator=(const RowFlag& other) { return *this = other.m_value; }
  RowFlag& operator=(bool value) {
    if (value != m_value) RowEdits::Note();
    m_value = value;
    return *this;
  }
  operator bool() const { return m_value; }
  bool& Unnoted() { return m_value; }

 private:
  bool m_value = false;
};

struct SavedWorkInfo : Nrbf::Record, IViewableImage {
  static constexpr std::string_view kClassName = "SavedWorkInfo";

  SavedWorkInfo() = default;
  // The book fields come from a book picture; the counts and the event flags are the store's to fill in.
  SavedWorkInfo(std::string id, dotloom::DateTime dateTime, bool completed, int32_t filterId, const ImageInfo& picture,
                bool isMeta, std::optional<std::vector<std::string>> bookListID);

  void Describe(Nrbf::Members& members) override;

  std::string Id;  // The work's, which names its files.
  // The key the row is listed under is the authority; listing all rows with their ids writes it here.
  std::optional<std::string> ImageInfoId;
  RowDate DateTime;  // Local time of the last save; lists are newest first by it.
  RowFlag Completed;
  bool IsPhoto = false;
  bool Is3D = false;
  int32_t FilterId = 0;
  bool IsCloudUpdated = false;  // Only the cloud sync sets it.
  bool IsBook = false;
  int32_t IndexInBook = 0;
  int32_t BookId = 0;
  bool IsEmptyProgress = false;
  int32_t PixelCount = 0;         // At the last save; 0 when no board was open.
  int32_t PixelCurrentCount = 0;  // Coloured of those.
  bool IsEventImage = false;
  bool IsWasCompleted = false;
  bool IsMeta = false;
  dotloom::DateTime LastGameQuit;
  std::optional<std::vector<std::string>> BookListID;  // Book pictures only.
};
DOTLOOM_RECORD(SavedWorkInfo)

}  // namespace dotloom
