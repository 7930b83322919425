# The batch calculator, run as a subprocess the way scripts run it.
if(TARGET kerunda-calc)
  kerunda_add_test(cli_tests
    SOURCES cli_test.cpp
    LIBS Kerunda::batch
    ENV "LC_ALL=C;TZ=UTC")
  target_compile_definitions(cli_tests PRIVATE
    KERUNDA_CALC_PATH="$<TARGET_FILE:kerunda-calc>"
    KERUNDA_PROJECT_VERSION="${PROJECT_VERSION}"
    KERUNDA_GOLDEN_DIR="${CMAKE_CURRENT_SOURCE_DIR}/golden")
  add_dependencies(cli_tests kerunda-calc)
  # Parameter files that are no files and clocks that name no date.
  kerunda_add_test(cli_files_tests
    SOURCES cli_files_test.cpp
    LIBS Kerunda::batch)
  target_compile_definitions(cli_files_tests PRIVATE KERUNDA_CALC_PATH="$<TARGET_FILE:kerunda-calc>")
  add_dependencies(cli_files_tests kerunda-calc)
  if(TARGET kerunda-calc-drawing)
    # The report and the pictures among the hostile targets.
    target_compile_definitions(cli_files_tests PRIVATE KERUNDA_WITH_DRAWING)
  endif()
  if(TARGET kerunda)
    # The window refuses a bad SOURCE_DATE_EPOCH as the batch tool does.
    target_compile_definitions(cli_files_tests PRIVATE KERUNDA_APP_PATH="$<TARGET_FILE:kerunda>")
    add_dependencies(cli_files_tests kerunda)
  endif()
endif()
