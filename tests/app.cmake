# The window, driven through QTest under the offscreen platform.
find_package(Qt6 REQUIRED COMPONENTS Test)

if(TARGET kerunda_app)
  add_executable(app_screenshot app_screenshot.cpp)
  target_link_libraries(app_screenshot PRIVATE kerunda_app)
endif()
