/*
 * Bakes small source trees and checks that PlanBundles packs each folder holding templates into
 * one bundle, and that CheckTexts finds the keys English lacks. A bake is planned first and
 * written by outputs.Update, so the tests look for files after that call. Faulty trees are refused
 * with a runtime_error that names the culprit.
 */
#include <gmock/gmock.h>

#include <fstream>

#include "bake/bake.h"
#include "bake/sources.h"
#include "engine/assets/bundle.h"
#include "support/temp_folder.h"

namespace dotloom::bake {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

// A source tree with one banner and one English text file, baked into a folder of its own.
class BundlesTest : public testing::Test {
 protected:
  BundlesTest() {
    Write("content/bundles/top_banners.banners.gp/templates/banners/daily.xml",
          R"(<Node><TranslatableText key="banner_title"/></Node>)");
    Write("assets/texts/en-US/catalogue.txt", "banner_title = Today\nbook_open = Open\nbook_3 = Cats\n");
  }

  // Makes missing folders and replaces a file that exists. The stream is a temporary, so it is
  // closed and the text written when the statement ends.
  void Write(const std::string& path, const std::string& text) const {
    fs::create_directories((m_source.Path() / path).parent_path());
    std::ofstream(m_source.Path() / path) << text;
  }

  Bake MakeBake() const {
    return {.source = m_source.Path(),
            .outputs = Outputs(m_output.Path(), "1"),
            .icons = IconSet(""),
            .subjects = IconSet("")};
  }

  TempFolder m_source;
  TempFolder m_output;
};

TEST_F(BundlesTest, EachFolderOfTemplatesIsServedAndTheBannersAreEmbedded) {
  Write("content/bundles/data/meta/v2/meta/templates/zone.xml", "<Node/>");
  Write("content/bundles/data/meta/v2/meta/images/zone.png", "");
  Bake bake = MakeBake();
  PlanBundles(bake);
  bake.outputs.Update();
  const Bytes served = ToBytes(ReadSource(m_output.Path() / "content/top_banners.banners.gp"));
  EXPECT_EQ(AsText(served), ReadSource(m_output.Path() / "data/top_banners.banners.gp"));
  const auto bundle = Bundle::FromBytes(served);
  ASSERT_NE(bundle, nullptr);
  // The name drops the templates folder and the extension: templates/banners/daily.xml becomes
  // banners/daily.
  EXPECT_THAT(bundle->TemplateNames(), ElementsAre("banners/daily"));
  const auto meta = Bundle::FromFile(m_output.Path() / "content/data/meta/v2/meta");
  ASSERT_NE(meta, nullptr);
  EXPECT_TRUE(meta->Read("images/zone.png").has_value());
  // The banners are written under both content and data, this other bundle under content alone.
  EXPECT_FALSE(fs::exists(m_output.Path() / "data/data/meta/v2/meta"));

  Bake again = MakeBake();
  // With the served files gone but the sources unchanged, the next bake must write the same bytes
  // again.
  fs::remove_all(m_output.Path() / "content");
  PlanBundles(again);
  again.outputs.Update();
  EXPECT_EQ(ReadSource(m_output.Path() / "content/top_banners.banners.gp"), AsText(served));
}

TEST_F(BundlesTest, RefusesFilesOutsideABundleAndAMissingBannerBundle) {
  Write("content/bundles/notes.txt", "");
  Bake bake = MakeBake();
  EXPECT_THAT([&] { PlanBundles(bake); },
              ThrowsMessage<std::runtime_error>(HasSubstr("notes.txt lies in no folder of templates")));
  // Takes notes.txt away as well, so the missing banner bundle is the one fault left.
  fs::remove_all(m_source.Path() / "content/bundles");
  Write("content/bundles/other/templates/a.xml", "<Node/>");
  Bake again = MakeBake();
  EXPECT_THAT([&] { PlanBundles(again); },
              ThrowsMessage<std::runtime_error>(HasSubstr("top_banners.banners.gp is missing")));
}

TEST_F(BundlesTest, EnglishMustHaveEveryTextThatIsShownByKey) {
  Bake bake = MakeBake();
  bake.catalogue.books.push_back({.id = 3, .name = "book_3", .text = "book_3_text"});
  EXPECT_THAT([&] { CheckTexts(bake); }, ThrowsMessage<std::runtime_error>(HasSubstr("book_3_text is missing")));

  // Now the book has its text and banner_title is gone, so the key named in the banner's template
  // is reported.
  Write("assets/texts/en-US/catalogue.txt", "book_open = Open\nbook_3 = Cats\nbook_3_text = Purr\n");
  EXPECT_THAT([&] { CheckTexts(bake); }, ThrowsMessage<std::runtime_error>(HasSubstr("banner_title is missing")));
}

}  // namespace
}  // namespace dotloom::bake
