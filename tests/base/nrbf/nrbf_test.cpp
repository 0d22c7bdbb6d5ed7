#include <gmock/gmock.h>

#include "base/nrbf/sample_records.h"

namespace dotloom {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

// Spells a message: "0B" is a byte, #5 a 32-bit number, and 'text' a string with its length in front.
Bytes Spell(std::string_view source) {
  Bytes bytes;
  const auto parts = Split(source, '\'');
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i % 2 == 1) {
      const size_t size = parts[i].size();
      if (size >= 128) bytes.push_back(size % 128 + 128);
      bytes.push_back(size >= 128 ? size / 128 : size);
      bytes.insert(bytes.end(), parts[i].begin(), parts[i].end());
      continue;
    }
    for (const std::string& word : Split(parts[i], ' ', EmptyParts::Skip)) {
      if (word[0] != '#') bytes.push_back(std::stoi(word, nullptr, 16));
      for (int shift = 0; word[0] == '#' && shift < 32; shift += 8) bytes.push_back(std::stoi(word.substr(1)) >> shift);
    }
  }
  return bytes;
}

Bytes Message(const std::string& records) { return Spell("00 #1 #-1 #1 #0 " + records + " 0B"); }

const std::string kLibrary = "'Dotloom, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null'";
const std::string kToken = ", Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
const std::string kString = "[System.String, mscorlib" + kToken + "]";
const std::string kInt = "[System.Int32, mscorlib" + kToken + "]";
const std::string kGeneric = "'System.Collections.Generic.";
const std::string kComparer = kGeneric + "GenericEqualityComparer`1[" + kString + "]'";
const std::string kLinkClass = "0C #2 'L' 05 #1 'Link' #1 'next' 04 'Link' #2 #2 ";

template <class T>
void ExpectStoredAs(const T& value, const std::string& records) {
  EXPECT_EQ(Nrbf::Write(value), Message(records));
  EXPECT_EQ(Nrbf::Read<T>(Message(records)), value);
}

template <class T>
void ExpectRefused(const Bytes& message, const char* complaint) {
  EXPECT_THAT([&] { Nrbf::Read<T>(message); }, ThrowsMessage<Nrbf::Error>(HasSubstr(complaint)));
}

TEST(Nrbf, CollectionsMatchBytesWorkedOutByHand) {
  ExpectStoredAs(Bytes{7, 8}, "0F #1 #2 02  07 08");
  ExpectStoredAs(Nrbf::Array<std::optional<std::string>>{"é", std::nullopt}, "11 #1 #2  06 #2 02 C3 A9  0A");
  ExpectStoredAs(Nrbf::Array<Bytes>{{9}}, "07 #1 01 #1 #1 07 02  09 #2  0F #2 #1 02 09");
  ExpectStoredAs(Nrbf::Array<TimeSpan>{TimeSpan(258)}, "0F #1 #1 0C  02 01 00 00 00 00 00 00");
  ExpectStoredAs(std::vector{5, -1}, "04 #1 " + kGeneric + "List`1[" + kInt + "]' #3 '_items' '_size' '_version' " +
                                         "07 00 00  08 08 08  09 #2 #2 #0  0F #2 #2 08 #5 #-1");
  ExpectStoredAs(std::set<std::string>{"a"},
                 "0C #2 'System.Core" + kToken + "' 05 #1 " + kGeneric + "HashSet`1[" + kString + "]' " +
                     "#4 'Version' 'Comparer' 'Capacity' 'Elements'  00 03 00 06  08 " + kComparer + " 08  #2 " +
                     "#0 09 #3 #3 09 #4  04 #3 " + kComparer + " #0  11 #4 #1 06 #5 'a'");

  const std::string arguments = "`2[" + kString + "," + kInt + "]";
  const std::string pair = kGeneric + "KeyValuePair" + arguments;
  ExpectStoredAs(OrderedMap<std::string, int>{{"b", 1}, {"a", 2}},
                 "04 #1 " + kGeneric + "Dictionary" + arguments +
                     "' #4 'Version' 'Comparer' 'HashSize' 'KeyValuePairs' " + "00 03 00 03  08 " + kComparer + " 08 " +
                     pair + "[]'  #0 09 #2 #3 09 #3  04 #2 " + kComparer + " #0 " + "07 #3 00 #1 #2 03 " + pair +
                     "'  04 #-4 " + pair + "' #2 'key' 'value' 01 00 08  06 #5 'b' #1 " + "01 #-6 #-4  06 #7 'a' #2");
}

