# raylib for the Windows game, as the imported target vandrel::raylib: the static raylib and
# GLFW (Win32 backend) that `scripts/raylib.sh windows` cross-built into the cache, whose
# stamp Raylib.cmake has read. Linked with the system libraries raylib's desktop code calls.
if(NOT VANDREL_RAYLIB_PREFIX OR NOT VANDREL_RAYLIB_CUSTOM_FRAMES)
  message(FATAL_ERROR "The Windows build needs VANDREL_RAYLIB_PREFIX from `scripts/raylib.sh windows`")
endif()
file(STRINGS ${stamp} raylib_line REGEX "^raylib ")
string(REGEX REPLACE "^raylib ([0-9.]+).*" "\\1" raylib_version "${raylib_line}")
if(raylib_version VERSION_LESS raylib_first OR NOT raylib_version VERSION_LESS raylib_below)
  message(FATAL_ERROR "raylib ${raylib_version} was built, but the game is written for raylib ${raylib_first} "
                      "up to, not including, ${raylib_below}")
endif()

add_library(vandrel_raylib INTERFACE)
add_library(vandrel::raylib ALIAS vandrel_raylib)
target_include_directories(vandrel_raylib SYSTEM INTERFACE ${VANDREL_RAYLIB_PREFIX}/include ${glfw_prefix}/include)
target_link_libraries(vandrel_raylib INTERFACE ${VANDREL_RAYLIB_PREFIX}/lib/libraylib.a ${glfw_prefix}/lib/libglfw3.a
                      opengl32 gdi32 winmm)
target_compile_definitions(vandrel_raylib INTERFACE VANDREL_RAYLIB_CUSTOM_FRAMES=1)
message(STATUS "raylib ${raylib_version} for Windows, GLFW in ${glfw_prefix}, custom frame control 1")
