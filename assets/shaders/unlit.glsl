// The main texture times the vertex colour times _Color: what is drawn when no material is given.
#pragma default _Color 1 1 1 1
uniform vec4 _Color;

// Leans towards the larger mipmap, which keeps icons crisp.
const float kSharpening = -0.5;

vec4 Shade() {
#ifdef UNTEXTURED
  return v_color * _Color;
#else
  return texture(_MainTex, v_mainUv, kSharpening) * v_color * _Color;
#endif
}
