/*
 * Fills the host record from the server's JSON and names its members for the stored form.
 */
#include "game/catalogue/records/api_url_info.h"

#include <nlohmann/json.hpp>

namespace dotloom {

void ApiUrlInfo::Init(const Json& list) {
  const Json* hosts = FindMember(list, "file");
  if (!hosts || !hosts->is_array()) throw JsonError("The member \"file\" is missing or is not a list");
  // Built aside, because a later host or the "api" member may still throw; neither field is
  // assigned until the last read has succeeded.
  std::vector<std::string> urls;
  for (const Json& host : *hosts) {
    std::string& url = urls.emplace_back(RequireMember<std::string>(host, "url"));
    if (!url.ends_with('/')) url += '/';
  }
  ApiUrl = RequireMember<std::string>(list, "api");
  DataUrls = std::move(urls);
}

void ApiUrlInfo::Describe(Nrbf::Members& members) {
  members.Property("ApiUrl", ApiUrl);
  members.Property("DataUrls", DataUrls);
  members.Property("DataUrl", DataUrl);
}

}  // namespace dotloom
