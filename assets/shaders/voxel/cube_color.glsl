// A plain cube of a 3D model for the preview shot and the win screen's replay: the instance's colour, flatly shaded.
#pragma queue 2000
#pragma blend off
#pragma depth write
#pragma cull back

const float kEdgeShade = 0.92;

float FaceLight(vec3 normal) {
  vec3 n = normalize(normal);
  return 0.74 + 0.26 * max(n.y, 0.0) + 0.14 * abs(n.x) + 0.06 * abs(n.z) - 0.12 * max(-n.y, 0.0);
}

float Edge(vec2 uv) {
  vec2 d = min(uv, 1.0 - uv) / max(fwidth(uv), vec2(1e-6));
  return mix(kEdgeShade, 1.0, clamp(min(d.x, d.y) - 0.5, 0.0, 1.0));
}

vec4 Shade() { return vec4(v_color.rgb * FaceLight(v_normal) * Edge(v_uv), 1.0); }
