# The fast pair sizing compared with the plain one, design by design. Its
# shards are separate cases, so ctest runs them side by side.
kerunda_add_test(calc_fast_tests
  SOURCES calc_fast_test.cpp
  LIBS Kerunda::calc)
