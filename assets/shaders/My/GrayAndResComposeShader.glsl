// A picture in pale grey with the coloured cells of its work laid over it; _ShowResult 1 shows the picture in colour.
// _ResTex holds the coloured cells opaque and the others transparent, cell for cell with the picture.
#pragma default _ShowResult 0
uniform sampler2D _ResTex;
uniform vec4 _ResTex_TexelSize;
uniform float _ShowResult;

// How far the grey of an uncoloured cell is lifted towards white, so that numbers and colours stand out on it.
const float kGreyLift = 0.45;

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

vec3 Glitter(vec3 color, vec2 uv) {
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

vec4 Shade() {
  vec4 source = texture(_MainTex, v_mainUv);
  float luminance = dot(source.rgb, vec3(0.299, 0.587, 0.114));
  vec3 grey = mix(vec3(luminance), vec3(1.0), kGreyLift);
  // Without a work the result is the blank one-pixel texture, which must not cover the picture.
  vec4 result = _ResTex_TexelSize.z > 1.0 ? texture(_ResTex, v_uv) : vec4(0.0);
  vec3 color = mix(mix(grey, result.rgb, result.a), source.rgb, _ShowResult);
#ifdef GLITTER_ON
  // Only the coloured cells sparkle.
  color = mix(color, Glitter(color, v_uv), max(result.a, _ShowResult));
#endif
  return vec4(color, source.a) * v_color;
}
