/*
 * Keeps a work's steps both in memory and as lines of an append-only text file. Init loads the
 * complete lines into Steps, cuts a torn last line off the file and leaves a writer open; AddStep
 * and AddSteps then extend Steps and hand the same steps to Write. Write flushes what it appended
 * and, where the writer is closed or in a failed state, first opens it again, so steps can be
 * added after Close without a call to Reopen.
 */
#include "game/saves/history.h"

#include <filesystem>

#include "base/files.h"
#include "base/log.h"
#include "base/strings.h"
#include "game/core/extensions/system_extends.h"

namespace dotloom {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr char kLineEnd = '\n';
constexpr size_t kCellParts = 2;

bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }

// A crash while a line was being appended leaves it without its line end. Cutting it off keeps the next line from
// being glued to it; only that one step is lost.
void CutTornLine(const std::string& path, std::string_view content) {
  if (content.empty() || IsLineEnd(content.back())) return;
  // Everything up to and including the last line end stays: "1:2;\n3:4" has its last one at offset
  // 4, so 5 bytes are kept. With no line end at all, only the byte-order mark is kept, if there is
  // one.
  size_t keep = content.find_last_of("\r\n");
  keep = keep == std::string_view::npos ? (content.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0) : keep + 1;
  std::error_code error;
  std::filesystem::resize_file(path, keep, error);
  if (error) Log::Error("The step log \"" + path + "\" could not be repaired: " + error.message());
}

std::optional<ShortVector2> ParseCell(std::string_view part) {
  const auto pieces = Split(part, ':', EmptyParts::Skip);
  if (pieces.size() != kCellParts) return std::nullopt;
  const auto x = ParseNumber<int16_t>(pieces[0]);
  const auto y = ParseNumber<int16_t>(pieces[1]);
  if (!x || !y) return std::nullopt;
  return ShortVector2(*x, *y);
}

std::string_view AsText(const Bytes& bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }

std::vector<std::string> SplitLines(std::string_view text) {
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  std::vector<std::string> lines;
  for (size_t end; (end = text.find_first_of("\r\n")) != std::string_view::npos;) {
    lines.emplace_back(text.substr(0, end));
    // A "\r\n" pair counts as one line end; taken as two, it would add an empty line after each
    // line.
    text.remove_prefix(text.substr(end).starts_with("\r\n") ? end + 2 : end + 1);
  }
  return lines;  // What is left has no line end: torn.
}

}  // namespace

std::vector<std::string> History::ReadLines(const std::string& path) {
  const auto bytes = TryReadFile(path);
  return bytes ? SplitLines(AsText(*bytes)) : std::vector<std::string>{};
}

HistoryStep History::ParseLine(std::string_view line) {
  HistoryStep step;
  for (const auto& part : Split(line, ';', EmptyParts::Skip)) step.Add(ParseCell(part));
  return step;
}

void History::Init(std::string fileName) {
  m_fileName = std::move(fileName);
  Steps.clear();
  if (std::filesystem::exists(m_fileName)) {
    Close();  // So that whatever it still buffers is read too.
    const auto bytes = TryReadFile(m_fileName);
    if (!bytes) Log::Error("The step log \"" + m_fileName + "\" cannot be read");
    const auto lines = bytes ? SplitLines(AsText(*bytes)) : std::vector<std::string>{};
    Steps.reserve(lines.size());
    for (const auto& line : lines) {
      // A step without cells is written as an empty line, so it is not among the steps read back.
      if (!line.empty()) Steps.push_back(ParseLine(line));
    }
    // Must come before the file is opened for appending, and the bytes must be those just read,
    // since the length to keep is worked out from them.
    if (bytes) CutTornLine(m_fileName, AsText(*bytes));
  }
  OpenForAppending();
}

void History::OpenForAppending() {
  Close();
  std::error_code error;
  // Asked before the open, which creates a missing file. The mark belongs only at the very start,
  // where SplitLines strips it.
  const bool created =
      !std::filesystem::exists(m_fileName, error) || std::filesystem::file_size(m_fileName, error) == 0;
  m_streamWriter.emplace(m_fileName, std::ios::app | std::ios::binary);
  if (!*m_streamWriter) {
    Log::Error("The step log \"" + m_fileName + "\" cannot be opened");
    return;
  }
  if (created) m_streamWriter->write(kByteOrderMark.data(), kByteOrderMark.size());
}

void History::Write(const std::vector<HistoryStep>& steps) {
  if (!m_streamWriter || !m_streamWriter->is_open() || !*m_streamWriter) OpenForAppending();
  if (!*m_streamWriter) return;
  std::string lines;
  for (const HistoryStep& step : steps) lines += step.ToString() + kLineEnd;
  // A FileError thrown between the two halves leaves only the first in the file: "1:2;\n" goes out
  // as "1:" and then "2;\n".
  const auto half = static_cast<std::streamsize>(lines.size() / 2);
  m_streamWriter->write(lines.data(), half);
  try {
    CheckWriteFault(m_fileName, WriteStep::Append);
    m_streamWriter->write(lines.data() + half, static_cast<std::streamsize>(lines.size()) - half);
  } catch (const FileError&) {
    m_streamWriter->flush();
    m_streamWriter->setstate(std::ios::badbit);  // As a full disk leaves it.
  }
  // A work's file is replaced at each save; its steps must be as far along, or a crash would tear them apart.
  m_streamWriter->flush();
  if (!*m_streamWriter) Log::Error("The step log \"" + m_fileName + "\" could not be written");
}

void History::AddStep(const HistoryStep& step) {
  Steps.push_back(step);
  Write({step});
}

void History::AddSteps(const std::vector<HistoryStep>& steps) {
  Steps.insert(Steps.end(), steps.begin(), steps.end());
  Write(steps);
}

void History::Reopen() { OpenForAppending(); }

void History::Close() {
  if (m_streamWriter && m_streamWriter->is_open()) m_streamWriter->close();
}

void History::Shuffle() { SystemExtends::Shuffle(Steps); }

}  // namespace dotloom
