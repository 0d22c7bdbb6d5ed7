// One line in the log for each way in which a file from the content server failed, once a run for each file and kind,
// so that a broken server can be told from a broken game without a flood.
#pragma once

#include <string_view>

namespace dotloom {

struct HttpResponse;

namespace ContentFailureLog {

// `file` names the file, as its address or its path on the server; `kind` tells failures of one file apart.
void Report(std::string_view file, std::string_view kind, std::string_view reason);
// A transfer that did not succeed, or one that a redirect left without the file; `step` is "HEAD" or "GET".
void ReportTransfer(std::string_view file, std::string_view step, const HttpResponse& response);

}  // namespace ContentFailureLog
}  // namespace dotloom
