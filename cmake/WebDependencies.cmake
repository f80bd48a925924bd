# The browser build's libraries: Bullet, FreeType and SQLite compiled to WebAssembly from Debian's
# source packages by tools/web/deps.sh into HEAP_WEB_DEPS, the header-only ones linked in from
# their Debian binary packages there. The targets carry the desktop build's names, so the
# libraries above link the same way on both. OpenGL ES (as WebGL 2) comes with Emscripten.
set(HEAP_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "tools/web/deps.sh's prefix folder")
if(NOT EXISTS "${HEAP_WEB_DEPS}/stamp")
  message(FATAL_ERROR "No browser libraries in ${HEAP_WEB_DEPS}: run tools/web/deps.sh (scripts/web does)")
endif()

function(heap_web_library name)
  cmake_parse_arguments(L "" "" "INCLUDE;LIBS;DEFINES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(_libs)
  foreach(_lib ${L_LIBS})
    list(APPEND _libs "${HEAP_WEB_DEPS}/lib/lib${_lib}.a")
  endforeach()
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${L_INCLUDE}"
    INTERFACE_LINK_LIBRARIES "${_libs}"
    INTERFACE_COMPILE_DEFINITIONS "${L_DEFINES}")
  # Outside headers are not ours to warn about.
  set_property(TARGET ${name} PROPERTY INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${L_INCLUDE}")
endfunction()

set(_debian "${HEAP_WEB_DEPS}/include-debian")
heap_web_library(PkgConfig::BULLET INCLUDE "${HEAP_WEB_DEPS}/include/bullet" LIBS BulletDynamics BulletCollision LinearMath)
heap_web_library(PkgConfig::FREETYPE INCLUDE "${HEAP_WEB_DEPS}/include/freetype2" LIBS freetype)
heap_web_library(SQLite::SQLite3 INCLUDE "${HEAP_WEB_DEPS}/include" LIBS sqlite3)
heap_web_library(nlohmann_json::nlohmann_json INCLUDE "${_debian}")
heap_web_library(glm::glm INCLUDE "${_debian}")
heap_web_library(fmt::fmt INCLUDE "${_debian}" DEFINES FMT_HEADER_ONLY=1)
heap_web_library(spdlog::spdlog INCLUDE "${_debian}" DEFINES SPDLOG_FMT_EXTERNAL SPDLOG_HEADER_ONLY FMT_HEADER_ONLY=1)
heap_web_library(CLI11::CLI11 INCLUDE "${_debian}")
add_library(stb INTERFACE)
target_include_directories(stb SYSTEM INTERFACE "${_debian}/stb")

# The device backends' libraries: none to link in the browser, where the page is the device.
set(HEAP_WINDOW_LIBS)
set(HEAP_AUDIO_LIBS)
set(HEAP_APP_LIBS)

# The running game's resource folders, in the page's file system (tools/web packs them there).
set(HEAP_RESOURCE_ROOT "/resources")
set(HEAP_GENERATED_ROOT "/generated")
