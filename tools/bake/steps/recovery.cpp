// Publishes the lists of works that the server keeps for players, which the recovery at start reads.
#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include <map>

#include "bake/bake.h"
#include "bake/sources.h"
#include "base/date_time.h"
#include "base/files.h"
#include "base/json.h"

namespace dotloom::bake {
namespace {

// The manifest is read from the source tree, while kFolder is a path among the outputs, although
// both begin with "content/".
constexpr char kManifest[] = "content/recovery.txt";
constexpr char kFolder[] = "content/recovery/";

// "NAME started|completed ID DATE": one picture of one list.
void AddRecord(const Bake& bake, const Entry& entry, std::map<std::string, Json>& lists) {
  if (entry.words.size() != 4) throw std::runtime_error("expected: NAME started|completed ID DATE");
  const std::string& name = entry.words[0];
  const std::string& kind = entry.words[1];
  const std::string& id = entry.words[2];
  // The name becomes part of an output path, so it is tested with the extension that it will
  // carry.
  if (!IsSafeFileName(name + ".json")) throw std::runtime_error("the list's name is no file name: " + name);
  if (kind != "started" && kind != "completed") throw std::runtime_error("neither started nor completed: " + kind);
  const bool known = std::ranges::any_of(bake.catalogue.pictures, [&id](const auto& p) { return p.id == id; });
  if (!known) throw std::runtime_error("no picture of the catalogue: " + id);
  const auto date = DateTime::ParseExact(entry.words[3], "yyyy-MM-dd");
  if (!date) throw std::runtime_error("no date: " + entry.words[3]);
  // The first record of a name creates both arrays, so a list with nothing completed still has an
  // empty "completed". Later records find that list and add to it.
  Json& list = lists.try_emplace(name, Json{{"completed", Json::array()}, {"started", Json::array()}}).first->second;
  list[kind].push_back({{"pid", id}, {"dt", date->ToUnixSeconds()}});
}

}  // namespace

void PlanRecoveryLists(Bake& bake) {
  // Records of one list may lie anywhere in the manifest, so they are gathered by name before a
  // file is planned.
  std::map<std::string, Json> lists;
  for (const Entry& entry : ReadManifest(bake.source / kManifest)) {
    try {
      AddRecord(bake, entry, lists);
    } catch (const std::exception& error) {
      throw std::runtime_error(fmt::format("{}: {}", entry.place, error.what()));
    }
  }
  for (const auto& [name, list] : lists) {
    bake.outputs.AddBytes(kFolder + name + ".json", ToBytes(ToJsonText(list)));
  }
}

}  // namespace dotloom::bake
