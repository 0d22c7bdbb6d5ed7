/*
 * Holds the state of one saved work, flat or 3D, and prepares the steps its replay uses. Describe
 * lists the stored members for reading and writing alike, and Init takes over the state of a
 * colouring session. The steps live in a history file next to the work's own file; Apply fills
 * that history from the work or its preview before it hands the work to the board, while
 * InitHistory just opens it.
 */
#include "game/saves/saved_work_data.h"

#include <cmath>

#include "base/guid.h"
#include "base/log.h"
#include "base/nrbf/codecs.h"
#include "engine/assets/image_codec.h"
#include "game/catalogue/records/image_info.h"
#include "game/coloring/number_coloring.h"
#include "game/saves/saved_works_list.h"

namespace dotloom {
namespace {

constexpr char kHistoryEnding[] = ".his";
constexpr float kOpaqueAlpha = 0.5f;
constexpr float kWhiteTolerance = 9.99999944e-11f;

// Compares the squared distance over all four channels, alpha included. A channel of 254/255
// already adds about 0.000015, far above the tolerance, so only practically pure, opaque white
// passes.
bool IsWhite(const Color& pixel) {
  const float dr = pixel.r - 1, dg = pixel.g - 1, db = pixel.b - 1, da = pixel.a - 1;
  return dr * dr + dg * dg + db * db + da * da < kWhiteTolerance;
}

// A work is listed under its picture's id: a file whose picture names none is refused, as one without the picture's
// id is, rather than listed under no picture.
void RefuseNamelessPicture(const Nrbf::Members& members, const std::shared_ptr<ImageInfo>& picture) {
  // Applies to reading only, and a work with no picture at all passes.
  if (members.IsReading() && picture && picture->Id.empty()) throw Nrbf::Error("The work's picture has no id");
}

}  // namespace

// A new work gets its own id at once, and with it its file path; reading a stored work replaces
// the id.
ISavedWorkData::ISavedWorkData() : Id(NewGuid()) {}

std::string ISavedWorkData::FullFileName() const { return SavedWorksList::GetPathToSave(Id); }

bool ISavedWorkData::Is3D() const { return m_imageInfo && m_imageInfo->Is3D; }

void ISavedWorkData::Init(std::shared_ptr<dotloom::ImageInfo> imageInfo, Bytes preview, float timer, bool completed,
                          const std::vector<HistoryStep>*) {
  m_imageInfo = std::move(imageInfo);
  Preview = std::move(preview);
  // Must come before Completed is updated: the session that completes a work still counts, later
  // ones do not. With 100 seconds so far and a timer of 12.9 the total becomes 112; once Completed
  // is set, another 5 seconds leave it at 112. The fraction is dropped at each call.
  if (!Completed) TimeToWork += static_cast<int32_t>(std::trunc(timer));
  Completed = completed;
}

void SavedWorkData::Describe(Nrbf::Members& members) {
  members.RequiredProperty("Id", Id);  // Without it the work would take a new id, which names no file.
  members.Property("ImageInfo", m_imageInfo);
  // Has to follow the line that reads ImageInfo, since the picture is not there to check before
  // it.
  RefuseNamelessPicture(members, m_imageInfo);
  members.Property("FileName", FileName);
  members.Property("Preview", Preview);
  members.Property("Completed", Completed);
  members.Property("FilterId", FilterId);
  members.Property("SequenceLevel", SequenceLevel);
  members.Property("MaxSequenceLevel", MaxSequenceLevel);
  members.Property("LastSequenceIndex", LastSequenceIndex);
  members.Property("WasCompleted", WasCompleted);
  members.Property("EmptyProgress", EmptyProgress);
  members.Property("ColorUse", ColorUse);
  members.Property("UvRect", UvRect);
  members.Property("History", History);
  members.Property("TimeToWork", TimeToWork);
  members.Property("CountUsedBomb", CountUsedBomb);
  members.Property("CountUsedLasso", CountUsedLasso);
  members.Property("IsEventImage", IsEventImage);
  members.Property("AttemptsCount", AttemptsCount);
  members.Property("IsMeta", IsMeta);
}

void SavedWorkData::Apply(NumberColoring& board) {
  // Comes first so that the board finds a work whose history is ready.
  PrepareHistory();
  board.ApplyFromSwd(*this);
}

void SavedWorkData::PrepareHistory() {
  m_history = std::make_shared<dotloom::History>();
  m_history->Init(FullFileName() + kHistoryEnding);
  // Steps kept inside the work are moved to the history file. Otherwise the steps that file
  // already holds are used, and only when it has none are they made from the preview.
  if (History && !History->empty()) {
    m_history->AddSteps(*History);
    History.reset();  // The next write of the work no longer carries them.
  } else if (m_history->Steps.empty()) {
    GenerateStepsFromPreview();
  }
}

// A work of an old version that kept no steps gets one a coloured cell, so that its replay shows something.
void SavedWorkData::GenerateStepsFromPreview() {
  const auto image = DecodeImage(Preview);
  if (!image) {
    // An empty preview is no error: the work just has no steps.
    if (!Preview.empty()) Log::Error("The preview of " + ToString() + " does not decode");
    return;
  }
  std::vector<HistoryStep> steps;
  for (size_t i = 0; i < image->pixels.size(); ++i) {
    const Color pixel = image->pixels[i];
    // Cells that are white or at most half opaque count as not coloured. White at alpha 0.8 is not
    // pure white for IsWhite, so it does give a step.
    if (pixel.a <= kOpaqueAlpha || IsWhite(pixel)) continue;
    HistoryStep& step = steps.emplace_back();
    // The pixels run row by row: in an image 4 wide, index 6 is x 2, y 1.
    step.Add(ShortVector2(static_cast<int32_t>(i % image->width), static_cast<int32_t>(i / image->width)));
  }
  m_history->AddSteps(steps);  // In pixel order, in one write.
  m_history->Shuffle();
}

void SavedWorkData::InitHistory() {
  if (m_history) {
    // Reopens the same object instead of making a new one, so others that share the pointer keep
    // seeing this history.
    m_history->Reopen();
  } else {
    m_history = std::make_shared<dotloom::History>();
    m_history->Init(FullFileName() + kHistoryEnding);
  }
}

// A null or empty board has nothing worth a file.
bool SavedWorkData::IsNeedToSave(NumberColoring* board) const { return board && !board->IsEmpty(); }

// Repeats the flat work's members, partly in another order, and adds ColoringTime and Progress.
// The two lists are separate, so a member added to one is not stored by the other.
void SavedWorkData3D::Describe(Nrbf::Members& members) {
  members.RequiredProperty("Id", Id);  // Without it the work would take a new id, which names no file.
  members.Property("ImageInfo", m_imageInfo);
  RefuseNamelessPicture(members, m_imageInfo);
  members.Property("FileName", FileName);
  members.Property("Preview", Preview);
  members.Property("Completed", Completed);
  members.Property("FilterId", FilterId);
  members.Property("SequenceLevel", SequenceLevel);
  members.Property("MaxSequenceLevel", MaxSequenceLevel);
  members.Property("LastSequenceIndex", LastSequenceIndex);
  members.Property("ColoringTime", ColoringTime);
  members.Property("WasCompleted", WasCompleted);
  members.Property("EmptyProgress", EmptyProgress);
  members.Property("IsEventImage", IsEventImage);
  members.Property("ColorUse", ColorUse);
  members.Property("CountUsedBomb", CountUsedBomb);
  members.Property("CountUsedLasso", CountUsedLasso);
  members.Property("UvRect", UvRect);
  members.Property("History", History);
  members.Property("Progress", Progress);
  members.Property("TimeToWork", TimeToWork);
  members.Property("AttemptsCount", AttemptsCount);
  members.Property("IsMeta", IsMeta);
}

void SavedWorkData3D::Init(std::shared_ptr<dotloom::ImageInfo> imageInfo, Bytes preview, float timer, bool completed,
                           const std::vector<HistoryStep>* history, std::vector<bool> progress) {
  Progress = std::move(progress);
  // The base ignores the steps passed on here; what a 3D work keeps from this call is Progress.
  ISavedWorkData::Init(std::move(imageInfo), std::move(preview), timer, completed, history);
}

bool SavedWorkData3D::IsNeedToSave(NumberColoring* board) const { return board && !board->IsEmpty(); }

}  // namespace dotloom
