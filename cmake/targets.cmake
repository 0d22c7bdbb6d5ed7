# How libraries and programs are declared.

set(DOTLOOM_PRECOMPILED
  <algorithm> <array> <chrono> <cmath> <coroutine> <deque> <filesystem> <functional> <map> <memory> <mutex> <optional>
  <set> <span> <string> <string_view> <unordered_map> <unordered_set> <variant> <vector>
  <fmt/format.h> <glm/glm.hpp> <glm/gtc/quaternion.hpp> <nlohmann/json.hpp>)

# Declares a target that only holds a precompiled header for others to reuse.
function(dotloom_precompiled name)
  file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp CONTENT "")
  add_library(${name} OBJECT ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp)
  target_precompile_headers(${name} PRIVATE ${ARGN})
  # The header's bytes name the folder it was built in, so ccache is given this in their place.
  file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${name}.dir/cmake_pch.hxx.pch.sum
       CONTENT "${ARGN} ${CMAKE_CXX_COMPILER_VERSION} ${fmt_VERSION} ${glm_VERSION} ${nlohmann_json_VERSION}")
endfunction()

dotloom_precompiled(dotloom_pch ${DOTLOOM_PRECOMPILED})

# Declares dotloom_<name> from every source under a folder but main.cpp. The other arguments are what it links.
function(dotloom_library name folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  add_library(dotloom_${name} STATIC ${sources} ${CMAKE_BINARY_DIR}/dotloom_pch.cpp)
  target_include_directories(dotloom_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(dotloom_${name} PUBLIC ${ARGN})
  target_precompile_headers(dotloom_${name} REUSE_FROM dotloom_pch)
endfunction()

# Links whole layers into a program. Components register themselves, so nothing else would pull their files in.
function(dotloom_link_layers target)
  list(TRANSFORM ARGN PREPEND dotloom_ OUTPUT_VARIABLE layers)
  target_link_libraries(${target} PRIVATE ${layers})
  list(JOIN layers "," joined)
  set_property(TARGET ${target} PROPERTY LINK_LIBRARY_OVERRIDE "WHOLE_ARCHIVE,${joined}")
endfunction()

# Declares a program that plays the game. The other arguments are the layers it links.
function(dotloom_program name main)
  add_executable(${name} ${main})
  dotloom_link_layers(${name} ${ARGN})
  target_precompile_headers(${name} REUSE_FROM dotloom_pch)
  add_dependencies(${name} bake)
endfunction()

# All layers share one include root, so linking alone would not catch a header taken from a layer above.
add_custom_target(check_layers ALL COMMAND ${CMAKE_SOURCE_DIR}/scripts/check_layers.sh COMMENT "Checking the layers")
