add_executable(bench_params bench_params.cpp)
target_link_libraries(bench_params PRIVATE Kerunda::protocol Kerunda::params Kerunda::calc
                      benchmark::benchmark benchmark::benchmark_main)
