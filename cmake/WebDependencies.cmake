# The browser build's libraries, under the same target names the desktop build finds.
# SDL 2, Bullet and Dear ImGui were built with emscripten by scripts/build-web.sh (their
# prefixes come in as VELMORA_WEB_SDL, VELMORA_WEB_BULLET, VELMORA_WEB_IMGUI); the
# header-only libraries are the Debian packages' headers; OpenAL and GL are emscripten's.
foreach(prefix VELMORA_WEB_SDL VELMORA_WEB_BULLET VELMORA_WEB_IMGUI)
  if(NOT ${prefix} OR NOT EXISTS ${${prefix}})
    message(FATAL_ERROR "${prefix} is not set to a built prefix: build with scripts/build-web.sh")
  endif()
endforeach()

# Only the header-only libraries' folders, never /usr/include itself (its C library is
# not emscripten's).
set(web_host_include ${PROJECT_BINARY_DIR}/host-include)
file(MAKE_DIRECTORY ${web_host_include})
foreach(dir glm nlohmann stb CLI spdlog fmt)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/install-deps.sh")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${web_host_include}/${dir} SYMBOLIC)
endforeach()

function(velmora_web_interface name)
  cmake_parse_arguments(W "" "" "INCLUDE;DEFINE;LINK;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  if(W_INCLUDE)
    set_property(TARGET ${name} PROPERTY INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${W_INCLUDE})
    set_property(TARGET ${name} PROPERTY INTERFACE_INCLUDE_DIRECTORIES ${W_INCLUDE})
  endif()
  if(W_DEFINE)
    set_property(TARGET ${name} PROPERTY INTERFACE_COMPILE_DEFINITIONS ${W_DEFINE})
  endif()
  if(W_LINK)
    set_property(TARGET ${name} PROPERTY INTERFACE_LINK_LIBRARIES ${W_LINK})
  endif()
  if(W_OPTIONS)
    set_property(TARGET ${name} PROPERTY INTERFACE_LINK_OPTIONS ${W_OPTIONS})
  endif()
endfunction()

velmora_web_interface(glm::glm INCLUDE ${web_host_include})
velmora_web_interface(nlohmann_json::nlohmann_json INCLUDE ${web_host_include})
velmora_web_interface(fmt::fmt INCLUDE ${web_host_include} DEFINE FMT_HEADER_ONLY)
velmora_web_interface(spdlog::spdlog INCLUDE ${web_host_include} DEFINE FMT_HEADER_ONLY
  LINK fmt::fmt)
velmora_web_interface(CLI11::CLI11 INCLUDE ${web_host_include})
velmora_web_interface(Threads::Threads)
velmora_web_interface(SDL2::SDL2 INCLUDE ${VELMORA_WEB_SDL}/include/SDL2
  LINK ${VELMORA_WEB_SDL}/lib/libSDL2.a)
velmora_web_interface(OpenAL::OpenAL OPTIONS -lopenal)
velmora_web_interface(PkgConfig::EPOXY)
velmora_web_interface(PkgConfig::IMGUI INCLUDE ${VELMORA_WEB_IMGUI}/include/imgui
  LINK ${VELMORA_WEB_IMGUI}/lib/libimgui.a)

# Debian's stb is a shared library; here its implementations are compiled in.
file(WRITE ${PROJECT_BINARY_DIR}/stb-impl.c
  "#define STB_IMAGE_IMPLEMENTATION\n#include <stb_image.h>\n"
  "#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image_write.h>\n"
  "#define STB_TRUETYPE_IMPLEMENTATION\n#include <stb_truetype.h>\n"
  "#define STB_PERLIN_IMPLEMENTATION\n#include <stb_perlin.h>\n")
add_library(velmora_stb STATIC ${PROJECT_BINARY_DIR}/stb-impl.c)
target_include_directories(velmora_stb SYSTEM PUBLIC ${web_host_include}/stb)
add_library(PkgConfig::STB ALIAS velmora_stb)

add_library(bullet_iface INTERFACE)
target_include_directories(bullet_iface SYSTEM INTERFACE ${VELMORA_WEB_BULLET}/include/bullet)
target_link_libraries(bullet_iface INTERFACE ${VELMORA_WEB_BULLET}/lib/libBulletDynamics.a
  ${VELMORA_WEB_BULLET}/lib/libBulletCollision.a ${VELMORA_WEB_BULLET}/lib/libLinearMath.a)

# No lazily opened libraries in a browser: the engine links SDL and OpenAL directly.
add_library(lazy_backend_headers INTERFACE)
target_link_libraries(lazy_backend_headers INTERFACE SDL2::SDL2 OpenAL::OpenAL)

set(ENGINE_BACKENDS
  bullet_iface lazy_backend_headers PkgConfig::EPOXY PkgConfig::STB PkgConfig::IMGUI)
set(VELMORA_BACKEND_LIBRARIES SDL2::SDL2 OpenAL::OpenAL)

# Exceptions are caught as on the desktop; clang 14's coroutines need wasm tail calls.
add_compile_options(-fexceptions -mtail-call -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -mtail-call)
