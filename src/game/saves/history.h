// The step log of a 2D work: every colouring step, for the replay on the win screen.
#pragma once

#include <string>
#include <vector>

#include "game/saves/history_step.h"

namespace dotloom {

class History {
 public:
  std::vector<HistoryStep> Steps;

  void Init(const std::string& fileName) {
    m_fileName = fileName;
    // PENDING: read the log file's lines into Steps and open it for appending.
  }
  void AddSteps(const std::vector<HistoryStep>& steps) {
    Steps.insert(Steps.end(), steps.begin(), steps.end());
    // PENDING: append one line per step to the log file.
  }

 private:
  std::string m_fileName;
};

}  // namespace dotloom
