// The glitter of the shaders that sparkle, under their GLITTER_ON keyword; they include this file.
#ifdef GLITTER_ON
// Glitter: a drifting noise that makes the colours shimmer, and small sparks rendered into _SparksTex.
uniform sampler2D _SparksTex;
uniform vec4 _SparksTex_TexelSize;
uniform sampler2D _NoiseTex1;
uniform sampler2D _NoiseTex2;
uniform float _NoiseLerp;
uniform float _NoisePow;
uniform float _NoiseMultiplier;
uniform float _NoiseScale;
#ifdef GLITTER_MASK
uniform sampler2D _GlitterMask;
#endif

// How far the shimmer moves a colour darker or brighter.
const float kShimmer = 0.45;
// A picture's white cells take no colour and stay plain white: the shimmer would leave grey smudges on them.
const float kWhiteCell = 254.5 / 255.0;

vec3 Glitter(vec3 color, vec2 uv) {
  if (min(color.r, min(color.g, color.b)) >= kWhiteCell) return color;
  float noise = mix(texture(_NoiseTex1, uv * _NoiseScale).r, texture(_NoiseTex2, uv * _NoiseScale).r, _NoiseLerp);
  float shimmer = clamp(pow(noise, _NoisePow) * _NoiseMultiplier, 0.0, 2.0) - 0.5;
  // A texture that is not set reads white: without a layer there are no sparks.
  float spark = _SparksTex_TexelSize.z > 1.0 ? texture(_SparksTex, uv).a : 0.0;
  float strength = 1.0;
#ifdef GLITTER_MASK
  strength = texture(_GlitterMask, uv).r;
#endif
  vec3 shimmered = clamp(color * (1.0 + kShimmer * shimmer), 0.0, 1.0);
  return mix(color, mix(shimmered, vec3(1.0), spark), strength);
}
#endif
