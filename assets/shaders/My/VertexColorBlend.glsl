// The player's colours over the board: the result texture as it is, times the vertex colour. With GLITTER_ON the
// coloured cells shimmer with two noises, blended by zoom level, and the sparks rendered for the visible part.

#pragma include common/sparkle
#ifdef GLITTER_ON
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

vec3 Glitter(vec3 color, vec2 uv) {
  if (IsWhiteCell(color)) return color;
  vec2 screenUv = (uv - _GlitterUvs.xy) * _GlitterAreaSizeInv.xy;
  float near = Noise(_NoiseTex11, _NoiseTex12, _NoiseLerp1, _NoisePow1, _NoiseMultiplier1, _NoiseScale1, screenUv);
  float far = Noise(_NoiseTex21, _NoiseTex22, _NoiseLerp2, _NoisePow2, _NoiseMultiplier2, _NoiseScale2, screenUv);
  // The sparks are rendered for the visible part only.
  return Sparkle(color, mix(near, far, _NoiseLerp), screenUv, uv);
}
#endif

vec4 Shade() {
  vec4 color = texture(_MainTex, v_mainUv) * v_color;
#ifdef GLITTER_ON
  color.rgb = Glitter(color.rgb, v_uv);
#endif
  return color;
}
