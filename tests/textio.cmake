# The code page, the text lines, and reading and writing files for real.
kerunda_add_test(textio_tests
  SOURCES textio_files_test.cpp textio_tablelines_test.cpp
  LIBS Kerunda::textio Kerunda::params)
