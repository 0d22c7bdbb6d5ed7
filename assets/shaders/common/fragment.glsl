// Follows every shader: cuts what Shade() answers to the UI's rounded shapes and clips. Lengths are pixels.
out vec4 o_color;

// Negative inside.
float RoundedBoxDistance(vec2 point, vec2 halfSize, float radius) {
  vec2 corner = abs(point) - halfSize + radius;
  return length(max(corner, 0.0)) + min(max(corner.x, corner.y), 0.0) - radius;
}

#ifdef SHAPED
in vec2 v_boxPoint;
flat in vec4 v_boxSizeAndEdge;
flat in vec4 v_radii;

float ShapeCoverage() {
  vec2 side = v_boxPoint.y > 0.0 ? v_radii.xy : v_radii.wz;
  float outside = RoundedBoxDistance(v_boxPoint, v_boxSizeAndEdge.xy, v_boxPoint.x > 0.0 ? side.y : side.x);
  float stroke = v_boxSizeAndEdge.z;
  float blur = v_boxSizeAndEdge.w;
  float slope = 0.5 / max(blur, 0.5);
  float coverage = clamp(0.5 - outside * slope, 0.0, 1.0);
  if (stroke > 0.0) coverage -= clamp(0.5 - (outside + stroke) * slope, 0.0, 1.0);
  return blur > 0.5 ? coverage * coverage * (3.0 - 2.0 * coverage) : coverage;
}
#endif

#ifdef ROUND_CLIPPED
uniform vec4 u_clipBoxes[2];  // Centre and half size.
uniform vec2 u_clipRadii;

float ClipCoverage(vec4 box, float radius) {
  return clamp(0.5 - RoundedBoxDistance(gl_FragCoord.xy - box.xy, box.zw, radius), 0.0, 1.0);
}
#endif

void main() {
  vec4 color = Shade();
#ifdef SHAPED
  color.a *= ShapeCoverage();
#endif
#ifdef ROUND_CLIPPED
  color.a *= ClipCoverage(u_clipBoxes[0], u_clipRadii.x) * ClipCoverage(u_clipBoxes[1], u_clipRadii.y);
#endif
#ifdef MULTIPLYING
  color.rgb *= color.a;
#endif
  o_color = color;
}
