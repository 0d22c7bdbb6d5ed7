/*
 * Builds picture records from a JSON entry, a cached binary record, a photo or a saved work. The
 * origins fill different members, and what an origin lacks keeps the default of the class. JSON
 * entries and saved works have their date derived from the id, while a cached record brings its
 * own. Describe covers the full set of data members, unlike the compact cache, which has no place
 * for Popularity, for example.
 */
#include "game/catalogue/records/image_info.h"

#include <algorithm>
#include <array>

#include "base/format.h"
#include "base/utf8.h"
#include "game/catalogue/records/json_entry.h"
#include "game/saves/saved_work_info.h"

namespace dotloom {
namespace {

constexpr std::string_view kRegularSource = "regular";
constexpr size_t kDateDigits = 8;

// "20240131_7" gives 20240131. Only the digits are checked, not that they form a calendar day.
// Eight digits are at most 99999999, which fits int32_t, so the parsed result is dereferenced
// without a test.
int32_t DateOfId(std::string_view id) {
  const std::string_view date = id.substr(0, kDateDigits);
  if (date.size() < kDateDigits || !std::ranges::all_of(date, IsAsciiDigit)) {
    throw std::invalid_argument(Format("The id \"{0}\" does not start with eight digits", id));
  }
  return *ParseNumber<int32_t>(date);
}

// "3,,x,12" gives 3 and 12: empty pieces are skipped, and pieces that are no int16_t are dropped
// without an error.
std::vector<int16_t> ParseTags(std::string_view list) {
  std::vector<int16_t> tags;
  for (const auto& piece : Split(list, ',', EmptyParts::Skip)) {
    if (const auto tag = ParseNumber<int16_t>(piece)) tags.push_back(*tag);
  }
  return tags;
}

}  // namespace

// Two running hashes take the UTF-16 units in turn and are combined at the end. For "a" (97) the
// first becomes 5381 * 33 ^ 97 = 177604 and the second stays 5381. The arithmetic is unsigned
// because it relies on wrapping. Text after a NUL character does not count.
int32_t StableStringHash(std::string_view text) {
  constexpr uint32_t kSeed = 5381;
  constexpr uint32_t kStep = 33;
  constexpr uint32_t kMix = 1566083941;
  std::array<uint32_t, 2> halves = {kSeed, kSeed};
  size_t count = 0;
  for (const char16_t unit : Utf8::ToUtf16(text.substr(0, text.find('\0')))) {
    uint32_t& half = halves[count++ % halves.size()];
    half = (half * kStep) ^ unit;
  }
  return static_cast<int32_t>(halves[0] + halves[1] * kMix);
}

ImageInfo::ImageInfo(const Json& dict) : Source(kRegularSource) {
  const JsonEntry entry(dict);
  Id = entry.RequiredText("ID");
  IdHash = StableStringHash(Id);
  PublicDate = DateOfId(Id);
  // Any present value other than "0" makes the picture premium; an absent member leaves it free.
  if (entry.Has("Premium") && entry.TextForm("Premium") != "0") AccessStatus = AccessStatus::Premium;
  Is3D = entry.TextForm("3d") == "true";
  Popularity = entry.Number<int32_t>("popularity");
  if (const auto pack = entry.Text("pack")) BonusPack = SharedText(*pack);
  Likes = entry.Number<int64_t>("likes");
  // A category of 0 becomes kNoCategory, while one that TryNumber cannot supply leaves the field
  // at its default of 0.
  if (const auto category = entry.TryNumber<int16_t>("category")) Category = *category == 0 ? kNoCategory : *category;
  Tags = ParseTags(entry.TextForm("htag").value_or(""));
  Glitters = entry.Flag("glitters");
  IsAnimated = entry.Flag("isAnimated");
  IsMysteryPicture = entry.Flag("isMystery");
}

// Members are initialised in the order of their declaration, not of this list. Id is declared
// before IdHash, so the hash is taken from the id already moved into place; swapping the two
// declarations would break that.
ImageInfo::ImageInfo(ImageInfoSerializable imgser)
    : Name(""),
      Id(std::move(imgser.id)),
      IdHash(StableStringHash(Id)),
      AccessStatus(imgser.isPremium ? AccessStatus::Premium : AccessStatus::Free),
      Is3D(imgser.is3d),
      Source(kRegularSource),
      PublicDate(imgser.publicDate),
      Category(imgser.category),
      Tags(std::move(imgser.tags)),
      BonusPack(imgser.pack),
      IsAnimated(imgser.isAnimated),
      IsMysteryPicture(imgser.isMystery),
      Likes(imgser.likes),
      Glitters(imgser.glitters) {}

ImageInfo::ImageInfo(const PhotoInfo& photoInfo)
    : Id(photoInfo.Id), Source(ToLowerAscii(EnumName(photoInfo.Source))), Category(kNoCategory) {}

// Takes only the id and the 3D flag from the save, and the date from the id. The access status
// stays Free and the tags stay empty.
ImageInfo::ImageInfo(const std::shared_ptr<const SavedWorkInfo>& swi) : Source(kRegularSource), Category(kNoCategory) {
  if (!swi) throw std::invalid_argument("swi");
  if (!swi->ImageInfoId) throw std::invalid_argument("swi.ImageInfoId is null");
  if (swi->IsPhoto) throw std::invalid_argument("Can't create ImageInfo from photo save!");
  Id = *swi->ImageInfoId;
  Is3D = swi->Is3D;
  try {
    PublicDate = DateOfId(Id);
  } catch (const std::invalid_argument&) {
    // The first exception is kept nested inside the new one, so a handler can report both.
    std::throw_with_nested(std::invalid_argument("Can't parse date from id: \"" + Id + "\""));
  }
}

void ImageInfo::Describe(Nrbf::Members& members) {
  members.Property("Name", Name);
  members.RequiredProperty("Id", Id);  // A picture record without it would be saved back as a picture of no id.
  members.Property("IdHash", IdHash);
  members.Property("AccessStatus", AccessStatus);
  members.Property("Is3D", Is3D);
  members.Property("Source", Source);
  members.Property("Popularity", Popularity);
  members.Property("PublicDate", PublicDate);
  members.Property("Category", Category);
  members.Property("Tags", Tags);
  members.Field("BonusPack", BonusPack);
  members.Field("Segment", Segment);
  members.Field("PolyOrder", PolyOrder);
  members.Field("IsAnimated", IsAnimated);
  members.Field("IsMysteryPicture", IsMysteryPicture);
  members.Field("Likes", Likes);
  members.Property("Glitters", Glitters);
}

std::string ImageInfo::ToString() const {
  return Format("[ImageInfo: Id={0}, AccessStatus={1}, Url={2}, Is3D={3}]", Id, AccessStatus, Url(), Is3D);
}

std::optional<std::string> ImageInfo::Url() const {
  if (IsPhoto()) return std::nullopt;
  return "/images/" + Id + ".png";
}

const std::string& ImageInfo::GetRightSource() {
  if (Source.empty()) Source = kRegularSource;
  return Source;
}

}  // namespace dotloom
