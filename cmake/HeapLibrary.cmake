# The sanitizer builds (CI) spend most of their time compiling: optimising and instrumenting.
set(_heap_unity_default OFF)
if(HEAP_SANITIZE OR HEAP_TSAN)
  set(_heap_unity_default ON)
  # Line tables and function names are all a sanitizer report needs; variable locations cost a
  # quarter of the compile time. Debugging goes to the Debug preset.
  add_compile_options(-g1)
endif()

# Unity builds: most of a file's compile time there goes to the inline templates it uses (JSON,
# GoogleTest, the standard library), and a batch of files makes each of them once. The files of
# one target then share a translation unit: two file-local helpers of the same name in one
# folder are an error, and two of the same name with other parameters would quietly overload.
option(HEAP_UNITY_BUILD "Compile each target's sources in batches (on by default in the sanitizer builds)"
       ${_heap_unity_default})
if(HEAP_UNITY_BUILD)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE 16)
  # A batch includes its files, so GCC no longer takes a file-local type for the main file's own
  # and warns wherever a test fixture or a private member uses one.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-Wno-subobject-linkage)
  endif()
endif()

# heap_include_root(TARGET DIR): TARGET's headers, and only those, under the include path
# "DIR/...". Each library gets an include root of its own in the build tree holding one link,
# DIR -> the source folder, so code writes #include "platform/core/SceneObject.h" and reaches a
# folder's headers only by linking that folder's library: an include of a folder the library
# does not link fails to compile, header-only types included.
function(heap_include_root target dir)
  set(_root "${CMAKE_BINARY_DIR}/include/${target}")
  get_filename_component(_parent "${_root}/${dir}" DIRECTORY)
  file(MAKE_DIRECTORY "${_parent}")
  # Made at every configure: a build folder kept across a moved checkout follows it.
  file(CREATE_LINK "${CMAKE_SOURCE_DIR}/${dir}" "${_root}/${dir}" SYMBOLIC)
  get_target_property(_type ${target} TYPE)
  if(_type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE "${_root}")
  else()
    target_include_directories(${target} PUBLIC "${_root}")
  endif()
endfunction()

# Device backends for the browser sit beside the desktop ones: Name_web.cpp is built only for the
# browser, where it takes the place of Name.cpp, and the desktop build leaves it out.
function(heap_target_sources out)
  set(_kept)
  foreach(_file ${ARGN})
    string(REGEX MATCH "_web\\.cpp$" _is_web "${_file}")
    string(REGEX REPLACE "\\.cpp$" "_web.cpp" _twin "${_file}")
    if(EMSCRIPTEN AND NOT _is_web AND EXISTS "${_twin}")
      continue()
    elseif(NOT EMSCRIPTEN AND _is_web)
      continue()
    endif()
    list(APPEND _kept "${_file}")
  endforeach()
  set(${out} ${_kept} PARENT_SCOPE)
endfunction()

# heap_desktop_only(TARGET FILE...): sources of TARGET (names in its folder) that only the desktop
# build compiles, for desktop backends the browser has no twin of.
function(heap_desktop_only target)
  if(NOT EMSCRIPTEN)
    return()
  endif()
  get_target_property(_src ${target} SOURCES)
  foreach(_name ${ARGN})
    list(FILTER _src EXCLUDE REGEX "/${_name}$")
  endforeach()
  set_property(TARGET ${target} PROPERTY SOURCES ${_src})
endfunction()

# heap_library(NAME DIR DEPS...): a library from every .cpp in DIR (not recursive).
# A folder with headers only becomes an INTERFACE library.
function(heap_library name dir)
  file(GLOB _src CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
  heap_target_sources(_src ${_src})
  if(_src)
    add_library(${name} STATIC ${_src})
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
  heap_include_root(${name} ${dir})
endfunction()

# heap_test(NAME DIR DEPS...): one GoogleTest executable from every .cpp in DIR.
function(heap_test name dir)
  file(GLOB _src CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
  if(NOT _src)
    return()
  endif()
  add_executable(${name} ${_src})
  # Tests stand above every floor: they include what they test and their own helpers by path.
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE HEAP_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "HEAP_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()
