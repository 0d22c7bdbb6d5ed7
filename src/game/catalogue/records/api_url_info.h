// The host list: the mirrors that carry the content tree.
#pragma once

#include "base/json.h"
#include "base/nrbf/codecs.h"

namespace dotloom {

struct ApiUrlInfo : Nrbf::Record {
  static constexpr std::string_view kClassName = "ApiUrlInfo";

  // From the "data.list" object of the server's file. Throws JsonError, and changes nothing, when it is malformed.
  void Init(const Json& list);
  void Describe(Nrbf::Members& members) override;

  std::optional<std::string> ApiUrl;   // Kept, but no request goes there.
  std::vector<std::string> DataUrls;   // Each ends in "/".
  std::optional<std::string> DataUrl;  // Unused, but part of the stored form.
};
DOTLOOM_RECORD(ApiUrlInfo)

}  // namespace dotloom
