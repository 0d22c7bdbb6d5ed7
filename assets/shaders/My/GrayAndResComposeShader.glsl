// A picture in pale grey with the coloured cells of its work laid over it; _ShowResult 1 shows the picture in colour.
// _ResTex holds the coloured cells opaque and the others transparent, cell for cell with the picture.
#pragma default _ShowResult 0
uniform sampler2D _ResTex;
uniform vec4 _ResTex_TexelSize;
uniform float _ShowResult;

// How far the grey of an uncoloured cell is lifted towards white, so that numbers and colours stand out on it.
const float kGreyLift = 0.45;

#pragma include common/sparkle
#pragma include common/glitter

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
