# The window as a user meets it: without a display, and ended by a signal.
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
                        --unset=SDL_VIDEODRIVER ${BBSINTRO}
                RESULT_VARIABLE rc ERROR_VARIABLE err)
string(REGEX MATCHALL "\n" lines "${err}")
list(LENGTH lines n)
if(NOT rc EQUAL 1 OR NOT n EQUAL 1 OR NOT err MATCHES "--headless")
  message(FATAL_ERROR "without a display: exit code ${rc}, ${n} lines: ${err}")
endif()

# A window no one sees, ended as a terminal's Ctrl+C or a system shutdown would.
foreach(signal INT TERM)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
                          timeout --preserve-status -s ${signal} 1.5 ${BBSINTRO}
                  RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_VARIABLE out)
  if(NOT rc EQUAL 255)
    message(FATAL_ERROR "SIG${signal} gave exit code ${rc}: ${err}")
  endif()
  if(NOT out STREQUAL "")
    message(FATAL_ERROR "a machine switched off left this on the terminal: ${out}")
  endif()
endforeach()
