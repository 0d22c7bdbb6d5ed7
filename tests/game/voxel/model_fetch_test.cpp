/*
 * Fetches 3D models from the fixture's server through GetImageAsset3D and checks the answer, the
 * cache file and the number of requests. ModelFile makes the scrambled text, bad.Put serves it,
 * and Fetch asks for it and waits. The Put must come before the Fetch, and the request count tells
 * a download from a cache read.
 */
#include <nlohmann/json.hpp>

#include "game/catalogue/content_server_fixture.h"
#include "game/voxel/crypto_script.h"
#include "game/voxel/custom_vox.h"
#include "game/voxel/import/vox_writer.h"

namespace dotloom {
namespace {

class ModelFetchTest : public ContentServerTest {
 protected:
  // A 2 x 2 x 2 block of colour index 1 has 8 cubes, none of them buried, which is why both counts
  // below say 8.
  static std::string ModelFile() {
    MVVoxelChunk grid(2, 2, 2);
    std::ranges::fill(grid.voxels, 1);
    VoxPalette palette;
    palette.fill(Color(Color32{200, 40, 90, 255}));
    const Json data = {{"VoxPosition", {{"x", -50}, {"y", 60}, {"z", -70}}},
                       {"VoxRotation", {{"x", 0.2}, {"y", 0.3}, {"z", 0.0}, {"w", 0.9}}},
                       {"VoxCountVisible", 8},
                       {"VoxColorCount", {{"1", "8"}}},
                       {"VoxOrigrnal", WriteVox(grid, palette)},
                       {"VoxCamSize", 2.5}};
    const Bytes file = CryptoScript::Scramble(ToJsonText(Json{{"data", data}}));
    return std::string(AsText(file));
  }

  std::pair<bool, std::shared_ptr<CustomVox>> Fetch(const std::shared_ptr<ImageInfo>& picture) {
    // Left unset until the callback runs, so that "no answer yet" differs from an answer of
    // failure. If none comes in time the expectation fails and the caller gets false and null.
    std::optional<std::pair<bool, std::shared_ptr<CustomVox>>> answer;
    manager.GetImageAsset3D(picture, [&](bool ok, std::shared_ptr<CustomVox> model) { answer.emplace(ok, model); });
    EXPECT_TRUE(StepUntil([&] { return answer.has_value(); }));
    return answer.value_or(std::pair(false, nullptr));
  }

  const std::shared_ptr<ImageInfo> picture = Picture("20260101_cube", R"("3d":"true")");
  const std::string path = "/images/20260101_cube.3d";
  const std::string cache = AppPathsConfig::DownloadsPath() + "20260101_cube.asd";
};

TEST_F(ModelFetchTest, ADownloadedModelIsUnscrambledCachedAndReadFromTheCacheAfter) {
  bad.Put(path, ModelFile());
  const auto [ok, model] = Fetch(picture);
  ASSERT_TRUE(ok && model);
  EXPECT_EQ(model->CubesCount(), 8);
  // A grid without voxels gives the fixed part of the file; each of the 8 voxels adds 4 bytes, 32
  // in all.
  EXPECT_EQ(model->Vox().size(), WriteVox(MVVoxelChunk(2, 2, 2), {}).size() + 8 * 4);
  EXPECT_TRUE(std::filesystem::exists(cache));

  const auto [again, cached] = Fetch(picture);
  ASSERT_TRUE(again && cached);
  EXPECT_EQ(cached->CamSize, 2.5f);
  EXPECT_EQ(bad.Gets(path), 1);
}

TEST_F(ModelFetchTest, ADamagedLeftOverTextGivesWayToADownload) {
  bad.Put(path, ModelFile());
  // This text parses, but lacks members that CustomVox requires, so it cannot serve as the model.
  WriteFileAtomically(cache + ".tmp", R"({"data": {"VoxPosition": null}})");
  const auto [ok, model] = Fetch(picture);
  EXPECT_TRUE(ok && model);
  EXPECT_FALSE(std::filesystem::exists(cache + ".tmp"));
  EXPECT_EQ(bad.Gets(path), 1);
}

TEST_F(ModelFetchTest, AModelScrambledWithAnotherKeyFails) {
  const std::string text = ToJsonText(Json{{"data", {{"VoxCountVisible", 8}}}});
  const Bytes other = CryptoScript::Algorithm(AsBytes(text), AsBytes("not the key of the game!"), 24);
  bad.Put(path, std::string(AsText(other)));
  const auto [ok, model] = Fetch(picture);
  EXPECT_FALSE(ok || model);
  EXPECT_FALSE(std::filesystem::exists(cache));
}

TEST_F(ModelFetchTest, AnIdThatIsNoFileNameNeverReachesTheServerOrAPath) {
  const auto unsafe = Picture("20260101_../../cube", R"("3d":"true")");
  // The server does hold a file at this path, so a count of 0 means that no request was made.
  bad.Put("/images/20260101_../../cube.3d", ModelFile());
  const auto [ok, model] = Fetch(unsafe);
  EXPECT_FALSE(ok || model);
  EXPECT_EQ(bad.Gets("/images/20260101_../../cube.3d") + bad.Gets("/cube.3d"), 0);
}

}  // namespace
}  // namespace dotloom
