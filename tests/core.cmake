# The command core, driven as the window and the batch tool drive it.
kerunda_add_test(core_tests
  SOURCES core_commands_test.cpp core_files_test.cpp core_output_test.cpp core_rules_test.cpp
  LIBS Kerunda::core
  ENV "LC_ALL=C;TZ=UTC")
target_compile_definitions(core_tests PRIVATE KERUNDA_GOLDEN_DIR="${CMAKE_CURRENT_SOURCE_DIR}/golden")

# Many designs at once on many threads, each against its result on one
# thread; the point of it is the ThreadSanitizer build.
kerunda_add_test(calc_threads_tests
  SOURCES calc_threads_test.cpp
  LIBS Kerunda::core
  LABELS threads)
