// A cube of the 3D how-to model: a light shade of its colour with its number in ink, lit by the face's direction
// as the game's cubes are. The mesh's texture coordinates point straight into the number atlas; the vertex colour
// is the cube's colour, and its alpha how far the cube is coloured.
#pragma queue 2000
#pragma blend off
#pragma depth write
#pragma cull back

const vec3 kInk = vec3(0.137, 0.129, 0.227);
const float kShade = 0.3;
const float kInkStrength = 0.85;

float FaceLight(vec3 normal) {
  vec3 n = normalize(normal);
  return 0.74 + 0.26 * max(n.y, 0.0) + 0.14 * abs(n.x) + 0.06 * abs(n.z) - 0.12 * max(-n.y, 0.0);
}

vec4 Shade() {
  float coverage = texture(_MainTex, v_uv).a;
  float edge = max(fwidth(coverage), 1e-4);
  float sharp = smoothstep(0.5 - edge, 0.5 + edge, coverage);
  float shown = v_color.a;
  vec3 base = mix(vec3(1.0), v_color.rgb, mix(kShade, 1.0, shown));
  vec3 color = mix(base, kInk, sharp * kInkStrength * (1.0 - shown));
  return vec4(color * FaceLight(v_normal), 1.0);
}
