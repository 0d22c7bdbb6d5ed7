// A work's own glitter mask: which cells sparkle, kept beside the work as "<Id>.dat.glitter". No work of this game
// makes one; the store only deletes the file with its work.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/math.h"

namespace dotloom {

class Texture;

class GlitterWorkData {
 public:
  static constexpr int kMaskType = 4;

  // Stores both and writes the file.
  GlitterWorkData(std::string filePath, int32_t type);
  // Reads the file when it exists.
  explicit GlitterWorkData(std::string filePath);

  const std::string& FilePath() const { return m_filePath; }
  int32_t Type() const { return m_type; }
  Vec2i MaskSize() const { return m_maskSize; }
  bool HasMask() const { return !m_mask.empty(); }
  // Cell (x, y) is bit x + y * width.
  bool Get(int x, int y) const;
  void Set(int x, int y, bool value);

  void Save() const;
  // A missing file reads nothing; a broken one is logged and leaves the record as far as it got.
  void TryRead();
  // For a mask type without a mask: an all-clear mask of that size.
  void InitMaskIfNeed(int width, int height);
  // Opaque white for set cells, opaque black for the others, rows from y = 0.
  std::shared_ptr<Texture> GetMaskTexture() const;

 private:
  void Read();

  std::string m_filePath;
  int32_t m_type = 0;
  Vec2i m_maskSize{0, 0};
  std::vector<bool> m_mask;
};

}  // namespace dotloom
