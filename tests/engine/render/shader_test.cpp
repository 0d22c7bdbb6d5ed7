#include "engine/render/shader.h"

#include <gtest/gtest.h>

namespace dotloom {
namespace {

TEST(ShaderTest, AnIncludedFileTakesThePlaceOfItsPragmaAndTheLineCountResumesAfterIt) {
  const Shader shader("probe",
                      "uniform float _A;\n#pragma include common/glitter\nvec4 Shade() { return vec4(_A); }\n");
  const std::string& code = shader.Code();
  EXPECT_EQ(code.find("#pragma"), std::string::npos);
  const size_t glitter = code.find("vec3 Glitter(");
  const size_t resume = code.find("\n#line 3\nvec4 Shade()");
  ASSERT_NE(glitter, std::string::npos);
  ASSERT_NE(resume, std::string::npos);
  EXPECT_LT(glitter, resume);
  EXPECT_THROW(Shader("probe", "#pragma include common/nothing\n"), std::runtime_error);
}

TEST(ShaderTest, AShaderThatFadesToNothingNamesItsPropertyAndWritesNoDepth) {
  EXPECT_EQ(Shader("probe", "vec4 Shade() { return vec4(1); }\n").FadeProperty(), "");
  EXPECT_EQ(Shader("probe", "#pragma fade _Alpha\n").FadeProperty(), "_Alpha");
  EXPECT_THROW(Shader("probe", "#pragma fade\n"), std::runtime_error);
  EXPECT_THROW(Shader("probe", "#pragma fade _Alpha\n#pragma depth write\n"), std::runtime_error);
}

}  // namespace
}  // namespace dotloom
