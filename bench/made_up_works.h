// Fills the real game's store with made-up works, as a long-time player's data folder holds them.
#pragma once

#include <fmt/format.h>

#include "drive/driver.h"
#include "engine/render/texture.h"
#include "game/catalogue/records/image_info.h"
#include "game/core/main_manager.h"
#include "game/saves/saved_works_list.h"
#include "game/saves/saves_generator.h"

namespace dotloom::bench {

inline constexpr int kWorks = 2000;

inline DriveOptions GameOn(const std::filesystem::path& folder) {
  DriveOptions options;
  options.game.application.dataFolder = folder / "data";
  options.game.application.cloudFolder = folder / "cloud";
  options.seed = 1;
  return options;
}

// Half of them finished, half under way. The game must be in its menu.
inline void AddMadeUpWorks(int count) {
  constexpr int kSide = 40;
  constexpr float kHalfDone = 0.5f;
  auto texture = Texture::Create(kSide, kSide);
  std::vector<Color32> pixels(static_cast<size_t>(kSide) * kSide);
  for (size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = {static_cast<uint8_t>(i * 7), static_cast<uint8_t>(i), 90, 255};
  texture->SetPixels(pixels);
  for (int i = 0; i < count; ++i) {
    auto picture = std::make_shared<ImageInfo>();
    picture->Id = fmt::format("20240101_made_up_{}", i);
    SavesGenerator::GenerateSave2D(picture, texture, i % 2 ? 1.0f : kHalfDone, std::nullopt, false);
  }
  MainManager::Instance()->GetSavedWorksList()->Save(false);
}

inline int WorksInIndex() { return MainManager::Instance()->GetSavedWorksList()->GetSavedImagesCount(); }

}  // namespace dotloom::bench
