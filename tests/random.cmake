# Random cars through the command core. ctest runs a short series;
# scripts/test.sh runs the long one on all cores.
add_executable(random_designs random_designs.cpp)
target_link_libraries(random_designs PRIVATE Kerunda::core kerunda_warnings)
add_test(NAME random_designs_short COMMAND random_designs 300 7)
set_tests_properties(random_designs_short PROPERTIES TIMEOUT ${KERUNDA_TEST_TIMEOUT})
