# A program answers --help and --version on standard output with exit status 0, without a display.
# Run as: cmake -DPROGRAM=path -DNAME=name -DVERSION=x.y -P CheckCommandLine.cmake
foreach(option --help --version)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM
                          ${PROGRAM} ${option}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 30)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${NAME} ${option}: exit status ${status}\n${out}${err}")
  endif()
  if(option STREQUAL "--version" AND NOT out STREQUAL "${NAME} ${VERSION}\n")
    message(FATAL_ERROR "${NAME} --version printed '${out}', not '${NAME} ${VERSION}'")
  endif()
  if(option STREQUAL "--help" AND NOT out MATCHES "[Uu]sage:")
    message(FATAL_ERROR "${NAME} --help printed no usage on standard output:\n${out}${err}")
  endif()
endforeach()
# The programs without a window refuse an unknown option in one line on standard error that points to
# --help, with exit status 2, and take -v for --version.
if(NOT NAME STREQUAL "zelvorin")
  execute_process(COMMAND ${PROGRAM} --no-such-option RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err
                  TIMEOUT 30)
  string(REGEX MATCHALL "\n" lines "${err}")
  list(LENGTH lines count)
  if(NOT status EQUAL 2 OR NOT count EQUAL 1 OR NOT err MATCHES "--help")
    message(FATAL_ERROR "${NAME} --no-such-option: exit status ${status}, not one line pointing to --help:\n${err}")
  endif()
  execute_process(COMMAND ${PROGRAM} -v RESULT_VARIABLE status OUTPUT_VARIABLE out TIMEOUT 30)
  if(NOT status EQUAL 0 OR NOT out STREQUAL "${NAME} ${VERSION}\n")
    message(FATAL_ERROR "${NAME} -v printed '${out}' with exit status ${status}")
  endif()
endif()
