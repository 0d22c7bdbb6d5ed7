// A fresh data folder with a store of saved works, and small pictures and previews to save in it.
#pragma once

#include <gmock/gmock.h>

#include <filesystem>

#include "base/files.h"
#include "engine/assets/image_codec.h"
#include "game/catalogue/records/image_kinds.h"
#include "game/core/app_paths_config.h"
#include "game/core/storage/saves_in_order.h"
#include "game/core/storage/serializer.h"
#include "game/data_folder_fixture.h"
#include "game/saves/saved_works_list.h"

namespace dotloom {

class SavesTest : public DataFolderTest {
 protected:
  static constexpr Color32 kInk{200, 30, 60, 255};
  static constexpr Color32 kWhite{255, 255, 255, 255};
  static constexpr Color32 kClear{0, 0, 0, 0};

  SavesTest() { store->Init(); }
  // The store writes some files in order on another thread: they land before the data folder goes.
  ~SavesTest() override { SavesInOrder::WaitForAll(); }

  static std::shared_ptr<ImageInfo> Picture(const std::string& id, bool is3D = false) {
    auto picture = std::make_shared<ImageInfo>();
    picture->Id = id;
    picture->Is3D = is3D;
    return picture;
  }

  // A 4 x 3 board: the first `coloured` cells in row order carry ink, the rest are clear.
  static Bytes Preview(int coloured) {
    Bitmap bitmap = Bitmap::Filled(4, 3, kClear);
    for (int i = 0; i < coloured; ++i) bitmap.pixels[i] = kInk;
    return EncodePng(bitmap);
  }

  // What the next start of the game finds.
  void Restart() {
    store = std::make_unique<SavedWorksList>();
    store->Init();
  }

  static std::string Saves() { return AppPathsConfig::SavesPath(); }
  static bool Exists(const std::string& path) { return std::filesystem::exists(path); }
  static std::string Text(const std::string& path) { return ReadTextFile(path); }

  std::unique_ptr<SavedWorksList> store = std::make_unique<SavedWorksList>();
};

}  // namespace dotloom
