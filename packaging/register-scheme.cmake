# Run at install time: makes the installed vandrel.desktop the handler of "vandrel" links,
# when the desktop's xdg-mime is there. Installing into a staging folder (DESTDIR) leaves
# the user's desktop alone.
if(NOT "$ENV{DESTDIR}" STREQUAL "")
  return()
endif()
find_program(XDG_MIME xdg-mime)
if(NOT XDG_MIME)
  message(STATUS "xdg-mime not found: vandrel links are not registered")
  return()
endif()
execute_process(COMMAND ${XDG_MIME} default vandrel.desktop x-scheme-handler/vandrel RESULT_VARIABLE result)
if(result EQUAL 0)
  message(STATUS "vandrel links open with vandrel.desktop")
else()
  message(STATUS "xdg-mime could not register vandrel links (${result})")
endif()
