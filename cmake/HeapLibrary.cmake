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

# heap_library(NAME DIR DEPS...): a library from every .cpp in DIR (not recursive).
# A folder with headers only becomes an INTERFACE library. Includes are rooted at the
# repository top, so code writes #include "platform/core/SceneObject.h".
function(heap_library name dir)
  file(GLOB _src CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
  if(_src)
    add_library(${name} STATIC ${_src})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

# heap_test(NAME DIR DEPS...): one GoogleTest executable from every .cpp in DIR.
function(heap_test name dir)
  file(GLOB _src CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
  if(NOT _src)
    return()
  endif()
  add_executable(${name} ${_src})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE HEAP_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "HEAP_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()
