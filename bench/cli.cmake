# Whole kerunda-calc runs, process start to exit, as a script calling it in a
# loop sees them: build/bench/bench_cli_run [RUNS]. Not run by ctest.
if(TARGET kerunda-calc)
  add_executable(bench_cli_run cli_run.cpp)
  target_link_libraries(bench_cli_run PRIVATE Kerunda::params Kerunda::textio)
  target_compile_definitions(bench_cli_run PRIVATE KERUNDA_CALC_PATH="$<TARGET_FILE:kerunda-calc>")
  add_dependencies(bench_cli_run kerunda-calc)
endif()

# The peak memory of one run over a file of 60 MB of blank lines, plain and
# with --json, against its lines held once: build/bench/bench_cli_memory.
# Not run by ctest.
if(TARGET kerunda-calc)
  add_executable(bench_cli_memory cli_memory.cpp)
  target_link_libraries(bench_cli_memory PRIVATE Kerunda::params Kerunda::textio kerunda_warnings)
  target_compile_definitions(bench_cli_memory PRIVATE KERUNDA_CALC_PATH="$<TARGET_FILE:kerunda-calc>")
  add_dependencies(bench_cli_memory kerunda-calc)
endif()
