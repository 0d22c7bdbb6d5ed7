// The numbers of the cells, from an atlas of coverage. Magnified, the coverage is cut at its middle with an edge one
// pixel wide, so the digits stay crisp however far the board is zoomed; cells too small to read fade out.
#pragma default _Alpha 0.9
#pragma fade _Alpha
#pragma default _CellUv 0.02
#pragma default _UnreadablePixels 11
#pragma default _ReadablePixels 18
uniform float _Alpha;
uniform float _CellUv;  // One cell's width in the atlas, in texture coordinates.
// The numbers fade in as a cell grows from the one width to the other on the screen, in pixels. Up to the first they
// are left out, and the board does not draw them at all.
uniform float _UnreadablePixels;
uniform float _ReadablePixels;
uniform vec4 _MainTex_TexelSize;
// Meditate mode: while Animate is on, the numbers of a newly reached colour pulse in TargetAnimateColor.
uniform float MeditateMode;
uniform float Animate;
uniform vec4 TargetAnimateColor;

const vec3 kInk = vec3(0.137, 0.129, 0.227);

vec4 Shade() {
  float coverage = texture(_MainTex, v_mainUv).a;
  float edge = max(fwidth(coverage), 1e-4);
  float sharp = smoothstep(0.5 - edge, 0.5 + edge, coverage);
  float cellPixels = _CellUv / max(fwidth(v_mainUv.x), 1e-7);
  float magnification = cellPixels / max(_CellUv * _MainTex_TexelSize.z, 1.0);
  float ink = mix(coverage, sharp, clamp(magnification - 0.5, 0.0, 1.0));
  float readable = smoothstep(_UnreadablePixels, _ReadablePixels, cellPixels);
  vec3 color = kInk;
  if (MeditateMode > 0.5 && Animate > 0.5) color = mix(kInk, TargetAnimateColor.rgb, TargetAnimateColor.a);
  return vec4(color, ink * _Alpha * readable) * v_color;
}
