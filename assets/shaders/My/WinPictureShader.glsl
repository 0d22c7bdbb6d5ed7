// A finished picture: the picture in pale grey with the player's coloured cells over it. _HideMainTex 1 leaves the
// grey out, so that a completed work shows only its colouring on white. With GLITTER_ON the coloured cells sparkle.
// In the win window's frame they sparkle as they did on the board: the picture moving into its frame starts with
// the board's two noises and blends, by _GlobalNoiseLerp, to the window's own noise, which the framed picture shows
// from the start. As a preview (the next pictures, the filters) a shared glitter layer's one noise drives it.
#pragma default _HideMainTex 0
#pragma default _GlitterUvs 0 0 1 1
#pragma default _GlitterAreaSizeInv 1 1 0 0
#pragma default _GlobalNoiseLerp 1
uniform sampler2D _ResTex;
uniform vec4 _ResTex_TexelSize;
uniform float _HideMainTex;

// How far the grey of an uncoloured cell is lifted towards white, as the board shows it.
const float kGreyLift = 0.45;

#pragma include common/sparkle

#ifdef GLITTER_ON
uniform vec4 _GlitterUvs;          // The part of the picture the sparks were rendered for: left, bottom, right, top.
uniform vec4 _GlitterAreaSizeInv;  // One over its width and height.
uniform float _NoiseLerp;          // Between the board's two zoom levels.
uniform float _GlobalNoiseLerp;    // From the board's noises to the window's.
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
uniform sampler2D _NoiseTex31;
uniform vec4 _NoiseTex31_TexelSize;
uniform sampler2D _NoiseTex32;
uniform float _NoiseLerp3;
uniform float _NoisePow3;
uniform float _NoiseMultiplier3;
uniform float _NoiseScale3;
uniform sampler2D _NoiseTex1;  // A preview's glitter layer: one noise of two frames, _NoiseLerp between them.
uniform sampler2D _NoiseTex2;
uniform float _NoisePow;
uniform float _NoiseMultiplier;
uniform float _NoiseScale;

vec3 Glitter(vec3 color, vec2 uv) {
  if (IsWhiteCell(color)) return color;
  // A texture that is not set reads as one texel: only the win window gives the window's noise.
  if (_NoiseTex31_TexelSize.z <= 1.0) {
    return Sparkle(color, Noise(_NoiseTex1, _NoiseTex2, _NoiseLerp, _NoisePow, _NoiseMultiplier, _NoiseScale, uv), uv,
                   uv);
  }
  vec2 sparksUv = (uv - _GlitterUvs.xy) * _GlitterAreaSizeInv.xy;
  float window = Noise(_NoiseTex31, _NoiseTex32, _NoiseLerp3, _NoisePow3, _NoiseMultiplier3, _NoiseScale3, uv);
  float shimmer = window;
  if (_GlobalNoiseLerp < 1.0) {
    float near = Noise(_NoiseTex11, _NoiseTex12, _NoiseLerp1, _NoisePow1, _NoiseMultiplier1, _NoiseScale1, sparksUv);
    float far = Noise(_NoiseTex21, _NoiseTex22, _NoiseLerp2, _NoisePow2, _NoiseMultiplier2, _NoiseScale2, sparksUv);
    shimmer = mix(mix(near, far, _NoiseLerp), window, _GlobalNoiseLerp);
  }
  return Sparkle(color, shimmer, sparksUv, uv);
}
#endif

vec4 Shade() {
  vec4 source = texture(_MainTex, v_mainUv);
  float luminance = dot(source.rgb, vec3(0.299, 0.587, 0.114));
  vec3 grey = mix(mix(vec3(luminance), vec3(1.0), kGreyLift), vec3(1.0), _HideMainTex);
  // Without a work the result is the blank one-pixel texture, which must not cover the picture.
  vec4 result = _ResTex_TexelSize.z > 1.0 ? texture(_ResTex, v_uv) : vec4(0.0);
  vec3 colored = result.rgb;
#ifdef GLITTER_ON
  colored = Glitter(colored, v_uv);
#endif
  return vec4(mix(grey, colored, result.a), 1.0) * v_color;
}
