# The window, driven through QTest under the offscreen platform. Each test
# program starts under fixed regional settings (LC_ALL, set before the
# application object exists, as a desktop session would have it).
if(TARGET kerunda_app)
  find_package(Qt6 REQUIRED COMPONENTS Test)

  kerunda_add_test(app_tests
    SOURCES app_environment.cpp app_window_test.cpp app_calculate_test.cpp app_files_test.cpp
            app_dialogs_test.cpp app_mainwindow_test.cpp app_checks_window_test.cpp
            app_editor_test.cpp app_design_test.cpp
    LIBS kerunda_app Kerunda::batch Qt6::Test
    ENV "QT_QPA_PLATFORM=offscreen")
  target_compile_definitions(app_tests PRIVATE KERUNDA_TEST_LOCALE="C.UTF-8"
    KERUNDA_GOLDEN_DIR="${CMAKE_CURRENT_SOURCE_DIR}/golden")

  # A run under a Czech desktop, in a process of its own: the regional
  # settings are read once per run.
  kerunda_add_test(app_locale_tests
    SOURCES app_environment.cpp app_locale_test.cpp app_checks_locale_test.cpp
    LIBS kerunda_app Qt6::Test
    ENV "QT_QPA_PLATFORM=offscreen")
  target_compile_definitions(app_locale_tests PRIVATE KERUNDA_TEST_LOCALE="cs_CZ.UTF-8")
endif()
