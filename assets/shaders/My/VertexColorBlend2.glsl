// The cells of one colour (the main texture's alpha) tinted by _Color, left out where _ResTex shows them coloured.
// Multiplied, so that the numbers and the grid stay visible through it.
#pragma blend multiply
#pragma default _Color 1 1 1 1
#pragma default _Alpha 1
#pragma fade _Alpha
uniform vec4 _Color;
uniform float _Alpha;
uniform sampler2D _ResTex;

const float kColoured = 0.9;

vec4 Shade() {
  float cell = texture(_MainTex, v_mainUv).a;
  float open = 1.0 - step(kColoured, texture(_ResTex, v_uv).a);
  return vec4(_Color.rgb, cell * open * _Alpha * _Color.a) * v_color;
}
