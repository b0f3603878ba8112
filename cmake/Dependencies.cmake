if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/WebDependencies.cmake)
  return()
endif()

find_package(Bullet REQUIRED) # CMake's FindBullet module; Debian's BulletConfig.cmake is broken
find_package(SDL2 REQUIRED)
find_package(OpenAL REQUIRED)
find_package(glm CONFIG REQUIRED)
find_package(nlohmann_json 3.11 CONFIG REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
find_package(spdlog CONFIG REQUIRED)
find_package(fmt CONFIG REQUIRED)
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)

add_library(bullet_iface INTERFACE)
target_include_directories(bullet_iface SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(bullet_iface INTERFACE ${BULLET_LIBRARIES})

# SDL 2 and OpenAL, with the dozens of libraries they pull in (X11, Wayland, PulseAudio
# and its codecs), are opened only when a window or a sound device is wanted
# (engine/platform/LazyLibrary.h): the engine takes their headers, not their libraries,
# so a headless run never loads them.
add_library(lazy_backend_headers INTERFACE)
target_include_directories(lazy_backend_headers SYSTEM INTERFACE
  $<TARGET_PROPERTY:SDL2::SDL2,INTERFACE_INCLUDE_DIRECTORIES> ${OPENAL_INCLUDE_DIR})

# The engine's backends (windowing, GL, physics, audio, debug GUI, image and font codecs):
# linked privately by the engine, so the framework and the game reach them only through
# engine calls. The engine's own tests and benchmarks may use them directly, linking
# VELMORA_BACKEND_LIBRARIES as well for the calls the engine does not make.
set(ENGINE_BACKENDS
  bullet_iface lazy_backend_headers PkgConfig::EPOXY PkgConfig::STB PkgConfig::IMGUI
  ${CMAKE_DL_LIBS})
set(VELMORA_BACKEND_LIBRARIES SDL2::SDL2 OpenAL::OpenAL)

if(VELMORA_BUILD_TESTS)
  find_package(GTest CONFIG REQUIRED)
endif()
if(VELMORA_BUILD_BENCH)
  find_package(benchmark CONFIG REQUIRED)
endif()
