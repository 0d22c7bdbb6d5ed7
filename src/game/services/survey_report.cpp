// The survey's report to the server. Apart from the window's code, whose picture widgets share a name with the
// catalogue's picture kinds.
#include "game/catalogue/data_manager.h"
#include "game/services/survey_window.h"

namespace dotloom {

void SurveyWindow::ReportCompleted() const { DataManager::Instance().SendSurveyCompleted(_attributionNetworkName); }

}  // namespace dotloom
