// The vertex stage of every shader. Attributes that a draw call does not supply hold neutral values.
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec3 a_normal;
layout(location = 4) in vec2 a_uv2;
layout(location = 5) in vec4 a_box;
layout(location = 6) in vec4 a_radii;
layout(location = 7) in vec2 a_edge;
layout(location = 8) in vec4 a_instancePlace;  // Position and scale.
layout(location = 9) in vec4 a_instanceColor;
layout(location = 10) in vec4 a_instanceData;

uniform mat4 u_localToWorld;
uniform mat4 u_worldToClip;
uniform vec4 u_mainTiling;

out vec2 v_uv;
out vec2 v_mainUv;
out vec2 v_uv2;
out vec4 v_color;
out vec3 v_world;
out vec3 v_normal;
flat out vec4 v_instance;
#ifdef SHAPED
out vec2 v_boxPoint;
flat out vec4 v_boxSizeAndEdge;
flat out vec4 v_radii;
#endif

void main() {
  vec4 world = u_localToWorld * vec4(a_position * a_instancePlace.w + a_instancePlace.xyz, 1.0);
  gl_Position = u_worldToClip * world;
  // An instance may leave out faces of its mesh that something else covers: z of its data holds them as bits, by
  // the face's normal (+x, -x, +y, -y, +z, -z). Their corners all go to one point outside the view.
  int covered = int(a_instanceData.z + 0.5);
  if (covered != 0) {
    vec3 n = a_normal;
    int face = abs(n.x) > 0.5 ? (n.x > 0.0 ? 0 : 1) : abs(n.y) > 0.5 ? (n.y > 0.0 ? 2 : 3) : (n.z > 0.0 ? 4 : 5);
    if (((covered >> face) & 1) != 0) gl_Position = vec4(0.0, 0.0, 2.0, 1.0);
  }
  v_uv = a_uv;
  v_mainUv = a_uv * u_mainTiling.xy + u_mainTiling.zw;
  v_uv2 = a_uv2;
  v_color = a_color * a_instanceColor;
  v_world = world.xyz;
  v_normal = mat3(u_localToWorld) * a_normal;
  v_instance = a_instanceData;
#ifdef SHAPED
  v_boxPoint = a_box.xy;
  v_boxSizeAndEdge = vec4(a_box.zw, a_edge);
  v_radii = a_radii;
#endif
}
