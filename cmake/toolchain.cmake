# The compiler, its flags, the linker and the compile cache.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR CMAKE_CXX_COMPILER_VERSION VERSION_LESS 19)
  message(FATAL_ERROR "Dotloom needs clang 19 or later: g++ 12 miscompiles its coroutines. "
                      "Run ./run.sh, or configure with 'cmake --preset release'.")
endif()

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_CXX_SCAN_FOR_MODULES OFF)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

add_compile_options(-Wall -Wextra -Werror -Wno-unused-parameter -Wno-missing-field-initializers
                    -Wno-missing-designated-field-initializers -pthread -ffp-contract=off -fdebug-compilation-dir=.)
# libstdc++ 12 calls a deprecated function of its own inside std::stable_sort, and clang 19 blames the caller: every
# source, the precompiled headers included, starts with a header that quiets that around the library's includes.
add_compile_options("SHELL:-include ${CMAKE_SOURCE_DIR}/cmake/quiet_standard_library.h")
add_link_options(-fuse-ld=mold)

option(DOTLOOM_SANITIZE "Build with the address and undefined-behaviour sanitizers" OFF)
if(DOTLOOM_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# These settings let checkouts in different folders share one cache in spite of the precompiled header.
find_program(DOTLOOM_CCACHE ccache)
if(DOTLOOM_CCACHE)
  set(CMAKE_CXX_COMPILER_LAUNCHER
      env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1 CCACHE_PCH_EXTSUM=1
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${DOTLOOM_CCACHE})
  add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
endif()
# CMake also names the header's source by its full path, which ccache cannot make relative.
set(CMAKE_CXX_COMPILE_OPTIONS_USE_PCH -Xclang -include-pch -Xclang <PCH_FILE>)
