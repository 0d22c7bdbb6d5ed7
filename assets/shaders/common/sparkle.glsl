// What the glittering shaders share under their GLITTER_ON keyword: the sparks, the mask and the shimmer's blend.
// Each of them samples its own noise and calls Sparkle with it.
#ifdef GLITTER_ON
uniform sampler2D _SparksTex;
uniform vec4 _SparksTex_TexelSize;
#ifdef GLITTER_MASK
uniform sampler2D _GlitterMask;
#endif

// How far the shimmer moves a colour darker or brighter.
const float kShimmer = 0.45;
// A picture's white cells take no colour and stay plain white: the shimmer would leave grey smudges on them.
const float kWhiteCell = 254.5 / 255.0;

bool IsWhiteCell(vec3 color) { return min(color.r, min(color.g, color.b)) >= kWhiteCell; }

// A noise of two frames blended by `frames`, shaped to a shimmer between -0.5 and 1.5.
float Noise(sampler2D first, sampler2D second, float frames, float power, float multiplier, float scale, vec2 uv) {
  float value = mix(texture(first, uv * scale).r, texture(second, uv * scale).r, frames);
  return clamp(pow(value, power) * multiplier, 0.0, 2.0) - 0.5;
}

// The colour shimmered, with the sparks at sparksUv over it, as strongly as the mask at uv allows.
vec3 Sparkle(vec3 color, float shimmer, vec2 sparksUv, vec2 uv) {
  // A texture that is not set reads white: until a layer of sparks is given there are no sparks.
  float spark = _SparksTex_TexelSize.z > 1.0 ? texture(_SparksTex, sparksUv).a : 0.0;
  float strength = 1.0;
#ifdef GLITTER_MASK
  strength = texture(_GlitterMask, uv).r;
#endif
  vec3 shimmered = clamp(color * (1.0 + kShimmer * shimmer), 0.0, 1.0);
  return mix(color, mix(shimmered, vec3(1.0), spark), strength);
}
#endif
