# raylib for the game program, as the imported target vandrel::raylib.
# VANDREL_RAYLIB_PREFIX names a raylib that scripts/raylib.sh built (static, against its own
# static GLFW, with custom frame control); left empty, a system raylib that pkg-config finds
# is used. Either must be one of the versions the game is written for (scripts/raylib-versions). GLFW's headers are needed in both cases: the run loop waits for
# input events through glfwWaitEventsTimeout.
set(VANDREL_RAYLIB_PREFIX "" CACHE PATH
    "raylib built by scripts/raylib.sh; empty for a system raylib found by pkg-config")

set(VANDREL_RAYLIB_CUSTOM_FRAMES 0)
if(VANDREL_RAYLIB_PREFIX)
  set(stamp ${VANDREL_RAYLIB_PREFIX}/.complete)
  if(NOT EXISTS ${stamp})
    message(FATAL_ERROR "VANDREL_RAYLIB_PREFIX=${VANDREL_RAYLIB_PREFIX} is not a finished raylib build; run scripts/raylib.sh")
  endif()
  file(STRINGS ${stamp} glfw_line REGEX "^glfw-prefix ")
  string(REGEX REPLACE "^glfw-prefix " "" glfw_prefix "${glfw_line}")
  file(STRINGS ${stamp} frames_line REGEX "^custom-frame-control 1")
  if(frames_line)
    set(VANDREL_RAYLIB_CUSTOM_FRAMES 1)
  endif()
endif()

file(STRINGS ${PROJECT_SOURCE_DIR}/scripts/raylib-versions raylib_first REGEX "^RAYLIB_FIRST=")
file(STRINGS ${PROJECT_SOURCE_DIR}/scripts/raylib-versions raylib_below REGEX "^RAYLIB_BELOW=")
string(REGEX REPLACE "^RAYLIB_FIRST=" "" raylib_first "${raylib_first}")
string(REGEX REPLACE "^RAYLIB_BELOW=" "" raylib_below "${raylib_below}")

if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/RaylibWindows.cmake)
  return()
endif()

find_package(PkgConfig REQUIRED)
if(VANDREL_RAYLIB_PREFIX)
  set(ENV{PKG_CONFIG_PATH} "${VANDREL_RAYLIB_PREFIX}/lib/pkgconfig:${glfw_prefix}/lib/pkgconfig:$ENV{PKG_CONFIG_PATH}")
endif()
pkg_check_modules(RAYLIB REQUIRED raylib)
if(RAYLIB_VERSION VERSION_LESS raylib_first OR NOT RAYLIB_VERSION VERSION_LESS raylib_below)
  message(FATAL_ERROR "raylib ${RAYLIB_VERSION} was found, but the game is written for raylib ${raylib_first} "
                      "up to, not including, ${raylib_below}; run scripts/raylib.sh")
endif()
pkg_check_modules(GLFW REQUIRED glfw3>=3.3)

add_library(vandrel_raylib INTERFACE)
add_library(vandrel::raylib ALIAS vandrel_raylib)
target_include_directories(vandrel_raylib SYSTEM INTERFACE ${RAYLIB_INCLUDE_DIRS} ${GLFW_INCLUDE_DIRS})
if(VANDREL_RAYLIB_PREFIX)
  # raylib's own pkg-config file leaves out the X11 client library its desktop code calls.
  find_package(X11 REQUIRED)
  target_link_libraries(vandrel_raylib INTERFACE ${RAYLIB_STATIC_LDFLAGS} X11::X11)
else()
  target_link_libraries(vandrel_raylib INTERFACE ${RAYLIB_LDFLAGS} ${GLFW_LDFLAGS})
endif()
target_compile_definitions(vandrel_raylib INTERFACE
    VANDREL_RAYLIB_CUSTOM_FRAMES=${VANDREL_RAYLIB_CUSTOM_FRAMES})
message(STATUS "raylib ${RAYLIB_VERSION}, GLFW ${GLFW_VERSION}, custom frame control ${VANDREL_RAYLIB_CUSTOM_FRAMES}")
