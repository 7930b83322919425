# Installation, desktop data and the Debian package.

# What an installation must hold, relative to its prefix.
set(kerunda_installed
  ${CMAKE_INSTALL_BINDIR}/kerunda-calc
  ${CMAKE_INSTALL_MANDIR}/man1/kerunda-calc.1$<$<BOOL:${KERUNDA_GZIP}>:.gz>)
if(TARGET kerunda-calc-drawing)
  list(APPEND kerunda_installed ${CMAKE_INSTALL_LIBDIR}/kerunda/kerunda-calc-drawing.so)
endif()
if(TARGET kerunda-cad)
  list(APPEND kerunda_installed ${CMAKE_INSTALL_LIBDIR}/kerunda/kerunda-cad.so)
endif()
if(TARGET kerunda)
  list(APPEND kerunda_installed
    ${CMAKE_INSTALL_BINDIR}/kerunda
    ${CMAKE_INSTALL_DATADIR}/applications/cz.kerunda.Kerunda.desktop
    ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps/cz.kerunda.Kerunda.svg
    ${CMAKE_INSTALL_DATADIR}/metainfo/cz.kerunda.Kerunda.metainfo.xml)
endif()

if(TARGET kerunda-calc)
  add_test(NAME install_prefix
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/install_test.sh
            ${PROJECT_BINARY_DIR} ${PROJECT_VERSION} ${kerunda_installed})
  set_tests_properties(install_prefix PROPERTIES LABELS install TIMEOUT ${KERUNDA_TEST_TIMEOUT})
endif()

find_program(KERUNDA_DESKTOP_FILE_VALIDATE desktop-file-validate)
if(KERUNDA_DESKTOP_FILE_VALIDATE)
  add_test(NAME desktop_entry_valid
    COMMAND ${KERUNDA_DESKTOP_FILE_VALIDATE} ${PROJECT_SOURCE_DIR}/data/cz.kerunda.Kerunda.desktop)
  # The validator's warnings count as failures too.
  set_tests_properties(desktop_entry_valid PROPERTIES FAIL_REGULAR_EXPRESSION "warning|error"
                       TIMEOUT ${KERUNDA_TEST_TIMEOUT})
endif()

find_program(KERUNDA_APPSTREAMCLI appstreamcli)
if(KERUNDA_APPSTREAMCLI)
  add_test(NAME metainfo_valid
    COMMAND ${KERUNDA_APPSTREAMCLI} validate --no-net
            ${PROJECT_BINARY_DIR}/data/cz.kerunda.Kerunda.metainfo.xml)
  set_tests_properties(metainfo_valid PROPERTIES TIMEOUT ${KERUNDA_TEST_TIMEOUT})
endif()

find_program(KERUNDA_DPKG_DEB dpkg-deb)
find_program(KERUNDA_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(KERUNDA_DPKG_DEB AND KERUNDA_DPKG_SHLIBDEPS AND TARGET kerunda-calc)
  add_test(NAME debian_package
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/package_test.sh
            ${CMAKE_CPACK_COMMAND} ${PROJECT_BINARY_DIR} ${PROJECT_VERSION} ${kerunda_installed})
  set_tests_properties(debian_package PROPERTIES LABELS package TIMEOUT 600)
endif()
