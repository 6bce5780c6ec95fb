# SPDX-License-Identifier: GPL-3.0-or-later
#
# The Debian package, made by CPack's DEB generator from what `cmake
# --install` installs (scripts/package.sh runs it: a Release build, then
# `cpack -G DEB`). The package installs under /usr whatever the build's own
# CMAKE_INSTALL_PREFIX; dpkg-shlibdeps finds the Qt and C++ libraries it
# depends on.

# The model's arithmetic needs long double to be the x87 80-bit format,
# which Debian has on amd64 and i386 only.
if(CMAKE_SIZEOF_VOID_P EQUAL 8 AND CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
  set(TARVINEL_DEB_ARCHITECTURE amd64)
elseif(CMAKE_SIZEOF_VOID_P EQUAL 4 AND CMAKE_SYSTEM_PROCESSOR MATCHES "^(i[3-6]86|x86_64|AMD64|amd64)$")
  set(TARVINEL_DEB_ARCHITECTURE i386)
else()
  message(FATAL_ERROR
    "Tarvinel computes with the x87 80-bit long double, which Debian has on amd64 and i386 only; "
    "this is ${CMAKE_SYSTEM_PROCESSOR} with ${CMAKE_SIZEOF_VOID_P}-byte pointers.")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarvinel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Tarvinel developers")
set(CPACK_PACKAGE_HOMEPAGE_URL https://github.com/tarvinel/tarvinel)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_STRIP_COMMAND ${CMAKE_STRIP})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/PackageStrip.cmake)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
# Directories and files as Debian expects them, whatever the umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "simulator of the phases of a surface irrigation")
# The synopsis is the summary above; this is the extended description.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Tarvinel is a classroom simulator of surface irrigation along one field
run, a furrow or a border strip. The student types the soil's
infiltration parameters, the advance of the water front, the length of
the run, the net irrigation requirement and a speed, and watches the
water advance down the run, the inflow being cut off, the head of the
run draining and the recession running down the field, with the
cut-off, depletion and recession times beside the picture.
.
Tarvinel does no design or sizing: it simulates the phases of the
irrigation it is given. The package also holds tarvinel-batch, which
runs lesson scripts through the same simulation without a display and
prints every number behind the animation as JSON lines.")

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TARVINEL_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${TARVINEL_DEB_ARCHITECTURE})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded by Qt at run time, so dpkg-shlibdeps cannot see them: the platform
# plugins that open the window, and Qt's own Brazilian Portuguese texts
# (the buttons of the file dialogs and message boxes). Tahoma, the window's
# font, comes with fonts-wine: the layout is measured in it, and a wider
# sans-serif font would clip the evaluation panel's labels.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n, fonts-wine")
# Built with, not run with: Boost.Math (libboost-math-dev) and Eigen
# (libeigen3-dev), which scripts/install-deps.sh installs, are header-only,
# so the package depends on nothing of either; oneTBB (libtbb-dev, the
# operations map) and GSL (libgsl-dev, the fit by simulation) are shared
# libraries, whose run-time packages dpkg-shlibdeps adds. CPack's DEB
# generator writes no source package, so the build's needs are listed here
# and in install-deps.sh.
set(TARVINEL_DEB_BUILD_DEPENDS
    "cmake, ninja-build, g++, qt6-base-dev, qt6-svg-dev, libboost-math-dev, libeigen3-dev, libtbb-dev, libgsl-dev")

include(CPack)
