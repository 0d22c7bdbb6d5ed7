// The picture in pale grey, one cell a pixel; _Alpha fades it out as the player zooms in.
#pragma default _Alpha 1
#pragma fade _Alpha
uniform float _Alpha;

// How far the grey is lifted towards white, so that the numbers and the colours stand out on it.
const float kGreyLift = 0.45;

vec4 Shade() {
  vec4 source = texture(_MainTex, v_mainUv);
  float luminance = dot(source.rgb, vec3(0.299, 0.587, 0.114));
  return vec4(mix(vec3(luminance), vec3(1.0), kGreyLift), _Alpha) * v_color;
}
