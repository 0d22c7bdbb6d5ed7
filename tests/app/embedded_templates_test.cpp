// Here, since only the whole program knows every component.
#include "base/nrbf/nrbf.h"
#include "engine/assets/embedded_files.h"
#include "game/ui/localization/lockit_info.h"
#include "support/world_fixture.h"

namespace dotloom {
namespace {

class EmbeddedTemplatesTest : public WorldTest {
 protected:
  EmbeddedTemplatesTest() {
    const auto english =
        Nrbf::Read<std::shared_ptr<OneLanguageLockitInfo>>(EmbeddedFiles::Source()->Read("lockit_en_US.bin").value());
    Templates::SetKeyCheck([english](const std::string& key) { return english->Item(key, false) != key; });
  }
  ~EmbeddedTemplatesTest() override { Templates::SetKeyCheck(nullptr); }

  static void BuildEach(const std::string& folder, const Action<const std::string&>& build) {
    const std::vector<std::string> files = EmbeddedFiles::Source()->List(folder);
    EXPECT_FALSE(files.empty()) << folder;
    for (const std::string& file : files) {
      try {
        build(std::filesystem::path(file.substr(folder.size() + 1)).replace_extension());
      } catch (const TemplateError& error) {
        // A template that needs a parameter is built, with it, by those that include it.
        const std::string message = error.what();
        EXPECT_TRUE(message.starts_with(file) && Contains(message, "nothing was passed")) << message;
      }
    }
  }
};

TEST_F(EmbeddedTemplatesTest, AllBuildAndNameOnlyKeysThatEnglishHas) {
  // Under an inactive node no component is created, so a window needs none of the managers.
  const auto shelf = Node::Create("shelf", nullptr, /*active=*/false);
  EXPECT_NO_THROW(Build("<Node><Text/><TranslatableText key='settings'/></Node>", shelf));
  EXPECT_THROW(Build("<Node><Text/><TranslatableText key='no_such_key'/></Node>", shelf), TemplateError);

  BuildEach("templates", [&](const std::string& path) { Template::Load(path).Instantiate(shelf); });
  BuildEach("scenes", [&](const std::string& name) { Template::LoadScene(name).InstantiateRoots(shelf); });
}

}  // namespace
}  // namespace dotloom
