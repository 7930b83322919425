kerunda_add_test(protocol_tests
  SOURCES protocol_results_test.cpp protocol_protocol_test.cpp
  LIBS Kerunda::protocol Kerunda::core)
target_compile_definitions(protocol_tests PRIVATE KERUNDA_GOLDEN_DIR="${CMAKE_CURRENT_SOURCE_DIR}/golden")
