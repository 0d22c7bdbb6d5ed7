/*
 * Runs a folder on disk and a source in memory through the same checks, so that either can stand
 * in for the other. Both must list in the same sorted order, and neither may read past its root.
 */
#include "engine/assets/asset_source.h"

#include <gmock/gmock.h>

#include "base/files.h"
#include "support/temp_folder.h"

namespace dotloom {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

TEST(AssetSource, FolderAndMemoryListAlikeAndNothingOutsideIsReached) {
  const TempFolder temp;
  const auto root = temp.Path() / "data";
  MemorySource memory;
  // ui2 begins with ui, so a listing of ui that compared bare prefixes would wrongly take it in.
  for (const std::string path : {"ui/b.xml", "ui/a/deep.xml", "ui2/c.xml"}) {
    create_directories((root / path).parent_path());
    WriteFileAtomically(root / path, path);
    memory.Add(path, path);
  }
  // The name begins with the root's own path, which would fool a containment check on plain text.
  const auto secret = temp.Path() / "data-secret";
  WriteFileAtomically(secret, "secret");
  // Both links lie inside the root but lead out of it.
  create_symlink(secret, root / "ui/link");
  create_directory_symlink(temp.Path(), root / "up");

  const FolderSource folder(root);
  for (const AssetSource* source : std::initializer_list<const AssetSource*>{&folder, &memory}) {
    EXPECT_EQ(source->Read("ui/b.xml"), ToBytes("ui/b.xml"));
    EXPECT_THAT(source->List("ui"), ElementsAre("ui/a/deep.xml", "ui/b.xml"));
    EXPECT_THAT(source->List(""), ElementsAre("ui/a/deep.xml", "ui/b.xml", "ui2/c.xml"));
    EXPECT_THAT(source->List(".."), IsEmpty());
    EXPECT_THAT(source->List("missing"), IsEmpty());
    for (const char* path : {"../data-secret", secret.c_str(), "ui/link", "up/data-secret", "ui", ""}) {
      EXPECT_FALSE(source->Read(path)) << path;
    }
  }
}

}  // namespace
}  // namespace dotloom
