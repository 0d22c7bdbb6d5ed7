// Small operations that the photo pictures, the 2D board, the analytics and the support e-mails share: texture copies
// and turns, edge scrolling, and the words that describe a picture or the connection.
#pragma once

#include <memory>
#include <string>

#include "base/color.h"
#include "base/math.h"
#include "engine/render/texture.h"

namespace dotloom {

class ImageInfo;

namespace GameHelper {

inline float Speed = 5;        // Edge scrolling along one axis.
inline float SpeedCorner = 3;  // In a corner, on both axes.
inline float percent = 10;     // The screen's size over the edge band's; GetDirection sets it.
inline Vec3 mousePositionStart{0};
inline float SpeedNew = 65;  // A drag's distance over the direction's length.

// Textures keep their pixels on the CPU, so these copy them directly. A texture cannot change its size, so an
// operation that resizes one puts a new texture in its place.
std::shared_ptr<Texture> CloneTexture(const Texture& texture);
// Throws std::invalid_argument naming "src" or "dst" when one is missing.
void CopyTexture(const std::shared_ptr<Texture>& src, std::shared_ptr<Texture>& dst);
void CopyTexture(const std::shared_ptr<Texture>& src, PixelRect rect, int destX, int destY,
                 std::shared_ptr<Texture>& dst);
void ClearTexture(Texture& texture, Color color);
// A quarter turn `times` times; the size stays, so only a square texture turns truly.
void Rotate(Texture& texture, bool clockwise, int times);
// Samples the texture mirrored, as its wrap mode reads places outside: a repeating one becomes its mirror image.
void FlipTexture(Texture& texture, bool verticalAxis);
// Nearest-neighbour, to trunc(height x ratio x quality) by trunc(height x quality).
void CamScaleTexture(std::shared_ptr<Texture>& texture, int height, float ratio, float quality);

// Pointer positions are screen pixels from the bottom left.
Vec2 GetDirection(Vec3 position, float sizePanel, float x);
Vec2 GetDirection2(Vec3 position, float sizePanel, float unused = 0);
inline void ClearDirection2() { mousePositionStart = Vec3(0); }
// The pixel nearest the position that is white in neither texture's sense: not pure white in whiteMatrix, and clear
// in matrix. The position itself when there is none.
Vec2i GetNeighborsPixel(const Texture& whiteMatrix, const Texture& matrix, float x, float y);

// "WiFi", "Mobile" or "Not Reachable".
std::string HelperConnection();
// The kind of content a picture is, for analytics. Throws std::invalid_argument naming "imageinfo" for none.
std::string HelperGetContentType(const ImageInfo* imageinfo);

}  // namespace GameHelper

}  // namespace dotloom
