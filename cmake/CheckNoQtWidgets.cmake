# Run by the test core_NoQtWidgets (cmake -P): builds each probe of a logic library, one after
# the other, and passes only when every build stops on that library's guard.
#   BUILD_DIR  the build folder
#   LIBRARIES  the guarded libraries, separated by commas; the probe of <library> is the
#              target <library>_widgets_probe
string(REPLACE "," ";" LIBRARIES "${LIBRARIES}")
if(NOT LIBRARIES)
  message(FATAL_ERROR "no guarded library to probe")
endif()
foreach(library ${LIBRARIES})
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${library}_widgets_probe
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(result EQUAL 0)
    message(FATAL_ERROR "${library}: a file that includes Qt Widgets was built")
  endif()
  string(FIND "${output}" "${library} must not include Qt Widgets" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${library}: the build stopped, but not on the guard:\n${output}")
  endif()
  message(STATUS "${library}: stopped by its guard")
endforeach()
