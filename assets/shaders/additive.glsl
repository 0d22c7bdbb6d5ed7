// Adds light to what is behind: glows and sparks.
#pragma blend additive
#pragma default _Color 1 1 1 1
uniform vec4 _Color;

vec4 Shade() { return texture(_MainTex, v_mainUv) * v_color * _Color; }
