/*
 * Keeps a work's glitter type and cell mask in memory and moves them to and from a JSON file. The
 * mask holds one bit per cell, row after row, packed into 32-bit integers on disk. Set and
 * InitMaskIfNeed change only the memory, so a change reaches the file only when Save follows.
 */
#include "game/coloring/glitter/glitter_work_data.h"

#include <filesystem>
#include <stdexcept>

#include "base/files.h"
#include "base/json.h"
#include "base/log.h"
#include "engine/render/texture.h"

namespace dotloom {

namespace {

constexpr int kBitsPerElement = 32;

// A side of the mask; 0 when the file has none.
int SideOf(const Json& file, std::string_view key) {
  const Json* side = FindMember(file, key);
  return side ? RequireAs<int>(*side) : 0;
}

}  // namespace

GlitterWorkData::GlitterWorkData(std::string filePath, int32_t type) : m_filePath(std::move(filePath)), m_type(type) {
  Save();
}

GlitterWorkData::GlitterWorkData(std::string filePath) : m_filePath(std::move(filePath)) { TryRead(); }

// A cell outside the mask, or any cell when there is no mask, reads as clear, where Set throws.
// The range tests run before the lookup.
bool GlitterWorkData::Get(int x, int y) const {
  const int64_t bit = x + static_cast<int64_t>(y) * m_maskSize.x;
  return x >= 0 && y >= 0 && x < m_maskSize.x && y < m_maskSize.y && m_mask[static_cast<size_t>(bit)];
}

void GlitterWorkData::Set(int x, int y, bool value) {
  if (x < 0 || y < 0 || x >= m_maskSize.x || y >= m_maskSize.y) throw std::out_of_range("cell outside the mask");
  m_mask[static_cast<size_t>(x + static_cast<int64_t>(y) * m_maskSize.x)] = value;
}

void GlitterWorkData::Save() const {
  Json file = {{"type", m_type}};
  if (m_type == kMaskType && HasMask()) {
    // Rounding up keeps a partly filled last element: 50 cells take (50 + 31) / 32 = 2 elements.
    // At width 10, cell (5, 4) is bit 45, which is bit 13 of element 1.
    std::vector<int32_t> packed((m_mask.size() + kBitsPerElement - 1) / kBitsPerElement, 0);
    for (size_t i = 0; i < m_mask.size(); ++i)
      if (m_mask[i]) packed[i / kBitsPerElement] |= static_cast<int32_t>(1u << (i % kBitsPerElement));
    file["mask_width"] = m_maskSize.x;
    file["mask_height"] = m_maskSize.y;
    file["mask"] = packed;
  }
  WriteFileAtomically(m_filePath, file.dump());
}

void GlitterWorkData::TryRead() {
  try {
    Read();
  } catch (const std::exception& error) {
    Log::Error("Glitter mask " + m_filePath + ": " + error.what());
  }
}

void GlitterWorkData::Read() {
  if (!std::filesystem::exists(m_filePath)) return;
  const std::optional<Bytes> bytes = TryReadFile(m_filePath);
  if (!bytes) throw std::runtime_error("unreadable");
  const Json file = ParseJson(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  // Taken before the mask is checked, so a broken mask still leaves the new type; size and bits
  // change only once the checks below have passed.
  if (file.contains("type")) m_type = RequireAs<int32_t>(file.at("type"));
  if (m_type != kMaskType || !file.contains("mask")) return;
  const Json& mask = file.at("mask");
  if (!mask.is_array()) throw JsonError("\"mask\" is no list");
  std::vector<int32_t> packed;
  for (const Json& element : mask) packed.push_back(RequireAs<int32_t>(element));
  const int width = SideOf(file, "mask_width"), height = SideOf(file, "mask_height");
  // The 64-bit product keeps huge sides from overflowing past this test. A 10 by 5 mask needs 50
  // bits, so one element fails and two pass.
  if (width < 0 || height < 0 || static_cast<int64_t>(packed.size()) * kBitsPerElement < int64_t{width} * height)
    throw std::runtime_error("\"mask_width\", \"mask_height\" or \"mask\" is corrupted");
  m_maskSize = {width, height};
  m_mask.assign(static_cast<size_t>(width) * height, false);
  for (size_t i = 0; i < m_mask.size(); ++i)
    m_mask[i] = (static_cast<uint32_t>(packed[i / kBitsPerElement]) >> (i % kBitsPerElement) & 1u) != 0;
}

// An existing mask stays even if its size differs, and the sides are checked only when a mask is
// about to be made.
void GlitterWorkData::InitMaskIfNeed(int width, int height) {
  if (m_type != kMaskType || HasMask()) return;
  if (width <= 0) throw std::invalid_argument("width must be greater than 0");
  if (height <= 0) throw std::invalid_argument("height must be greater than 0");
  m_maskSize = {width, height};
  m_mask.assign(static_cast<size_t>(width) * height, false);
}

std::shared_ptr<Texture> GlitterWorkData::GetMaskTexture() const {
  if (!HasMask()) throw std::logic_error("Mask not initialized");
  auto texture = Texture::Create(m_maskSize.x, m_maskSize.y);
  // One pixel stands for one cell, so point sampling keeps neighbouring cells from blending when
  // the texture is enlarged.
  texture->SetFilter(TextureFilter::Point);
  std::vector<Color32> pixels(m_mask.size());
  for (size_t i = 0; i < m_mask.size(); ++i)
    pixels[i] = m_mask[i] ? Color32{255, 255, 255, 255} : Color32{0, 0, 0, 255};
  texture->SetPixels(pixels);
  return texture;
}

}  // namespace dotloom
