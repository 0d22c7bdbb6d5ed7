# The Debian packages that the game calls.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(fmt REQUIRED)
find_package(glm REQUIRED)
find_package(nlohmann_json REQUIRED)

pkg_check_modules(EnginePackages REQUIRED IMPORTED_TARGET
  sdl2 SDL2_mixer glesv2 egl freetype2 harfbuzz fontconfig icu-uc icu-i18n pugixml libzip spng zlib libturbojpeg libcurl)
find_package(GIF REQUIRED)
set_property(TARGET PkgConfig::EnginePackages PROPERTY INTERFACE_COMPILE_OPTIONS "")

add_library(dotloom_engine_packages INTERFACE)
target_link_libraries(dotloom_engine_packages INTERFACE PkgConfig::EnginePackages GIF::GIF Threads::Threads)

# Every target shares one precompiled header, so all must see the same definitions.
add_compile_definitions(FMT_SHARED _REENTRANT GLM_FORCE_CTOR_INIT GLM_FORCE_LEFT_HANDED)
