// What a shader's Shade() may read. What it leaves alone costs nothing.
uniform sampler2D _MainTex;

in vec2 v_uv;
in vec2 v_mainUv;  // With the main texture's tiling and offset.
in vec2 v_uv2;
in vec4 v_color;
in vec3 v_world;
in vec3 v_normal;         // In the world; not of unit length.
flat in vec4 v_instance;  // MeshInstance::data
