// The player's colours over the board: the result texture as it is, times the vertex colour. With GLITTER_ON the
// coloured cells shimmer with two noises, blended by zoom level, and the sparks rendered for the visible part.

#ifdef GLITTER_ON
uniform sampler2D _SparksTex;
uniform vec4 _SparksTex_TexelSize;
uniform vec4 _GlitterUvs;          // The visible part of the board: left, bottom, right, top in 0..1.
uniform vec4 _GlitterAreaSizeInv;  // One over its width and height.
uniform float _NoiseLerp;          // Between the two zoom levels' noises.
uniform sampler2D _NoiseTex11;
uniform sampler2D _NoiseTex12;
uniform float _NoiseLerp1;
uniform float _NoisePow1;
uniform float _NoiseMultiplier1;
uniform float _NoiseScale1;
uniform sampler2D _NoiseTex21;
uniform sampler2D _NoiseTex22;
uniform float _NoiseLerp2;
uniform float _NoisePow2;
uniform float _NoiseMultiplier2;
uniform float _NoiseScale2;
#ifdef GLITTER_MASK
uniform sampler2D _GlitterMask;
#endif

// How far the shimmer moves a colour darker or brighter.
const float kShimmer = 0.45;
// A picture's white cells take no colour and stay plain white: the shimmer would leave grey smudges on them.
const float kWhiteCell = 254.5 / 255.0;

float Noise(sampler2D first, sampler2D second, float frames, float power, float multiplier, float scale, vec2 uv) {
  float value = mix(texture(first, uv * scale).r, texture(second, uv * scale).r, frames);
  return clamp(pow(value, power) * multiplier, 0.0, 2.0) - 0.5;
}

vec3 Glitter(vec3 color, vec2 uv) {
  if (min(color.r, min(color.g, color.b)) >= kWhiteCell) return color;
  vec2 screenUv = (uv - _GlitterUvs.xy) * _GlitterAreaSizeInv.xy;
  float near = Noise(_NoiseTex11, _NoiseTex12, _NoiseLerp1, _NoisePow1, _NoiseMultiplier1, _NoiseScale1, screenUv);
  float far = Noise(_NoiseTex21, _NoiseTex22, _NoiseLerp2, _NoisePow2, _NoiseMultiplier2, _NoiseScale2, screenUv);
  float shimmer = mix(near, far, _NoiseLerp);
  // A texture that is not set reads white: until the sparks camera has its texture there are no sparks.
  float spark = _SparksTex_TexelSize.z > 1.0 ? texture(_SparksTex, screenUv).a : 0.0;
  float strength = 1.0;
#ifdef GLITTER_MASK
  strength = texture(_GlitterMask, uv).r;
#endif
  vec3 shimmered = clamp(color * (1.0 + kShimmer * shimmer), 0.0, 1.0);
  return mix(color, mix(shimmered, vec3(1.0), spark), strength);
}
#endif

vec4 Shade() {
  vec4 color = texture(_MainTex, v_mainUv) * v_color;
#ifdef GLITTER_ON
  color.rgb = Glitter(color.rgb, v_uv);
#endif
  return color;
}
