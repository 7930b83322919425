kerunda_add_test(report_tests
  SOURCES report_results_test.cpp report_protocol_test.cpp
  LIBS Kerunda::report)
target_compile_definitions(report_tests PRIVATE KERUNDA_GOLDEN_DIR="${CMAKE_CURRENT_SOURCE_DIR}/golden")
