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
