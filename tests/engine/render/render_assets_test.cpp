/*
 * Checks how textures, sprites and materials are loaded by name from an asset source, and how
 * decoding can be put off or done ahead on worker threads. The first fixture passes its own
 * in-memory bundle to each load; the second swaps the global embedded source for one that counts
 * reads, which shows whether a picture was fetched again or reused. A texture is shared only while
 * someone holds it, so several tests depend on when the last pointer is let go. The closing tests
 * use Texture alone, for late decoding and for pixel bounds.
 */
#include "engine/render/render_assets.h"

#include <mutex>

#include "engine/assets/asset_source.h"
#include "engine/assets/embedded_files.h"
#include "engine/render/renderers.h"
#include "engine/tasks/workers.h"
#include "support/broken_png.h"
#include "support/gl_fixture.h"

namespace dotloom {
namespace {

// These run with no graphics device.
class RenderAssetsTest : public WorldTest {
 protected:
  RenderAssetsTest() {
    m_bundle->Add("paper.png", EncodePng(Bitmap::Filled(4, 2, {10, 20, 30, 255})));
    // White pixels that differ from opaque only in alpha load as PixelFormat::Alpha, while the
    // coloured gold icon keeps all four channels.
    m_bundle->Add("icons/plain.png", EncodePng(Bitmap::Filled(2, 2, {255, 255, 255, 128})));
    m_bundle->Add("icons/gold.png", EncodePng(Bitmap::Filled(2, 2, {255, 200, 0, 255})));
    m_bundle->Add("damaged.png", "not an image");
  }

  Handle<SpriteRenderer> BuildSprite(const std::string& attributes) {
    // Parsing and instantiating happen in one call, so a TemplateError from either step reaches
    // the caller.
    return Template::Parse("<Node><SpriteRenderer " + attributes + "/></Node>", m_bundle).Instantiate<SpriteRenderer>();
  }

  std::shared_ptr<MemorySource> m_bundle = std::make_shared<MemorySource>();
};

TEST_F(RenderAssetsTest, TexturesAreSharedWithinTheirSource) {
  const auto paper = LoadTexture("paper", m_bundle);
  ASSERT_TRUE(paper);
  EXPECT_EQ(LoadTexture("paper.png", m_bundle), paper);
  // Without a source the name is looked up in the embedded files, and an empty source finds
  // nothing either: a texture cached for one source must not answer for another.
  EXPECT_FALSE(LoadTexture("paper"));
  EXPECT_FALSE(LoadTexture("paper", std::make_shared<MemorySource>()));
  EXPECT_FALSE(LoadSprite("damaged", m_bundle));
  EXPECT_EQ(LoadTexture("icons/plain", m_bundle)->Format(), PixelFormat::Alpha);
  EXPECT_EQ(LoadTexture("icons/gold", m_bundle)->GetPixel(0, 0), (Color32{255, 200, 0, 255}));
}

TEST_F(RenderAssetsTest, TemplatesDescribeSpritesAndMaterials) {
  // The same picture is used twice on purpose: Point belongs to the sprite alone, and the _Mask
  // texture must still come out Bilinear. Colours are written with alpha last, so #FF000000 is red
  // with alpha 0, and the parts that _Size leaves out become 0.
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

  // Each entry has a single mistake, so each throw is tied to one rule: a missing asset, a
  // malformed number, an unknown option, a zero ppu or a bad keyword.
  for (const char* bad :
       {R"(sprite="absent")", R"(sprite="paper border=1,x")", R"(sprite="paper tint=1")", R"(sprite="paper ppu=0")",
        R"(material="absent")", R"(material="unlit _Mask=absent")", R"(material="unlit NOT-A-KEYWORD")"}) {
    EXPECT_THROW(BuildSprite(bad), TemplateError) << bad;
  }
}

TEST_F(RenderAssetsTest, DeferredPicturesAreSizedAtOnceAndDamagedOnesStillRefused) {
  Bytes damaged = EncodePng(Bitmap::Filled(4, 2));
  // One flipped bit in the middle lies beyond the PNG signature and header fields, which end at
  // byte 29. The size can still be read, so the damage shows only if more than the header is
  // checked.
  damaged[damaged.size() / 2] ^= 0x10;
  m_bundle->Add("later.png", EncodePng(Bitmap::Filled(3, 5, {1, 2, 3, 4})));
  m_bundle->Add("flipped.png", damaged);
  const DeferredDecoding deferred;
  const auto renderer = BuildSprite(R"(sprite="later Point")");
  const Texture& later = *renderer->GetSprite()->texture;
  EXPECT_EQ(later.Size(), Vec2i(3, 5));
  EXPECT_EQ(later.Filter(), TextureFilter::Point);
  EXPECT_EQ(later.Name(), "later");
  // The last pixel of the 3x5 picture; reading it needs the decoded data, not just the size known
  // up front.
  EXPECT_EQ(later.GetPixel(2, 4), (Color32{1, 2, 3, 4}));
  EXPECT_EQ(LoadTexture("icons/plain", m_bundle)->Format(), PixelFormat::Alpha);
  for (const char* bad : {R"(sprite="flipped")", R"(sprite="damaged")"}) {
    EXPECT_THROW(BuildSprite(bad), TemplateError) << bad;
  }
}

// The embedded files, counting how often each is read.
class CountedFiles final : public AssetSource {
 public:
  std::optional<Bytes> Read(std::string_view path) const override {
    // Workers and the test thread may read at the same moment, so the count is kept under the
    // lock. It goes up before the lookup, so a path that does not exist is counted too.
    const std::lock_guard lock(m_mutex);
    ++m_reads[std::string(path)];
    return files.Read(path);
  }
  std::vector<std::string> List(std::string_view folder) const override { return files.List(folder); }
  int Reads(const std::string& path) const {
    const std::lock_guard lock(m_mutex);
    return m_reads.contains(path) ? m_reads.at(path) : 0;
  }

