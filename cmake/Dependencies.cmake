# Every outside library comes from Debian's packages (scripts/setup installs them).
if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/WebDependencies.cmake)
  return()
endif()
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(GLES REQUIRED IMPORTED_TARGET glesv2)
pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(glm REQUIRED)
find_package(fmt REQUIRED)
find_package(spdlog REQUIRED)
find_package(CLI11 REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_path(STB_INCLUDE_DIR stb_image.h PATH_SUFFIXES stb REQUIRED)
add_library(stb INTERFACE)
target_include_directories(stb SYSTEM INTERFACE ${STB_INCLUDE_DIR})

# The device backends' libraries: the window and GL ES context, the sound device, the system's
# URL opener.
set(HEAP_WINDOW_LIBS PkgConfig::SDL2 PkgConfig::GLES PkgConfig::EGL)
set(HEAP_AUDIO_LIBS PkgConfig::SDL2 PkgConfig::SDL2_MIXER)
set(HEAP_APP_LIBS PkgConfig::SDL2)

# The running game's resource folders: the authored files and the build's generated ones.
set(HEAP_RESOURCE_ROOT "${CMAKE_SOURCE_DIR}/resources")
set(HEAP_GENERATED_ROOT "${CMAKE_BINARY_DIR}/resources")
