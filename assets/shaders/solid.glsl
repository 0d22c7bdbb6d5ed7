// An opaque body that hides what is behind it, lit from one direction.
#pragma queue 2000
#pragma blend off
#pragma depth write
#pragma cull back
#pragma default _Color 1 1 1 1
#pragma default _ToLight 0.3 0.8 -0.52
#pragma default _Ambient 0.7
uniform vec4 _Color;
uniform vec3 _ToLight;
uniform float _Ambient;

vec4 Shade() {
  vec3 color = v_color.rgb * _Color.rgb;
#ifndef UNTEXTURED
  color *= texture(_MainTex, v_mainUv).rgb;
#endif
  return vec4(color * mix(_Ambient, 1.0, max(dot(normalize(v_normal), _ToLight), 0.0)), 1.0);
}
