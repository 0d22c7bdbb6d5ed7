#include "engine/render/render_assets.h"

#include "engine/assets/asset_source.h"
#include "engine/render/renderers.h"
#include "support/broken_png.h"
#include "support/gl_fixture.h"

namespace dotloom {
namespace {

// These run with no graphics device.
class RenderAssetsTest : public WorldTest {
 protected:
  RenderAssetsTest() {
    m_bundle->Add("paper.png", EncodePng(Bitmap::Filled(4, 2, {10, 20, 30, 255})));
    m_bundle->Add("icons/plain.png", EncodePng(Bitmap::Filled(2, 2, {255, 255, 255, 128})));
    m_bundle->Add("icons/gold.png", EncodePng(Bitmap::Filled(2, 2, {255, 200, 0, 255})));
    m_bundle->Add("damaged.png", "not an image");
  }

  Handle<SpriteRenderer> BuildSprite(const std::string& attributes) {
    return Template::Parse("<Node><SpriteRenderer " + attributes + "/></Node>", m_bundle).Instantiate<SpriteRenderer>();
  }

  std::shared_ptr<MemorySource> m_bundle = std::make_shared<MemorySource>();
};

TEST_F(RenderAssetsTest, TexturesAreSharedWithinTheirSource) {
  const auto paper = LoadTexture("paper", m_bundle);
  ASSERT_TRUE(paper);
  EXPECT_EQ(LoadTexture("paper.png", m_bundle), paper);
  EXPECT_FALSE(LoadTexture("paper"));
  EXPECT_FALSE(LoadTexture("paper", std::make_shared<MemorySource>()));
  EXPECT_FALSE(LoadSprite("damaged", m_bundle));
  EXPECT_EQ(LoadTexture("icons/plain", m_bundle)->Format(), PixelFormat::Alpha);
  EXPECT_EQ(LoadTexture("icons/gold", m_bundle)->GetPixel(0, 0), (Color32{255, 200, 0, 255}));
}

TEST_F(RenderAssetsTest, TemplatesDescribeSpritesAndMaterials) {
  const auto renderer = BuildSprite(R"(sprite="paper Point border=1,2,3,4 pivot=0,1"
      material="unlit _Color=#FF000000 _Size=2,-3 _Mask=paper SHINY queue=3004")");
  StepFrames();
  const Sprite& sprite = *renderer->GetSprite();
  const Material& material = *renderer->SharedMaterial();
  EXPECT_EQ(sprite.border, Vec4(1, 2, 3, 4));
  EXPECT_EQ(sprite.pivot, Vec2(0, 1));
  EXPECT_EQ(sprite.texture->Filter(), TextureFilter::Point);
  EXPECT_EQ(material.GetTexture("_Mask")->Filter(), TextureFilter::Bilinear);
  EXPECT_EQ(material.GetColor(), Color(1, 0, 0, 0));
  EXPECT_EQ(material.GetVector("_Size"), Vec4(2, -3, 0, 0));
  EXPECT_TRUE(material.HasKeyword("SHINY"));
  EXPECT_EQ(renderer->RenderQueue(), 3004);

  for (const char* bad :
       {R"(sprite="absent")", R"(sprite="paper border=1,x")", R"(sprite="paper tint=1")", R"(sprite="paper ppu=0")",
        R"(material="absent")", R"(material="unlit _Mask=absent")", R"(material="unlit NOT-A-KEYWORD")"}) {
    EXPECT_THROW(BuildSprite(bad), TemplateError) << bad;
  }
}

TEST_F(RenderAssetsTest, DeferredPicturesAreSizedAtOnceAndDamagedOnesStillRefused) {
  Bytes damaged = EncodePng(Bitmap::Filled(4, 2));
  damaged[damaged.size() / 2] ^= 0x10;
  m_bundle->Add("later.png", EncodePng(Bitmap::Filled(3, 5, {1, 2, 3, 4})));
  m_bundle->Add("flipped.png", damaged);
  const DeferredDecoding deferred;
  const auto renderer = BuildSprite(R"(sprite="later Point")");
  const Texture& later = *renderer->GetSprite()->texture;
  EXPECT_EQ(later.Size(), Vec2i(3, 5));
  EXPECT_EQ(later.Filter(), TextureFilter::Point);
  EXPECT_EQ(later.Name(), "later");
  EXPECT_EQ(later.GetPixel(2, 4), (Color32{1, 2, 3, 4}));
  EXPECT_EQ(LoadTexture("icons/plain", m_bundle)->Format(), PixelFormat::Alpha);
  for (const char* bad : {R"(sprite="flipped")", R"(sprite="damaged")"}) {
    EXPECT_THROW(BuildSprite(bad), TemplateError) << bad;
  }
}

TEST(TextureTest, ADeferredDecodeGivesWhatADecodeGivesOrStaysClear) {
  Bitmap picture = Bitmap::Filled(3, 2, {10, 20, 30, 255});
  picture.At(2, 1) = {200, 0, 0, 128};
  const auto later = Texture::DecodeLater(EncodePng(picture));
  ASSERT_TRUE(later);
  EXPECT_EQ(later->Size(), Vec2i(3, 2));
  EXPECT_EQ(later->GetPixels(), picture.pixels);
  EXPECT_FALSE(Texture::DecodeLater(EncodeJpeg(picture)));
  EXPECT_FALSE(Texture::DecodeLater(ToBytes("not an image")));

  const Object listener;
  std::vector<std::string> errors;
  Log::AddHook(&listener, [&](const LogEntry& entry) {
    if (entry.level == LogLevel::Error) errors.push_back(entry.message);
  });
  const auto broken = Texture::DecodeLater(PngWithBrokenPixels(picture));
  ASSERT_TRUE(broken);
  broken->SetName("broken");
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(broken->GetPixel(2, 1), Color32());
  EXPECT_EQ(broken->GetPixel(0, 0), Color32());
  EXPECT_THAT(errors, testing::ElementsAre(testing::HasSubstr("'broken'")));
}

TEST(TextureTest, StaysWithinItsPixels) {
  Texture texture(3, 2);
  const std::vector<Color32> column = {{1, 0, 0, 0}, {2, 0, 0, 0}};
  texture.SetPixels({2, 0, 1, 2}, column);
  texture.SetPixel(3, 0, {9, 9, 9, 9});
  EXPECT_EQ(texture.GetPixels({2, 0, 1, 2}), column);
  EXPECT_EQ(texture.GetPixel(0, 1), Color32());
  EXPECT_EQ(texture.GetPixel(7, 7), column[1]);
  texture.SetWrap(TextureWrap::Repeat);
  EXPECT_EQ(texture.GetPixel(-1, 2), column[0]);

  EXPECT_THROW(texture.SetPixels({2, 1, 1, 2}, column), std::out_of_range);
  EXPECT_THROW(texture.SetPixels(column), std::out_of_range);
  EXPECT_THROW(texture.GetPixels({1, 0, std::numeric_limits<int>::max(), 1}), std::out_of_range);
  EXPECT_THROW(Texture(0, 1), std::invalid_argument);
}

}  // namespace
}  // namespace dotloom
