# Optional instrumented builds. Both apply to every target of the tree, so the libraries,
# the tests and the app they run share one kind of code.
#   VELMORA_SANITIZE   AddressSanitizer + UndefinedBehaviorSanitizer; any finding stops the
#                      program (no recovery), so a test with a finding fails.
#   VELMORA_BUILD_FUZZ also the libFuzzer targets under fuzz/ (clang only); the rest of the
#                      tree gets the fuzzer's coverage instrumentation.
option(VELMORA_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(VELMORA_BUILD_FUZZ "Build the libFuzzer targets (clang; implies VELMORA_SANITIZE)" OFF)
option(VELMORA_WERROR "Treat compiler warnings as errors" OFF)

if(VELMORA_WERROR)
  list(APPEND VELMORA_WARNINGS -Werror)
endif()

if(VELMORA_BUILD_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "VELMORA_BUILD_FUZZ needs clang (libFuzzer); configure with CXX=clang++-14")
  endif()
  set(VELMORA_SANITIZE ON)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

if(VELMORA_SANITIZE)
  set(VELMORA_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all)
  add_compile_options(${VELMORA_SANITIZER_FLAGS} -fno-omit-frame-pointer)
  add_link_options(${VELMORA_SANITIZER_FLAGS})
endif()

if(VELMORA_SANITIZE)
  # The leak suppressions, built into every program (see the .cpp.in).
  set(_velmora_lsan_supp ${PROJECT_SOURCE_DIR}/tests/sanitizers/lsan.supp)
  file(READ ${_velmora_lsan_supp} VELMORA_LSAN_SUPPRESSIONS)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_velmora_lsan_supp})
  configure_file(${PROJECT_SOURCE_DIR}/tests/sanitizers/LsanSuppressions.cpp.in
                 ${PROJECT_BINARY_DIR}/sanitizers/LsanSuppressions.cpp @ONLY)
endif()

# Every program of the sanitizer build: see tests/sanitizers/KeepLibrariesLoaded.cpp and
# LsanSuppressions.cpp.in.
function(velmora_sanitizer_support target)
  if(VELMORA_SANITIZE)
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/sanitizers/KeepLibrariesLoaded.cpp
                                     ${PROJECT_BINARY_DIR}/sanitizers/LsanSuppressions.cpp)
    target_link_options(${target} PRIVATE -Wl,--export-dynamic-symbol=dlclose)
  endif()
endfunction()
