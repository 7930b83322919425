# The spring checks, on the default car and on designs built by hand.
kerunda_add_test(checks_tests
  SOURCES checks_test.cpp checks_lateral_test.cpp checks_ordersheet_test.cpp checks_reuse_test.cpp
  LIBS Kerunda::checks Kerunda::core)

# The checks through the batch calculator, run as a subprocess.
if(TARGET kerunda-calc)
  kerunda_add_test(cli_checks_tests
    SOURCES cli_checks_test.cpp
    LIBS Kerunda::batch Kerunda::checks
    ENV "LC_ALL=C;TZ=UTC")
  target_compile_definitions(cli_checks_tests PRIVATE KERUNDA_CALC_PATH="$<TARGET_FILE:kerunda-calc>")
  add_dependencies(cli_checks_tests kerunda-calc)
endif()
