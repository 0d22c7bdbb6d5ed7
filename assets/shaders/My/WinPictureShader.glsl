// A finished picture: the picture in pale grey with the player's coloured cells over it. _HideMainTex 1 leaves the
// grey out, so that a completed work shows only its colouring on white.
#pragma default _HideMainTex 0
uniform sampler2D _ResTex;
uniform vec4 _ResTex_TexelSize;
uniform float _HideMainTex;

// How far the grey of an uncoloured cell is lifted towards white, as the board shows it.
const float kGreyLift = 0.45;

vec4 Shade() {
  vec4 source = texture(_MainTex, v_mainUv);
  float luminance = dot(source.rgb, vec3(0.299, 0.587, 0.114));
  vec3 grey = mix(mix(vec3(luminance), vec3(1.0), kGreyLift), vec3(1.0), _HideMainTex);
  // Without a work the result is the blank one-pixel texture, which must not cover the picture.
  vec4 result = _ResTex_TexelSize.z > 1.0 ? texture(_ResTex, v_uv) : vec4(0.0);
  return vec4(mix(grey, result.rgb, result.a), 1.0) * v_color;
}
