# The variant study: the engine (its many variants on many threads are the
# point of the ThreadSanitizer build), the batch tool's study command and the
# window's study.
kerunda_add_test(study_tests
  SOURCES study_test.cpp study_checks_test.cpp
  LIBS Kerunda::study
  LABELS threads)

# How a study reads in the windows, and which of its rows they show.
kerunda_add_test(study_display_tests
  SOURCES study_display_test.cpp study_filter_test.cpp
  LIBS Kerunda::study)

if(TARGET kerunda-calc)
  kerunda_add_test(cli_study_tests
    SOURCES cli_study_test.cpp
    LIBS Kerunda::study Kerunda::batch)
  target_compile_definitions(cli_study_tests PRIVATE KERUNDA_CALC_PATH="$<TARGET_FILE:kerunda-calc>"
                             KERUNDA_JOB_SCRIPT="${PROJECT_SOURCE_DIR}/scripts/slurm-study.sh")
  add_dependencies(cli_study_tests kerunda-calc)
endif()

# kerunda-calc study --map: the SVG drawn back and held against the map.
if(TARGET kerunda-calc-drawing)
  kerunda_add_test(cli_studymap_tests
    SOURCES cli_studymap_test.cpp
    LIBS Kerunda::batch Kerunda::pictures)
  target_compile_definitions(cli_studymap_tests PRIVATE KERUNDA_CALC_PATH="$<TARGET_FILE:kerunda-calc>")
  add_dependencies(cli_studymap_tests kerunda-calc kerunda-calc-drawing)
endif()

if(TARGET kerunda_app)
  find_package(Qt6 REQUIRED COMPONENTS Test)
  # The study window beside the main window, under a Czech desktop.
  kerunda_add_test(app_study_tests
    SOURCES app_environment.cpp app_study_test.cpp
    LIBS kerunda_app Qt6::Test
    ENV "QT_QPA_PLATFORM=offscreen")
  target_compile_definitions(app_study_tests PRIVATE KERUNDA_TEST_LOCALE="cs_CZ.UTF-8")
endif()
