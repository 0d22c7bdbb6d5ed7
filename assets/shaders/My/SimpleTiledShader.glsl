// White cells with thin lines between them, one cell for each tile of _MainTex's tiling. The lines keep their width
// in pixels at every zoom. _Alpha1 is the lines' strength and _Alpha the layer's.
#pragma default _Alpha 0
#pragma fade _Alpha
#pragma default _Alpha1 0.165
uniform float _Alpha;
uniform float _Alpha1;

const vec3 kInk = vec3(0.137, 0.129, 0.227);
const float kLinePixels = 1.0;

vec4 Shade() {
  vec2 cells = v_mainUv;
  vec2 edge = min(fract(cells), 1.0 - fract(cells));
  vec2 pixel = max(fwidth(cells), vec2(1e-5));
  vec2 line = 1.0 - smoothstep(pixel * (kLinePixels - 0.5), pixel * (kLinePixels + 0.5), edge);
  float ink = max(line.x, line.y) * _Alpha1;
  return vec4(mix(vec3(1.0), kInk, ink), _Alpha) * v_color;
}
