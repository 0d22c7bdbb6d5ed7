// Builds picture records of the right kind, and tells how hard and how new a picture is.
#pragma once

#include "game/catalogue/records/image_info.h"
#include "game/coloring/glitter_layer_type.h"

namespace dotloom {

enum class ImageDifficulty { SUPER_EASY = 0, EASY = 1, MEDIUM = 2, HARD = 3, FULLSCREEN = 4, IMG3D = 5 };

namespace ImageInfoHelper {

// The difficulties as analytics and the remote settings name them.
inline constexpr std::string_view SUPER_EASY = "super-easy";
inline constexpr std::string_view EASY = "easy";
inline constexpr std::string_view MEDIUM = "medium";
inline constexpr std::string_view HARD = "hard";
inline constexpr std::string_view FULLSCREEN = "fullscreen";
inline constexpr std::string_view IMG3D = "3D";

// Throws when the entry is malformed.
std::shared_ptr<ImageInfo> CreateImageInfo(const Json& dict);
std::shared_ptr<ImageInfo> CreateImageInfo(const ImageInfoSerializable& imser);

// Heights are in cells.
std::string_view GetDifficulty(int height);
ImageDifficulty GetDifficultyTypeWithHeight(int height);
// Throws std::out_of_range for an unknown name.
ImageDifficulty GetDifficultyTypeWithName(std::string_view difficultyName);

// By the height of the picture's cached file; Preview when that cannot be read.
GlitterLayerType GetGlitterLayerTypeForWinScreen(const ImageInfo& image);
GlitterLayerType GetGlitterLayerTypeWithHeight(int height);

// Whether it is of the catalogue's latest batch, or is built in and this is the player's first day.
bool IsNewImage(const ImageInfo& image);

}  // namespace ImageInfoHelper
}  // namespace dotloom
