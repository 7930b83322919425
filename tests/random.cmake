# Random cars through the batch calculator's code path. ctest runs a short
# series; scripts/test.sh runs the long one.
if(TARGET kerunda_batch)
  add_executable(random_designs random_designs.cpp)
  target_link_libraries(random_designs PRIVATE kerunda_batch Kerunda::report Kerunda::params Kerunda::calc)
  add_test(NAME random_designs_short COMMAND random_designs 300 7)
endif()
