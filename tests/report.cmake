kerunda_add_test(report_tests
  SOURCES report_results_test.cpp report_protocol_test.cpp
  LIBS Kerunda::report)
