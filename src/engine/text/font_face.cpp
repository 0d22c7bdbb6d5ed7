/*
 * Opens a font file with FreeType for outlines and with HarfBuzz for shaping, and holds both under
 * one owner. Shape yields glyph ids with positions in ems; Rasterize takes such an id with a size
 * and carries its outline through slant, shift and growth to a bitmap. The FreeType face remembers
 * the last size set, so Rasterize sets it on each call.
 */
#include "engine/text/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_STROKER_H
#include <hb.h>

#include <algorithm>

namespace dotloom {
namespace {

constexpr FT_Fixed kFixedOne = 0x10000;
// Adds a fifth of the height to x: a point 10 pixels above the baseline moves 2 pixels to the
// right.
constexpr FT_Matrix kItalicSlant{kFixedOne, kFixedOne / 5, 0, kFixedOne};
// At 72 dots per inch a point is a pixel, so a raster size of 1280 means 20 pixels.
constexpr FT_UInt kPointsAsPixels = 72;

// Optional ligatures are off, so that each letter keeps a width of its own and "3x3" or "->" read as typed.
constexpr hb_feature_t kFeatures[] = {
    {HB_TAG('l', 'i', 'g', 'a'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
    {HB_TAG('c', 'a', 'l', 't'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
};

template <class T, auto Release>
using Owned = std::unique_ptr<T, decltype([](T* handle) { Release(handle); })>;

// Both may put another glyph in place of the one they are given.
void Grow(FT_Library library, FT_Glyph& glyph, int distance) {
  FT_Stroker stroker = nullptr;
  // On failure the glyph keeps its ungrown shape.
  if (FT_Stroker_New(library, &stroker) != 0) return;
  FT_Stroker_Set(stroker, distance, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
  // Only the outer border is kept, and it renders filled: a larger solid shape, not a ring.
  FT_Glyph_StrokeBorder(&glyph, stroker, /*inside=*/false, /*destroy=*/true);
  FT_Stroker_Done(stroker);
}

GlyphBitmap Render(FT_Glyph& glyph) {
  // The caller still owns the glyph and releases it, whether or not this succeeds.
  if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, /*destroy=*/true) != 0) return {};
  const auto& rendered = *reinterpret_cast<FT_BitmapGlyph>(glyph);
  const Vec2i size(rendered.bitmap.width, rendered.bitmap.rows);
  // FreeType measures the top row from the baseline: with a top of 10 and 12 rows, the bottom lies
  // at -2.
  GlyphBitmap bitmap{size, {rendered.left, rendered.top - size.y}, {}};
  for (ptrdiff_t row = size.y - 1; row >= 0; --row) {
    // The pitch can exceed the width, so each row is found by pitch but only its width is copied.
    const uint8_t* start = rendered.bitmap.buffer + row * rendered.bitmap.pitch;
    bitmap.coverage.insert(bitmap.coverage.end(), start, start + size.x);
  }
  return bitmap;
}

}  // namespace

struct FontFace::Handles {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  hb_font_t* shaper = nullptr;

  // Also runs when Open gives up halfway, with the handles not yet made still null.
  ~Handles() {
    hb_font_destroy(shaper);
    FT_Done_FreeType(library);  // Closes the face too.
  }
};

FontFace::FontFace(std::unique_ptr<Handles> handles) : m_handles(std::move(handles)) {}

FontFace::~FontFace() = default;

std::unique_ptr<FontFace> FontFace::Open(const std::string& path, int index) {
  auto handles = std::make_unique<Handles>();
  if (FT_Init_FreeType(&handles->library) != 0) return nullptr;
  if (FT_New_Face(handles->library, path.c_str(), index, &handles->face) != 0) return nullptr;
  if (!FT_IS_SCALABLE(handles->face)) return nullptr;

  const Owned<hb_blob_t, hb_blob_destroy> file(hb_blob_create_from_file(path.c_str()));
  const Owned<hb_face_t, hb_face_destroy> tables(hb_face_create(file.get(), index));
  // The font keeps its own reference to the tables, and they to the file, so the local owners may
  // go. No scale is set, so positions come out in font units, which Shape divides by the em.
  handles->shaper = hb_font_create(tables.get());
  return std::unique_ptr<FontFace>(new FontFace(std::move(handles)));
}

std::string FontFace::Family() const { return m_handles->face->family_name ? m_handles->face->family_name : ""; }

bool FontFace::Has(char32_t character) const { return FT_Get_Char_Index(m_handles->face, character) != 0; }

std::vector<ShapedGlyph> FontFace::Shape(std::span<const char32_t> run) const {
  const Owned<hb_buffer_t, hb_buffer_destroy> buffer(hb_buffer_create());
  hb_buffer_set_content_type(buffer.get(), HB_BUFFER_CONTENT_TYPE_UNICODE);
  // The index serves as the cluster, which comes back as the glyph's character.
  for (unsigned i = 0; i < run.size(); ++i) hb_buffer_add(buffer.get(), run[i], i);
  hb_buffer_set_direction(buffer.get(), HB_DIRECTION_LTR);
  // Left unset, the language would be the process's, and the face's own regional forms would be overruled.
  hb_buffer_set_language(buffer.get(), hb_language_from_string("und", -1));
  // Fills in only what is still unset, here the script, so direction and language must be set
  // first.
  hb_buffer_guess_segment_properties(buffer.get());
  hb_shape(m_handles->shaper, buffer.get(), kFeatures, std::size(kFeatures));

  unsigned count = 0;
  const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer.get(), &count);
  const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer.get(), nullptr);
  const float unitsPerEm = m_handles->face->units_per_EM;
  std::vector<ShapedGlyph> glyphs;
  for (unsigned i = 0; i < count; ++i) {
    const bool isMissingBox = infos[i].codepoint == 0;
    // Its advance goes too, so a missing character leaves no gap.
    if (isMissingBox) continue;
    glyphs.push_back({this, infos[i].codepoint, static_cast<int>(infos[i].cluster), positions[i].x_advance / unitsPerEm,
                      Vec2(positions[i].x_offset, positions[i].y_offset) / unitsPerEm});
  }
  return glyphs;
}

GlyphBitmap FontFace::Rasterize(const GlyphRaster& raster) const {
  const FT_Face face = m_handles->face;
  // Light hinting moves outlines only vertically, so the shaper's advances stay true.
  const FT_Int32 flags = FT_LOAD_NO_BITMAP | (raster.hinted ? FT_LOAD_TARGET_LIGHT : FT_LOAD_NO_HINTING);
  if (FT_Set_Char_Size(face, 0, raster.size, kPointsAsPixels, kPointsAsPixels) != 0) return {};
  if (FT_Load_Glyph(face, raster.id, flags) != 0 || face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return {};
  // A space, for example, has no points.
  if (face->glyph->outline.n_points == 0) return {};
  if (raster.italic) FT_Outline_Transform(&face->glyph->outline, &kItalicSlant);
  FT_Outline_Translate(&face->glyph->outline, raster.shift, 0);

  FT_Glyph glyph = nullptr;
  // Takes a copy out of the face's slot, which Grow and Render may then replace; it must be
  // released below.
  if (FT_Get_Glyph(face->glyph, &glyph) != 0) return {};
  if (raster.outline > 0) Grow(m_handles->library, glyph, raster.outline);
  GlyphBitmap bitmap = Render(glyph);
  FT_Done_Glyph(glyph);
  return bitmap;
}

}  // namespace dotloom
