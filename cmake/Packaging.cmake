# Desktop integration and the Debian package. Included at the end of the
# top-level CMakeLists.txt, once every program target is known.

set(KERUNDA_APP_ID cz.kerunda.Kerunda)
# The day PROJECT_VERSION was released; the metainfo lists it with the
# version. Set it anew with every version.
set(KERUNDA_RELEASE_DATE 2026-12-22)

set(kerunda_data ${PROJECT_SOURCE_DIR}/data)
configure_file(${kerunda_data}/${KERUNDA_APP_ID}.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/data/${KERUNDA_APP_ID}.metainfo.xml @ONLY)

# The menu entry, the icon and the metainfo describe the window program: a
# build without it installs the batch calculator alone, with no menu entry
# that would start nothing.
if(TARGET kerunda)
  install(FILES ${kerunda_data}/${KERUNDA_APP_ID}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${kerunda_data}/${KERUNDA_APP_ID}.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  install(FILES ${PROJECT_BINARY_DIR}/data/${KERUNDA_APP_ID}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()

# The Debian package: cpack -G DEB in the build folder.
set(KERUNDA_PACKAGE_MAINTAINER "Kerunda maintainers <maintainers@kerunda.invalid>"
    CACHE STRING "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kerunda)
set(CPACK_PACKAGE_VENDOR "Kerunda")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${KERUNDA_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# Debian wraps nothing itself: the lines stay below 80 columns.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Kerunda designs the primary and the secondary stage of the vertical"
  "suspension of a railway passenger car, each made of duplex springs: an"
  "outer helical spring with an inner one nested inside it. From the seats,"
  "masses, speed, spring counts, installed lengths and outer diameters it"
  "sizes wire diameter, coil count and lengths of all four springs, balances"
  "the stiffness of the two stages and reports stiffnesses, natural"
  "frequencies and the buffer displacement."
  "."
  "The window program kerunda has a Czech user interface; kerunda-calc runs"
  "the same calculation from scripts.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KERUNDA_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The runtime libraries (C++ runtime, Qt) are found by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(kerunda_recommends)
if(TARGET kerunda)
  # The window's parameter table is set in DejaVu Sans Condensed, and its
  # Arial captions in the metric-compatible Liberation Sans, so the layout
  # holds.
  list(APPEND kerunda_recommends fonts-dejavu-extra fonts-liberation2)
endif()
if(TARGET kerunda-calc-drawing)
  # The report and the pictures are set in DejaVu Sans.
  list(APPEND kerunda_recommends fonts-dejavu-core)
endif()
if(kerunda_recommends)
  string(JOIN ", " CPACK_DEBIAN_PACKAGE_RECOMMENDS ${kerunda_recommends})
endif()

include(CPack)
