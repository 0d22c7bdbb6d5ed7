/*
 * Builds a row of the saved-works index from a picture, and lists the members stored for rows,
 * photo entries and the cloud's record that gathers both.
 */
#include "game/saves/saved_work_info.h"

#include "base/nrbf/codecs.h"
#include "game/catalogue/records/image_kinds.h"
#include "game/saves/cloud_info.h"

namespace dotloom {

// Both completion flags start from `completed`; CreateNewSwi then raises IsWasCompleted for a work
// finished once and started again. Constructing DateTime and Completed counts no row edit, as only
// assigning them does.
SavedWorkInfo::SavedWorkInfo(std::string id, dotloom::DateTime dateTime, bool completed, int32_t filterId,
                             const ImageInfo& picture, bool isMeta, std::optional<std::vector<std::string>> bookListID)
    : Id(std::move(id)),
      ImageInfoId(picture.Id),
      DateTime(dateTime),
      Completed(completed),
      IsPhoto(picture.IsPhoto()),
      Is3D(picture.Is3D),
      FilterId(filterId),
      IsWasCompleted(completed),
      IsMeta(isMeta),
      LastGameQuit(dateTime) {
  // For other pictures `bookListID` is dropped and the book fields keep their defaults.
  if (const auto* book = dynamic_cast<const BookImageInfo*>(&picture)) {
    IsBook = true;
    IndexInBook = book->IndexInBook;
    BookId = book->BookId;
    BookListID = std::move(bookListID);
  }
}

void SavedWorkInfo::Describe(Nrbf::Members& members) {
  // Unnoted() binds the plain date and bool, bypassing the assignments that call RowEdits::Note().
  members.Properties("Id", Id, "ImageInfoId", ImageInfoId, "DateTime", DateTime.Unnoted(), "Completed",
                     Completed.Unnoted(), "IsPhoto", IsPhoto, "Is3D", Is3D, "FilterId", FilterId, "IsCloudUpdated",
                     IsCloudUpdated, "IsBook", IsBook, "IndexInBook", IndexInBook, "BookId", BookId, "IsEmptyProgress",
                     IsEmptyProgress, "PixelCount", PixelCount, "PixelCurrentCount", PixelCurrentCount, "IsEventImage",
                     IsEventImage, "IsWasCompleted", IsWasCompleted, "IsMeta", IsMeta, "LastGameQuit", LastGameQuit,
                     "BookListID", BookListID);
}

void PhotoInfo::Describe(Nrbf::Members& members) {
  members.Properties("Id", Id, "Source", Source, "IsCloudUpdated", IsCloudUpdated);
}

void CloudInfo::Describe(Nrbf::Members& members) {
  // A file that lacks a member leaves an empty collection, never a missing one.
  for (auto* dict : {&m_dict, &m_deleteDict}) {
    // Only a null pointer is replaced: ToCloudInfo shares the store's own collections, and those
    // must stay in place to be written.
    if (!*dict) *dict = std::make_shared<SavedWorksDict>();
  }
  for (auto* list : {&m_photoList, &m_photoDeleteList}) {
    if (!*list) *list = std::make_shared<PhotoInfoList>();
  }
  // These dereferences rely on the loops above having filled every null pointer.
  members.Field("m_dict", *m_dict);
  members.Field("m_deleteDict", *m_deleteDict);
  members.Field("m_photoList", *m_photoList);
  members.Field("m_photoDeleteList", *m_photoDeleteList);
}

}  // namespace dotloom