  // Filled by the fixture before it is installed as the source, since adding to it does not take
  // the lock.
  MemorySource files;

 private:
  mutable std::mutex m_mutex;
  mutable std::map<std::string, int> m_reads;
};

class IconWarmupTest : public WorldTest {
 protected:
  IconWarmupTest() {
    m_files->files.Add("theme.xml", "<Theme/>");
    m_files->files.Add("templates/knob.xml",
                       R"(<Node name="knob"><Param name="icon"/><SpriteRenderer sprite="icons/{icon} Point"/></Node>)");
    m_files->files.Add("icons/plain.png", EncodePng(Bitmap::Filled(3, 2, {255, 251, 255, 128})));
    m_files->files.Add("icons/gold.png", EncodePng(Bitmap::Filled(2, 3, {255, 200, 0, 255})));
    m_files->files.Add("icons/damaged.png", "not an image");
    EmbeddedFiles::SetSource(m_files);
  }
  ~IconWarmupTest() override {
    // Workers must finish first, or a pending decode could still be reading while the source is
    // swapped back.
    Workers::Drain();
    EmbeddedFiles::SetSource(m_shipped);
  }

  struct Look {
    PixelFormat format;
    TextureFilter filter;
    std::string name;
    std::vector<Color32> pixels;
    bool operator==(const Look&) const = default;
  };

  // The texture is let go again, so that the next ask makes it anew.
  static std::optional<Look> LookOf(const std::string& name) {
    const std::shared_ptr<Texture> texture = LoadTexture(name);
    if (!texture) return std::nullopt;
    return Look{texture->Format(), texture->Filter(), texture->Name(), texture->GetPixels()};
  }

