/*
 * Checks that CustomVox takes only JSON of the right shape, that it survives a write and read
 * through Nrbf, and that CryptoScript undoes its own scrambling. Model() supplies one well-formed
 * object, and the refusal test changes or drops one member at a time, so a throw points at that
 * member. VoxOf copies a model's bytes into a container that gmock can match. The tests share no
 * state.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "base/nrbf/nrbf.h"
#include "base/utf8.h"
#include "game/voxel/crypto_script.h"
#include "game/voxel/custom_vox.h"

namespace dotloom {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

Bytes VoxOf(const CustomVox& model) { return {model.Vox().begin(), model.Vox().end()}; }

// The counts are strings, and colour 2 stands before 1, which lets the tests tell file order from
// sorted order. The float members are written with a decimal point, since an integer there is
// refused.
Json Model() {
  return ParseJson(R"({"VoxPosition": {"x": 1, "y": -3, "z": 20},
                      "VoxRotation": {"x": 0.1, "y": 0.2, "z": 0.0, "w": 0.97},
                      "VoxCountVisible": 17,
                      "VoxColorCount": {"2": "5", "1": "12"},
                      "VoxOrigrnal": [86, 79, 88, 32, 256, -1],
                      "VoxCamSize": 12.5})");
}

TEST(CustomVox, BuildsFromAModelsData) {
  const CustomVox model(Model());
  ASSERT_TRUE(model.Position && model.Rotation);
  EXPECT_EQ(*model.Position, (SerializableVector3{1, -3, 20}));
  EXPECT_EQ(*model.Rotation, (SerializableQuaternion{0.1f, 0.2f, 0, 0.97f}));
  EXPECT_EQ(model.CubesCount(), 17);
  // Numbers outside 0 to 255 keep their low byte: 256 becomes 0 and -1 becomes 255.
  EXPECT_THAT(VoxOf(model), ElementsAre('V', 'O', 'X', ' ', 0, 255));
  ASSERT_TRUE(model.colorCount);
  EXPECT_THAT(*model.colorCount, ElementsAre(Pair(2, 5), Pair(1, 12)));  // In the file's order.
  EXPECT_EQ(model.CamSize, 12.5f);
}

TEST(CustomVox, NullMembersLeaveFieldsEmpty) {
  const CustomVox model(ParseJson(R"({"VoxPosition": null, "VoxRotation": null, "VoxCountVisible": null,
                                      "VoxColorCount": null, "VoxOrigrnal": null, "VoxCamSize": null})"));
  EXPECT_FALSE(model.Position || model.Rotation || model.vox || model.colorCount);
  EXPECT_EQ(model.CubesCount(), 0);
  EXPECT_EQ(model.JSONCustomVoxOrigrnalKey, "VoxOrigrnal");
  // A JSON null in place of the whole object gives an empty model too, while an array throws.
  EXPECT_FALSE(CustomVox(Json()).vox);
}

TEST(CustomVox, RefusesMissingMembersAndValuesOfTheWrongKind) {
  // Kinds are strict both ways: 17.0 is refused as a count and 12 as a float. 18446744073709551615
  // is 2^64 - 1, past a signed 64-bit integer, and 99999999999 is past 32 bits.
  const std::pair<const char*, const char*> cases[] = {
      {"VoxPosition", R"({"x": 1.5, "y": 0, "z": 0})"},
      {"VoxPosition", R"({"x": 1, "y": 0})"},
      {"VoxRotation", R"({"x": 0, "y": 0.0, "z": 0.0, "w": 1.0})"},
      {"VoxCountVisible", "17.0"},
      {"VoxCountVisible", "18446744073709551615"},
      {"VoxColorCount", R"({"1": 12})"},
      {"VoxColorCount", R"({"one": "12"})"},
      {"VoxColorCount", R"({"1": "12 cubes"})"},
      {"VoxColorCount", R"({"1": "99999999999"})"},
      {"VoxOrigrnal", "[86, 1.5]"},
      {"VoxOrigrnal", R"("VOX ")"},
      {"VoxCamSize", "12"},
  };
  for (const auto& [key, value] : cases) {
    Json data = Model();
    data[key] = ParseJson(value);
    EXPECT_THROW(CustomVox{data}, JsonError) << key << " " << value;
  }
  const Json model = Model();
  for (const auto& [key, value] : model.items()) {
    // The loop walks `model`, so the erase goes to a copy. A missing member throws where a null
    // one is accepted.
    Json data = model;
    data.erase(key);
    EXPECT_THROW(CustomVox{data}, JsonError) << "without " << key;
  }
  EXPECT_THROW(CustomVox{Json::array()}, JsonError);
}

TEST(CustomVox, SurvivesItsCacheFile) {
  const CustomVox model(Model());
  const auto read = Nrbf::Read<std::shared_ptr<CustomVox>>(Nrbf::Write(model));
  ASSERT_TRUE(read);
  EXPECT_THAT(VoxOf(*read), ElementsAre('V', 'O', 'X', ' ', 0, 255));
  EXPECT_THAT(*read->colorCount, ElementsAre(Pair(2, 5), Pair(1, 12)));
  EXPECT_EQ(read->Position, model.Position);
  EXPECT_EQ(read->Rotation, model.Rotation);
  EXPECT_EQ(read->CamSize, 12.5f);
  EXPECT_EQ(read->CubesCount(), 17);

  const auto empty = Nrbf::Read<std::shared_ptr<CustomVox>>(Nrbf::Write(CustomVox()));
  EXPECT_FALSE(empty->Position || empty->vox || empty->colorCount);
}

TEST(CryptoScript, ScramblingTwiceGivesTheTextBack) {
  const std::string key = CryptoScript::Key();
  ASSERT_EQ(key.size(), 24u);
  const std::string text = ToJsonText(Json{{"data", Model()}});
  const Bytes file = CryptoScript::Scramble(text);
  EXPECT_NE(AsText(file), text);
  EXPECT_EQ(CryptoScript::Crypt(file), text);
  // Bytes 24 apart use the same key byte.
  const Bytes zeros = CryptoScript::Scramble(std::string(48, '\0'));
  // 48 zero bytes come out as the 24-byte key twice over.
  EXPECT_TRUE(std::equal(zeros.begin(), zeros.begin() + 24, zeros.begin() + 24));
  EXPECT_EQ(AsText(ByteView(zeros).first(24)), key);

  // With another key the text is no JSON at all, and no bytes that are not UTF-8 get through.
  const Bytes other = CryptoScript::Algorithm(AsBytes(text), AsBytes("another key of 24 chars!"), 24);
  const std::string garbled = CryptoScript::Crypt(other);
  EXPECT_FALSE(TryParseJson(garbled));
  EXPECT_EQ(Utf8::Sanitize(garbled), garbled);
}

}  // namespace
}  // namespace dotloom