TEST(Nrbf, DerivedAndSharedRecordsMatchBytesWorkedOutByHand) {
  const auto stamp = std::make_shared<Stamp>();
  stamp->id = "s";
  stamp->finish = Finish::Gloss;
  stamp->made = DateTime(258, DateTimeKind::Utc);
  EXPECT_EQ(Nrbf::Write(Nrbf::Array<std::shared_ptr<Link>>{stamp, stamp}),
            Message("0C #2 " + kLibrary + " 07 #1 00 #1 #2 04 'Link' #2  09 #3 09 #3 " +
                    "05 #3 'Stamp' #4 'next' '<Id>k__BackingField' 'finish' 'made' " +
                    "04 01 04 00  'Link' #2 'Finish' #2 0D  #2 " +
                    "0A  06 #4 's'  05 #-5 'Finish' #1 'value__' 00 08 #2 #1  02 01 00 00 00 00 00 40"));
}

TEST(Nrbf, EveryKindOfMemberComesBack) {
  const Album written = SampleAlbum();
  Album read = Nrbf::Read<Album>(Nrbf::Write(written));
  ASSERT_THAT(read.links, ElementsAre(testing::NotNull(), nullptr, testing::NotNull()));
  EXPECT_EQ(read.links[2]->next, read.links[0]);
  const auto &stamp = dynamic_cast<Stamp&>(*read.links[0]), &original = dynamic_cast<Stamp&>(*written.links[0]);
  EXPECT_EQ(stamp.id, original.id);
  EXPECT_EQ(stamp.finish, Finish::Gloss);
  EXPECT_EQ(stamp.made.ToPacked(), original.made.ToPacked());
  read.links = written.links;
  EXPECT_EQ(read, written);
}

TEST(Nrbf, ReadsWhatOtherWritersMayWrite) {
  // Spare room as runs of nulls, a shared string, and an array that comes before its list.
  EXPECT_THAT(Nrbf::Read<std::vector<std::string>>(Message(
                  "11 #2 #304 06 #3 'a' 09 #3 0D 02 0E #300  04 #1 'List' #2 '_items' '_size' 06 00 08  09 #2 #3")),
              ElementsAre("a", "a", ""));
  // A class derived from a dictionary that was never used.
  EXPECT_TRUE((Nrbf::Read<std::map<int, int>>(Message("0C #2 'L' 05 #1 'Own' #1 'HashSize' 00 08 #2 #0")).empty()));
  // Another version of a record: a member we lack, and none of ours but one.
  const auto album =
      Nrbf::Read<Album>(Message("0C #2 'L' 05 #1 'Album' #2 'new' 'rating' 01 02 #2  06 #3 'x' 08 08 #4"));
  EXPECT_EQ(album, Album{.rating = 4});
  EXPECT_EQ(Nrbf::Read<std::shared_ptr<Link>>(Spell("00 #0 #0 #1 #0 0B")), nullptr);
}

TEST(Nrbf, RefusesEveryTruncation) {
  const Bytes whole = Nrbf::Write(SampleAlbum());
  for (size_t size = 0; size < whole.size(); ++size) {
    ASSERT_THROW(Nrbf::Read<Album>(ByteView(whole).first(size)), Nrbf::Error) << size;
  }
}

