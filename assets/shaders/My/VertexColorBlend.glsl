// The player's colours over the board: the result texture as it is, times the vertex colour.
vec4 Shade() { return texture(_MainTex, v_mainUv) * v_color; }
