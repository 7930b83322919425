add_executable(bench_params ${CMAKE_CURRENT_LIST_DIR}/bench_params.cpp)
target_link_libraries(bench_params PRIVATE Kerunda::report Kerunda::params Kerunda::calc
                      benchmark::benchmark benchmark::benchmark_main)
