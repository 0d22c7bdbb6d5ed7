// Records with a member of every kind, for the tests and the fuzzer.
#pragma once

#include <set>

#include "base/nrbf/nrbf.h"
#include "base/ordered_map.h"

namespace dotloom {

enum class Finish { Matte, Gloss };

struct Dot {
  static constexpr std::string_view kClassName = "Dot";
  int16_t x = 0;

  void Describe(Nrbf::Members& members) { members.Field("x", x); }
  bool operator==(const Dot&) const = default;
};

struct Link : Nrbf::Record {
  static constexpr std::string_view kClassName = "Link";
  std::shared_ptr<Link> next;

  void Describe(Nrbf::Members& members) override { members.Field("next", next); }
};
DOTLOOM_RECORD(Link)

struct Stamp : Link {
  static constexpr std::string_view kClassName = "Stamp";
  std::optional<std::string> id;
  Finish finish{};
  DateTime made;

  void Describe(Nrbf::Members& members) override {
    Link::Describe(members);
    members.Property("Id", id);
    members.Field("finish", finish);
    members.Field("made", made);
  }
};
DOTLOOM_RECORD(Stamp)

struct Album {
  static constexpr std::string_view kClassName = "Album";
  bool open = false;
  double scale = 0;
  TimeSpan spent;
  Bytes cover;
  std::optional<int> rating;
  std::optional<std::vector<int>> absent;
  std::vector<std::shared_ptr<Link>> links;
  Nrbf::Array<Bytes> pages;
  OrderedMap<std::string, std::vector<Dot>> dots;
  std::map<Finish, float> prices;
  std::set<std::string> tags;

  void Describe(Nrbf::Members& members) {
    members.Field("open", open);
    members.Field("scale", scale);
    members.Field("spent", spent);
    members.Field("cover", cover);
    members.Field("rating", rating);
    members.Field("absent", absent);
    members.Field("links", links);
    members.Field("pages", pages);
    members.Field("dots", dots);
    members.Field("prices", prices);
    members.Field("tags", tags);
  }
  bool operator==(const Album&) const = default;
};

// Its links are a stamp, null, and a link to that same stamp.
inline Album SampleAlbum() {
  const auto stamp = std::make_shared<Stamp>();
  stamp->id = std::string(130, 'a') + "é";
  stamp->finish = Finish::Gloss;
  stamp->made = DateTime(2024, 2, 29, 1, 2, 3, DateTimeKind::Local);
  const auto link = std::make_shared<Link>();
  link->next = stamp;
  return {.open = true,
          .scale = -0.1,
          .spent = TimeSpan(-5),
          .cover = {0, 255},
          .rating = -3,
          .links = {stamp, nullptr, link},
          .pages = {{1}, {}},
          .dots = {{"z", {{-1}, {2}}}, {"a", {}}},
          .prices = {{Finish::Gloss, 0.5f}},
          .tags = {"", "cat"}};
}

}  // namespace dotloom
