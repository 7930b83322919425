kerunda_add_test(params_tests
  SOURCES params_table_test.cpp params_rules_test.cpp params_entry_test.cpp params_properties_test.cpp
  LIBS Kerunda::params)
