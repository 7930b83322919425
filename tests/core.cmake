# The command core, driven as the window and the batch tool drive it.
kerunda_add_test(core_tests
  SOURCES core_commands_test.cpp core_files_test.cpp
  LIBS Kerunda::core)
target_compile_definitions(core_tests PRIVATE KERUNDA_GOLDEN_DIR="${CMAKE_CURRENT_SOURCE_DIR}/golden")
