# The variant study: the engine (its many variants on many threads are the
# point of the ThreadSanitizer build), the batch tool's study command and the
# window's study.
kerunda_add_test(study_tests
  SOURCES study_test.cpp
  LIBS Kerunda::study
  LABELS threads)

if(TARGET kerunda-calc)
  kerunda_add_test(cli_study_tests
    SOURCES cli_study_test.cpp
    LIBS Kerunda::study Kerunda::textio)
  target_compile_definitions(cli_study_tests PRIVATE KERUNDA_CALC_PATH="$<TARGET_FILE:kerunda-calc>")
  add_dependencies(cli_study_tests kerunda-calc)
endif()