  // Initialised before the constructor's body runs, so this keeps the source that was in place
  // before the swap.
  const std::shared_ptr<const AssetSource> m_shipped = EmbeddedFiles::Source();
  const std::shared_ptr<CountedFiles> m_files = std::make_shared<CountedFiles>();
};

TEST_F(IconWarmupTest, AWarmedIconIsTheTextureADirectLoadMakesAndIsReadOnce) {
  const std::vector<std::string> names{"icons/plain", "icons/gold", "icons/damaged", "icons/absent"};
  std::map<std::string, std::optional<Look>> direct;
  for (const std::string& name : names) direct[name] = LookOf(name);
  ASSERT_TRUE(direct["icons/plain"] && direct["icons/gold"]);
  EXPECT_EQ(direct["icons/plain"]->format, PixelFormat::Alpha);
  EXPECT_EQ(direct["icons/gold"]->format, PixelFormat::Rgba);
  EXPECT_FALSE(direct["icons/damaged"] || direct["icons/absent"]);

  // The second round asks without waiting, so the load may arrive before, during or after the
  // worker's decode; the result has to be the same.
  for (const bool waited : {true, false}) {
    SCOPED_TRACE(waited ? "after the worker's decode" : "racing it");
    const IconWarmup warmup(names);
    if (waited) Workers::Drain();
    for (const std::string& name : names) EXPECT_EQ(LookOf(name), direct[name]) << name;
  }
  // One read for the direct load and one for each of the two warmed rounds make 3. Were the warmed
  // bytes not reused, the rounds would add two reads each. Failed names count alike.
  for (const std::string& name : names) EXPECT_EQ(m_files->Reads(name + ".png"), 3) << name;
}

TEST_F(IconWarmupTest, IconsInUseAreLeftAloneAndThoseNotAskedForAreDropped) {
  // Held for the whole test, so gold stays in use and its single read is this one.
  const std::shared_ptr<Texture> gold = LoadTexture("icons/gold");
  {
    const IconWarmup warmup({"icons/gold", "icons/plain", "paper"});
    Workers::Drain();
    EXPECT_EQ(LoadTexture("icons/gold"), gold);
  }
  EXPECT_EQ(m_files->Reads("icons/gold.png"), 1);
  EXPECT_EQ(m_files->Reads("icons/plain.png"), 1);
  // Reading a missing file would have counted as well, so 0 means that the warmup never tried this
  // name outside icons/.
  EXPECT_EQ(m_files->Reads("paper.png"), 0);
  EXPECT_EQ(LookOf("icons/plain")->format, PixelFormat::Alpha);
  // The warmed copy went with the warmup at the end of the block, so this ask had to read the file
  // anew.
  EXPECT_EQ(m_files->Reads("icons/plain.png"), 2);
}

TEST_F(IconWarmupTest, ATemplateNamesTheIconsThatItsIncludesAskFor) {
  const Template knobs = Template::Parse(R"(<Node><Include template="knob" icon="gold"/>
      <Include template="knob" icon="plain"/><SpriteRenderer sprite="icons/gold"/><SpriteRenderer sprite="paper"/>
      </Node>)");
  // Gold is named by an include and again by a sprite but is listed once. The include's value
  // fills {icon}, and the Point option after the name is cut off.
  EXPECT_EQ(knobs.FieldsStartingWith("icons/"), (std::vector<std::string>{"icons/gold", "icons/plain"}));
  EXPECT_TRUE(Template().FieldsStartingWith("icons/").empty());
}

TEST(TextureTest, ADeferredDecodeGivesWhatADecodeGivesOrStaysClear) {
  Bitmap picture = Bitmap::Filled(3, 2, {10, 20, 30, 255});
  // One odd pixel in the last corner, partly transparent, would show up swapped rows or columns
  // and a lost alpha.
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
  // The name is set after DecodeLater but before any pixel is read, and still appears in the
  // error, because the failure is logged only when the pixels are first wanted.
  broken->SetName("broken");
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(broken->GetPixel(2, 1), Color32());
  EXPECT_EQ(broken->GetPixel(0, 0), Color32());
  // Two pixels were read but one error is expected: a failed decode is reported once and leaves
  // the texture clear.
  EXPECT_THAT(errors, testing::ElementsAre(testing::HasSubstr("'broken'")));
}

TEST(TextureTest, StaysWithinItsPixels) {
  Texture texture(3, 2);
  const std::vector<Color32> column = {{1, 0, 0, 0}, {2, 0, 0, 0}};
  texture.SetPixels({2, 0, 1, 2}, column);
  // In a row-by-row layout 3 wide, x 3 of row 0 would be index 3, which is pixel (0, 1); the write
  // must be dropped, not spill over there.
  texture.SetPixel(3, 0, {9, 9, 9, 9});
  EXPECT_EQ(texture.GetPixels({2, 0, 1, 2}), column);
  EXPECT_EQ(texture.GetPixel(0, 1), Color32());
  // Clamping takes (7, 7) to the last pixel, (2, 1). Under Repeat, (-1, 2) wraps to (2, 0)
  // instead.
  EXPECT_EQ(texture.GetPixel(7, 7), column[1]);
  texture.SetWrap(TextureWrap::Repeat);
  EXPECT_EQ(texture.GetPixel(-1, 2), column[0]);

  EXPECT_THROW(texture.SetPixels({2, 1, 1, 2}, column), std::out_of_range);
  EXPECT_THROW(texture.SetPixels(column), std::out_of_range);
  // Adding x 1 to the largest int would overflow, so the bounds check must refuse this width
  // without relying on that sum.
  EXPECT_THROW(texture.GetPixels({1, 0, std::numeric_limits<int>::max(), 1}), std::out_of_range);
  EXPECT_THROW(Texture(0, 1), std::invalid_argument);
}

}  // namespace
}  // namespace dotloom
