// A numbered cube of a 3D model, drawn once for every cube of the model. The instance's colour is the colour the
// cube shows and its alpha how much of it covers the empty look; the instance data holds the number's atlas cell.
// Uncoloured cubes lighten as the camera closes in (_Gray), and their numbers fade out where a face is too small
// on screen to read. With SMALL_FACES no face is that large anywhere in view: the faces look the same without the
// number's sample, as it would show no ink.
#pragma queue 2000
#pragma blend off
#pragma depth write
#pragma cull back
#pragma default _Gray 0
uniform float _Gray;

const vec3 kInk = vec3(0.137, 0.129, 0.227);
const vec3 kEmptyFar = vec3(0.78, 0.78, 0.83);
const vec3 kEmptyNear = vec3(0.95, 0.95, 0.97);
const float kAtlasCell = 0.2;
const float kGlyphInset = 0.02;
const float kInkStrength = 0.85;
const float kUnreadablePixels = 12.0, kReadablePixels = 20.0;
const float kEdgeShade = 0.9;

// Flat shading by the face's direction, the top brightest, so the model reads as a solid.
float FaceLight(vec3 normal) {
  vec3 n = normalize(normal);
  return 0.74 + 0.26 * max(n.y, 0.0) + 0.14 * abs(n.x) + 0.06 * abs(n.z) - 0.12 * max(-n.y, 0.0);
}

// A one-pixel seam where cubes meet.
float Edge(vec2 uv) {
  vec2 d = min(uv, 1.0 - uv) / max(fwidth(uv), vec2(1e-6));
  return mix(kEdgeShade, 1.0, clamp(min(d.x, d.y) - 0.5, 0.0, 1.0));
}

#ifndef SMALL_FACES
// The face's point in the number's own frame, turned within the face so that the number stands upright on the
// screen: a face's texture frame only does so on the sides of an upright model, and reads tilted on its top. The
// screen's up, carried into the face's frame, is the number's up; a turn never mirrors it.
vec2 UprightGlyphPoint(vec2 uv) {
  vec2 up = dFdy(uv);
  float size = length(up);
  up = size > 1e-8 ? up / size : vec2(0.0, 1.0);
  vec2 right = vec2(up.y, -up.x);
  vec2 point = uv - 0.5;
  return vec2(dot(point, right), dot(point, up)) + 0.5;
}

vec4 Shade() {
  vec2 face = clamp(UprightGlyphPoint(v_uv), kGlyphInset, 1.0 - kGlyphInset);
  float coverage = texture(_MainTex, v_instance.xy + face * kAtlasCell).a;
  float edge = max(fwidth(coverage), 1e-4);
  float sharp = smoothstep(0.5 - edge, 0.5 + edge, coverage);
  float facePixels = 1.0 / max(max(fwidth(v_uv.x), fwidth(v_uv.y)), 1e-6);
  float readable = smoothstep(kUnreadablePixels, kReadablePixels, facePixels);
  float shown = v_color.a;
  vec3 base = mix(mix(kEmptyFar, kEmptyNear, _Gray), v_color.rgb, shown);
  float ink = shown > 0.99 ? 0.0 : sharp * readable * kInkStrength;
  vec3 color = mix(base, kInk, ink);
  return vec4(color * FaceLight(v_normal) * Edge(v_uv), 1.0);
}
#else
vec4 Shade() {
  vec3 base = mix(mix(kEmptyFar, kEmptyNear, _Gray), v_color.rgb, v_color.a);
  return vec4(base * FaceLight(v_normal) * Edge(v_uv), 1.0);
}
#endif
