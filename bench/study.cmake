# The variant study: 10,201 Wahl variants on all cores, Cancel, and the memory
# of a million variants: build/bench/bench_study [--jobs N]. Not run by ctest.
add_executable(bench_study study_run.cpp)
target_link_libraries(bench_study PRIVATE Kerunda::study)
# The study over both outer diameters: 40,000 Wahl variants, on all cores and
# on one: build/bench/bench_study_diameters [--jobs N] [--repeat R].
add_executable(bench_study_diameters study_diameters.cpp)
target_link_libraries(bench_study_diameters PRIVATE Kerunda::study)

# The peak memory of kerunda-calc study over a file of 60 MB of blank lines,
# on 1 and on 15 threads: build/bench/bench_study_memory. Not run by ctest.
if(TARGET kerunda-calc)
  add_executable(bench_study_memory study_memory.cpp)
  target_link_libraries(bench_study_memory PRIVATE Kerunda::params Kerunda::textio kerunda_warnings)
  target_compile_definitions(bench_study_memory PRIVATE KERUNDA_CALC_PATH="$<TARGET_FILE:kerunda-calc>")
  add_dependencies(bench_study_memory kerunda-calc)
endif()

# The search for the lightest conforming design over 107,597,919 variants,
# ranked as it streams: build/bench/bench_study_search [--jobs N].
add_executable(bench_study_search study_search.cpp)
target_link_libraries(bench_study_search PRIVATE Kerunda::study)

# The checks of 20,000 neighbouring variants of that grid, alone and through
# one reuse of the nests checked: build/bench/bench_checks.
add_executable(bench_checks bench_checks.cpp)
target_link_libraries(bench_checks PRIVATE Kerunda::study Kerunda::core benchmark::benchmark)
