# The spring checks, on the default car and on designs built by hand.
kerunda_add_test(checks_tests
  SOURCES checks_test.cpp
  LIBS Kerunda::checks Kerunda::core)
