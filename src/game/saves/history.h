// The open step log of one 2D work: its steps in memory and an appending writer on "<Id>.dat.his". Main thread only.
#pragma once

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "game/saves/history_step.h"

namespace dotloom {

class History {
 public:
  History() = default;
  History(const History&) = delete;
  History& operator=(const History&) = delete;
  ~History() { Close(); }

  // Reads the steps already in the file, then opens it for appending; a missing file gives no steps.
  void Init(std::string fileName);
  // Every line of a text file, its line ends and byte-order mark removed. A last line that no line end closes was
  // cut short by a crash and is left out. None for a missing or unreadable file.
  static std::vector<std::string> ReadLines(const std::string& path);
  // The step of one line; a cell that does not read is skipped.
  static HistoryStep ParseLine(std::string_view line);

  // These write one line a step, and reach the file before they return.
  void AddStep(const HistoryStep& step);
  void AddSteps(const std::vector<HistoryStep>& steps);
  void Reopen();
  // Does nothing when no writer was ever opened.
  void Close();
  // Only the steps in memory: the file keeps its order.
  void Shuffle();

  const std::string& FileName() const { return m_fileName; }

  std::vector<HistoryStep> Steps;

 private:
  void OpenForAppending();
  void Write(const std::vector<HistoryStep>& steps);

  std::string m_fileName;
  std::optional<std::ofstream> m_streamWriter;
};

}  // namespace dotloom
