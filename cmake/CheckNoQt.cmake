# Fails when a file of a game library includes a Qt header: the game must run without a window. The layers'
# targets do not link Qt either; this catches a header that is found without linking anything.
file(GLOB_RECURSE game_files ${ROOT}/board/* ${ROOT}/records/* ${ROOT}/play/* ${ROOT}/solver/* ${ROOT}/generator/*
           ${ROOT}/editor/*)
set(offenders "")
foreach(f ${game_files})
  file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](Q[A-Za-z]|qt)")
  if(lines)
    list(APPEND offenders ${f})
  endif()
endforeach()
if(offenders)
  message(FATAL_ERROR "Qt headers included by the game library: ${offenders}")
endif()
