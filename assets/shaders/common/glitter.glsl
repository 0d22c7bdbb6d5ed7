// The glitter of the shaders that sparkle, under their GLITTER_ON keyword; they include common/sparkle and then this
// file.
#ifdef GLITTER_ON
// Glitter: a drifting noise that makes the colours shimmer, and small sparks rendered into _SparksTex.
uniform sampler2D _NoiseTex1;
uniform sampler2D _NoiseTex2;
uniform float _NoiseLerp;
uniform float _NoisePow;
uniform float _NoiseMultiplier;
uniform float _NoiseScale;

vec3 Glitter(vec3 color, vec2 uv) {
  if (IsWhiteCell(color)) return color;
  float shimmer = Noise(_NoiseTex1, _NoiseTex2, _NoiseLerp, _NoisePow, _NoiseMultiplier, _NoiseScale, uv);
  return Sparkle(color, shimmer, uv, uv);
}
#endif
