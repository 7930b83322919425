# The pictures: their geometry from the default car, the files they make.
if(TARGET kerunda_report)
  kerunda_add_test(pictures_tests
    SOURCES pictures_test.cpp pictures_studymap_test.cpp
    LIBS Kerunda::pictures Kerunda::core
    ENV "QT_QPA_PLATFORM=offscreen")

  # The report, read back with poppler's tools.
  kerunda_add_test(report_tests
    SOURCES report_test.cpp
    LIBS Kerunda::report Kerunda::version
    ENV "QT_QPA_PLATFORM=offscreen;TZ=UTC;LC_ALL=C.UTF-8")
endif()

# kerunda-calc --pdf and --svg, run as a subprocess.
if(TARGET kerunda-calc-drawing)
  kerunda_add_test(cli_pictures_tests
    SOURCES cli_pictures_test.cpp
    LIBS Kerunda::batch Qt6::Core)
  target_compile_definitions(cli_pictures_tests PRIVATE KERUNDA_CALC_PATH="$<TARGET_FILE:kerunda-calc>")
  add_dependencies(cli_pictures_tests kerunda-calc kerunda-calc-drawing)
endif()

if(TARGET kerunda_app)
  find_package(Qt6 REQUIRED COMPONENTS Test PrintSupport)
  # The window's diagrams, report and printing, under the offscreen platform.
  kerunda_add_test(app_pictures_tests
    SOURCES app_environment.cpp app_pictures_test.cpp
    LIBS kerunda_app Qt6::Test Qt6::PrintSupport
    ENV "QT_QPA_PLATFORM=offscreen")
  target_compile_definitions(app_pictures_tests PRIVATE KERUNDA_TEST_LOCALE="C.UTF-8")
endif()
