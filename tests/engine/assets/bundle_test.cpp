/*
 * Checks zip bundles in memory and the cache that keeps downloaded ones on the device. The first
 * tests build archives, read templates from them and spoil them in single ways. The cache tests
 * point the content root at a temporary folder that plays the server: Publish changes what the
 * next download gives, and Fetch asks the cache for a version and steps until it answers.
 */
#include <gmock/gmock.h>

#include "base/files.h"
#include "base/strings.h"
#include "engine/assets/bundle_cache.h"
#include "engine/assets/embedded_files.h"
#include "engine/net/network.h"
#include "support/real_time.h"
#include "support/temp_folder.h"
#include "support/world_fixture.h"
#include "support/zip_files.h"

namespace dotloom {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Failure = CachedBundle::Failure;
using BundleTest = WorldTest;

TEST_F(BundleTest, ItsTemplatesCanBeListedAndBuilt) {
  const auto bundle = StepToResult(Bundle::FromBytesAsync(MakeZip({{"templates/", ""},
                                                                   {"templates/top/b.xml", "<Node name='b'/>"},
                                                                   {"templates/a.xml", "<Include template='top/b'/>"},
                                                                   {"templates/empty.txt", ""}})));
  ASSERT_TRUE(bundle);
  // A template's name is its path below templates/ without the extension; the folder entry and the
  // text file do not count.
  EXPECT_THAT(bundle->TemplateNames(), ElementsAre("a", "top/b"));
  EXPECT_EQ(bundle->Read("templates/empty.txt"), Bytes());
  // Template a is nothing but an include, so the name b shows that the include was found in the
  // same bundle.
  EXPECT_EQ(Template::Load("a", bundle).Instantiate()->Name(), "b");
}

TEST_F(BundleTest, AHostileOrDamagedZipIsRefused) {
  using namespace std::string_view_literals;
  const Bytes zip = MakeZip({{"one", "first text"}, {"two", "other text"}});
  // Replaces each occurrence, since a zip holds names and sizes both beside the data and in its
  // directory. The replacements keep the length, so offsets stay right.
  const auto edited = [&](std::string_view from, std::string_view to) {
    return ToBytes(ReplaceAll(AsText(zip), from, to));
  };
  // Each text is 10 bytes long, so these limits are met exactly; the next three lines each set one
  // limit a step too low.
  EXPECT_TRUE(Bundle::FromBytes(zip, {.entries = 2, .fileBytes = 10, .totalBytes = 20}));
  EXPECT_FALSE(Bundle::FromBytes(zip, {.entries = 1}));
  EXPECT_FALSE(Bundle::FromBytes(zip, {.fileBytes = 9}));
  EXPECT_FALSE(Bundle::FromBytes(zip, {.totalBytes = 19}));

  // In the size edit, the pair of packed and unpacked size goes from 10 and 10 to 10 and 2.
  const std::map<std::string, Bytes> refused{
      {"empty", {}},
      {"cut short", Bytes(zip.begin(), zip.end() - 30)},
      {"wrong checksum", edited("other", "otter")},
      {"longer than it claims", edited("\x0A\0\0\0\x0A\0\0\0"sv, "\x0A\0\0\0\x02\0\0\0"sv)},
      {"repeated name", edited("two", "one")},
      {"climbing name", MakeZip({{"a/../../b", "x"}})},
      {"absolute name", MakeZip({{"/etc/b", "x"}})},
  };
  for (const auto& [fault, bytes] : refused) EXPECT_FALSE(Bundle::FromBytes(bytes)) << fault;
}

class BundleCacheTest : public WorldTest {
 protected:
  BundleCacheTest() { EmbeddedFiles::SetContentRoot(m_server.Path()); }
  // The root is shared state and must be reset before the member folders are deleted.
  ~BundleCacheTest() override { EmbeddedFiles::SetContentRoot({}); }

  void Publish(const std::string& text) { WriteFileAtomically(m_server.Path() / "meta", MakeZip({{"text", text}})); }
  CachedBundle Fetch(int version) {
    return StepToResult(m_cache.Fetch({.url = Network::DefaultContentHost() + "meta"}, "meta", version));
  }
  std::string TextOf(int version) {
    const auto bundle = Fetch(version).bundle;
    return bundle ? std::string(AsText(bundle->Read("text").value())) : "(none)";
  }

  TempFolder m_server, m_device;
  BundleCache m_cache{m_device.Path()};
};

TEST_F(BundleCacheTest, DownloadsOnlyAVersionThatItLacksOrHasDamaged) {
  Publish("old");
  EXPECT_EQ(TextOf(0), "old");
  Publish("new");
  EXPECT_EQ(TextOf(1), "new");
  // The server now holds "new", so "old" can only come from the kept file.
  EXPECT_EQ(TextOf(0), "old");
  WriteFileAtomically(m_device.Path() / "meta/0.zip", "damaged");
  EXPECT_EQ(TextOf(0), "new");

  EXPECT_EQ(TextOf(2), "new");
  // Two versions are kept. Version 0 goes although it was written again after version 1, so the
  // lower number gives way, not the older file.
  EXPECT_THAT(m_cache.Versions("meta"), ElementsAre(1, 2));
  EXPECT_EQ(TextOf(7), "new");
  EXPECT_THAT(m_cache.Versions("meta"), ElementsAre(2, 7));
  m_cache.Clear("meta");
  EXPECT_THAT(m_cache.Versions("meta"), IsEmpty());
  // The name becomes a folder below the cache's own, and ".." would climb out of it.
  EXPECT_THROW(m_cache.Clear(".."), std::invalid_argument);
}

TEST_F(BundleCacheTest, SaysWhyNothingWasKept) {
  EXPECT_EQ(Fetch(0).failure, Failure::Download);
  WriteFileAtomically(m_server.Path() / "meta", "<html>Sign in to this network</html>");
  EXPECT_EQ(Fetch(0).failure, Failure::NotABundle);

  Publish("good");
  // Must follow Publish, which writes a file itself.
  const ScopedWriteFault fullDisk;
  const CachedBundle unsaved = Fetch(0);
  EXPECT_EQ(unsaved.failure, Failure::Write);
  // The download is still usable in memory although it could not be kept.
  EXPECT_TRUE(unsaved.bundle);
  EXPECT_THAT(m_cache.Versions("meta"), IsEmpty());
}

}  // namespace
}  // namespace dotloom
