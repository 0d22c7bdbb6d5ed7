/*
 * Turns cells and steps into the text of the step log, and names their fields to Nrbf::Members.
 */
#include "game/saves/history_step.h"

#include "base/format.h"
#include "base/nrbf/codecs.h"

namespace dotloom {

void ShortVector2::Describe(Nrbf::Members& members) {
  members.PropertyOnceField("X", X);
  members.PropertyOnceField("Y", Y);
}

std::string ShortVector2::ToString() const { return Format("{0}:{1}", X, Y); }

void HistoryStep::Add(std::optional<ShortVector2> cell) {
  if (!cell || cell->X < 0 || cell->Y < 0) return;
  Vectors.push_back(*cell);
}

void HistoryStep::Describe(Nrbf::Members& members) { members.PropertyOnceField("Vectors", Vectors); }

// Cells (1,2) and (3,4) give "1:2;3:4;"; History::ParseLine skips the empty part after the last
// ";".
std::string HistoryStep::ToString() const {
  std::string line;
  for (const ShortVector2& cell : Vectors) line += cell.ToString() + ";";
  return line;
}

}  // namespace dotloom
