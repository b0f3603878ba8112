# `cpack --config build/CPackConfig.cmake` (or `cmake --build build --target package`)
# makes a Debian package of the installed layout.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "velmora")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Velmora")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "one-finger rooftop racer")
# The package's long description: lines under 80 columns.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "A 3D arcade racer played with one finger. Your racer and a field of bots\n"
  "run down a course of rooftop platforms, jumping gaps and obstacles on their\n"
  "own and bouncing off trampolines: hold to run, slide to steer and pick your\n"
  "line. The race ends with a flight from a finish trampoline that drops your\n"
  "racer's basketball through a hoop with a win multiplier. Live standings, a\n"
  "leaderboard that pays coins, a skin shop and level progression come with it.")

# Whoever builds the package signs it: -DVELMORA_PACKAGE_MAINTAINER="Name <mail>", or
# Debian's usual DEBFULLNAME and DEBEMAIL.
if(DEFINED ENV{DEBEMAIL} AND DEFINED ENV{DEBFULLNAME})
  set(maintainer_default "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
else()
  set(maintainer_default "Velmora developers <developers@velmora.example>")
endif()
set(VELMORA_PACKAGE_MAINTAINER "${maintainer_default}" CACHE STRING
    "Maintainer named in the Debian package and its changelog")
set(CPACK_PACKAGE_CONTACT "${VELMORA_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VELMORA_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
# Library packages from the binary's own links; the font is read from its file, and SDL 2
# and OpenAL are opened at run time, so no link names them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libsdl2-2.0-0, libopenal1")

# What only the package holds: the binary where a game's section puts it (/usr/games; it
# still finds /usr/share/velmora), the copyright file and the compressed changelog.
configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/changelog.in
               ${PROJECT_BINARY_DIR}/packaging/changelog @ONLY)
set(VELMORA_DEB_COPYRIGHT ${PROJECT_SOURCE_DIR}/packaging/debian/copyright)
set(VELMORA_DEB_CHANGELOG ${PROJECT_BINARY_DIR}/packaging/changelog)
configure_file(${PROJECT_SOURCE_DIR}/cmake/DebStaging.cmake.in
               ${PROJECT_BINARY_DIR}/packaging/DebStaging.cmake @ONLY)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_BINARY_DIR}/packaging/DebStaging.cmake)
include(CPack)
