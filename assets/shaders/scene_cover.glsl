// The cover of scene changes: the graphic's colour, as opaque as _Alpha alone says.
#pragma default _Alpha 0
#pragma fade _Alpha
uniform float _Alpha;

// The vertex colour's alpha is read, though min() always answers _Alpha (never over 1): a program that reads the
// whole vertex colour and nothing else has its triangles set up as the plain untextured draws have them, and the
// software renderer compiles one such setup for both, where it compiled one for each. The start screen's first frame
// draws both.
vec4 Shade() { return vec4(v_color.rgb, min(_Alpha, max(v_color.a, 1.0))); }
