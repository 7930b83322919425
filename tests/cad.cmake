# The springs in CAD, read back with Open CASCADE and dxflib.
if(TARGET kerunda_cad)
  kerunda_add_test(cad_tests
    SOURCES cad_test.cpp
    LIBS Kerunda::cad)
endif()

# The batch tool's --step and --dxf, run as a subprocess.
if(TARGET kerunda-cad AND TARGET kerunda-calc)
  kerunda_add_test(cli_cad_tests
    SOURCES cli_cad_test.cpp
    LIBS Kerunda::batch)
  target_compile_definitions(cli_cad_tests PRIVATE KERUNDA_CALC_PATH="$<TARGET_FILE:kerunda-calc>")
  add_dependencies(cli_cad_tests kerunda-calc kerunda-cad)
endif()

# The window's Soubor → Export do CAD…, under the offscreen platform.
if(TARGET kerunda-cad AND TARGET kerunda_app)
  find_package(Qt6 REQUIRED COMPONENTS Test)
  kerunda_add_test(app_cad_tests
    SOURCES app_environment.cpp app_cad_test.cpp
    LIBS kerunda_app Qt6::Test
    ENV "QT_QPA_PLATFORM=offscreen")
  target_compile_definitions(app_cad_tests PRIVATE KERUNDA_TEST_LOCALE="C.UTF-8")
  add_dependencies(app_cad_tests kerunda-cad)
endif()
