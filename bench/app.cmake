# The window program: command timings, start-up and peak memory.
if(TARGET kerunda_app)
  find_package(Qt6 REQUIRED COMPONENTS Test)

  add_executable(bench_app bench_app.cpp)
  target_link_libraries(bench_app PRIVATE kerunda_app Qt6::Test benchmark::benchmark)

  # A timed tool, run on its own: the study window with a million variants.
  add_executable(bench_app_study_window app_study_window.cpp)
  target_link_libraries(bench_app_study_window PRIVATE kerunda_app)
  # A timed tool, run on its own: Cancel and the memory of a streamed study.
  add_executable(bench_app_study_streamed app_study_streamed.cpp)
  target_link_libraries(bench_app_study_streamed PRIVATE kerunda_app)

  add_executable(app_startup_probe app_startup_probe.cpp)
  target_link_libraries(app_startup_probe PRIVATE kerunda_app)

  add_executable(app_startup_bench app_startup_bench.cpp)
  add_dependencies(app_startup_bench app_startup_probe)
  target_compile_definitions(app_startup_bench PRIVATE
    KERUNDA_STARTUP_PROBE="$<TARGET_FILE:app_startup_probe>")
endif()
