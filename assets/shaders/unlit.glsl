// The main texture times the vertex colour times _Color: what is drawn when no material is given.
#pragma default _Color 1 1 1 1
uniform vec4 _Color;

// Leans towards the larger mipmap, which keeps icons crisp.
const float kSharpening = -0.5;

#pragma include common/sparkle
#pragma include common/glitter

vec4 Shade() {
#ifdef UNTEXTURED
  vec4 color = v_color * _Color;
#else
  vec4 color = texture(_MainTex, v_mainUv, kSharpening) * v_color * _Color;
#endif
#ifdef GLITTER_ON
  color.rgb = Glitter(color.rgb, v_uv);
#endif
  return color;
}
