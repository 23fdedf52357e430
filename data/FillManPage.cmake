# Puts the render options the binary printed (`vellumo render --help-man`) into the configured manual page.
file(READ ${IN} page)
file(READ ${OPTIONS} options)
string(FIND "${page}" "@VELLUMO_RENDER_OPTIONS@\n" mark)
if(mark EQUAL -1)
  message(FATAL_ERROR "${IN} has no @VELLUMO_RENDER_OPTIONS@ line")
endif()
string(REPLACE "@VELLUMO_RENDER_OPTIONS@\n" "${options}" page "${page}")
file(WRITE ${OUT} "${page}")
