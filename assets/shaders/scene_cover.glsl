// The cover of scene changes: the graphic's colour, as opaque as _Alpha alone says.
#pragma default _Alpha 0
#pragma fade _Alpha
uniform float _Alpha;

vec4 Shade() { return vec4(v_color.rgb, _Alpha); }
