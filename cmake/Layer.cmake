# Each layer is one static library made of every source under its folder, so a new
# service folder needs no CMake edit. DEPS are part of the layer's interface (their headers
# appear in the layer's headers); PRIVATE_DEPS are for its own sources only, so a layer
# above cannot include them.
set(VELMORA_WARNINGS -Wall -Wextra)

function(add_layer name)
  cmake_parse_arguments(L "NO_BACKENDS" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  # What differs between the desktop and the browser sits in desktop/ and web/ folders;
  # a build takes only its own platform's.
  if(EMSCRIPTEN)
    set(other_platform desktop)
  else()
    set(other_platform web)
  endif()
  set(kept)
  foreach(source IN LISTS sources)
    file(RELATIVE_PATH relative ${CMAKE_CURRENT_SOURCE_DIR} ${source})
    if(NOT relative MATCHES "(^|/)${other_platform}/")
      list(APPEND kept ${source})
    endif()
  endforeach()
  set(sources ${kept})
  if(NOT sources)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${L_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  if(L_NO_BACKENDS)
    velmora_forbid_backend_includes(${name} ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${VELMORA_WARNINGS})
  target_link_libraries(${name} PUBLIC ${L_DEPS} PRIVATE ${L_PRIVATE_DEPS})
endfunction()

# Fails the target's build when a source or header under folder includes an engine backend.
# Linking the backends privately already hides the headers that need an include path;
# this also catches the ones that sit directly in /usr/include (<AL/al.h>, <epoxy/gl.h>).
function(velmora_forbid_backend_includes target folder)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}-include-check.txt)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}-include-check.stamp)
  string(REPLACE ";" "\n" content "${files}")
  file(GENERATE OUTPUT ${list_file} CONTENT "${content}\n")
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DLIST=${list_file} -DSTAMP=${stamp} -DROOT=${PROJECT_SOURCE_DIR}
            -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayerIncludes.cmake
    DEPENDS ${files} ${list_file} ${PROJECT_SOURCE_DIR}/cmake/CheckLayerIncludes.cmake
    COMMENT "Checking that ${target} includes no engine backend" VERBATIM)
  add_custom_target(${target}_include_check DEPENDS ${stamp})
  add_dependencies(${target} ${target}_include_check)
endfunction()

# Fails the target's build when a source or header under folder includes a header of one of
# the layers named (folders at the top of the tree).
function(forbid_layer_includes target folder layers)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}-layer-check.txt)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}-layer-check.stamp)
  string(REPLACE ";" "\n" content "${files}")
  file(GENERATE OUTPUT ${list_file} CONTENT "${content}\n")
  string(REPLACE ";" "," layer_list "${layers}")
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DLIST=${list_file} -DSTAMP=${stamp} -DROOT=${PROJECT_SOURCE_DIR}
            -DLAYERS=${layer_list} -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayerIncludes.cmake
    DEPENDS ${files} ${list_file} ${PROJECT_SOURCE_DIR}/cmake/CheckLayerIncludes.cmake
    COMMENT "Checking that ${target} includes no layer above it" VERBATIM)
  add_custom_target(${target}_layer_check DEPENDS ${stamp})
  add_dependencies(${target} ${target}_layer_check)
endfunction()
