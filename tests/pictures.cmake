# The pictures: their geometry from the default car, the files they make.
if(TARGET kerunda_pictures)
  kerunda_add_test(pictures_tests
    SOURCES pictures_test.cpp
    LIBS Kerunda::pictures Kerunda::core
    ENV "QT_QPA_PLATFORM=offscreen")

  # Not a test: renders the four pictures of the default car into PNGs.
  add_executable(pictures_screenshot pictures_screenshot.cpp)
  target_link_libraries(pictures_screenshot PRIVATE Kerunda::pictures Kerunda::core kerunda_warnings)
endif()