TEST(Nrbf, RefusesDamagedAndHostileMessages) {
  std::string deep = kLinkClass;
  for (int id = 3; id < 50'000; ++id) deep += "01 #" + std::to_string(id) + " #1 ";
  const std::pair<std::string, const char*> cases[] = {
      {kLinkClass + "09 #1", "cycle"},
      {kLinkClass + "09 #3  01 #3 #1 09 #1", "cycle"},
      {deep + "0A", "too deeply"},
      {kLinkClass + "09 #9", "names no object"},
      {kLinkClass + "0A  06 #1 'again'", "one id"},
      {kLinkClass + "06 #3 'text'", "expected type"},
      {"01 #1 #7", "not described"},
      {"04 #1 'System.Diagnostics.Process' #0", "Unknown class"},
      {"04 #1 'Link' #2147483647 'a'", "ends too early"},
      {"0F #1 #2147483647 09", "ends too early"},
      {"0F #1 #-1 02", "negative"},
      {"06 #1 FF FF FF FF 07", "ends too early"},
      {"06 #1 80 80 80 80 80 00", "malformed"},
      {"10 #1 #2147483647 0E #2147483647", "more values"},
      {"10 #1 #2 0D 03", "too long"},
      {"07 #1 02 #2 #1 #1 00 02 00", "shape"},
      {"04 #1 'Stamp' #1 'made' 00 0D  FF FF FF FF FF FF FF 3F", "out of range"},
      {"04 #1 'Stamp' #1 'made' 00 08 #5", "not a System.DateTime"},
  };
  for (const auto& [records, complaint] : cases) ExpectRefused<std::shared_ptr<Link>>(Message(records), complaint);
  ExpectRefused<std::shared_ptr<Stamp>>(Message(kLinkClass + "0A"), "not a Stamp");
  ExpectRefused<Dot>(Message(kLinkClass + "0A"), "not a Dot");
  ExpectRefused<Dot>(Spell("00 #1 #-1 #2 #0 0B"), "version");
  ExpectRefused<std::vector<int>>(Message("04 #1 'List' #2 '_items' '_size' 07 00 08 08 09 #2 #2 0F #2 #1 08 #5"),
                                  "longer");
}

TEST(Nrbf, RefusesASmallMessageThatUnfoldsToAHugeOne) {
  std::string records = "06 #2 '" + std::string(16'000, 'x') + "' 11 #1 #5000";
  for (int i = 0; i < 5000; ++i) records += " 09 #2";
  ExpectRefused<std::vector<std::string>>(Message(records), "unfolds");
}

// Each link is met after the one it points to, so no walk is deep; freeing a long chain would overflow the stack.
TEST(Nrbf, DepthCountsThroughRecordsThatWereMetBefore) {
  using Links = Nrbf::Array<std::shared_ptr<Link>>;
  const auto chain = [](int length) {
    std::string records = "10 #1 #" + std::to_string(length) + " 04 #2 'Link' #1 'next' 02 0A";
    for (int id = 3; id <= length + 1; ++id)
      records += " 01 #" + std::to_string(id) + " #2 09 #" + std::to_string(id - 1);
    return Message(records);
  };
  ExpectRefused<Links>(chain(Nrbf::kMaxDepth + 1), "too deeply");

  Links links = Nrbf::Read<Links>(chain(Nrbf::kMaxDepth));
  EXPECT_NO_THROW(Nrbf::Write(links));
  links.push_back(std::make_shared<Link>());
  links.back()->next = links.end()[-2];
  EXPECT_THROW(Nrbf::Write(links), Nrbf::Error);
}

TEST(Nrbf, WritesNothingThatCouldNotBeReadBack) {
  struct Unregistered : Link {};
  EXPECT_THROW(Nrbf::Write<std::shared_ptr<Link>>(std::make_shared<Unregistered>()), Nrbf::Error);
  EXPECT_THROW(Nrbf::Write(std::shared_ptr<Link>()), Nrbf::Error);
  const auto ring = std::make_shared<Link>();
  ring->next = ring;
  EXPECT_THROW(Nrbf::Write(ring), Nrbf::Error);
  ring->next.reset();
}

}  // namespace
}  // namespace dotloom
