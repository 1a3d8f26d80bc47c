# The site's preview picture for link previews: a frame of the picture scene
# as the native program draws it (`bbsintro --headless --png`), at 1200 x 900.
# cmake -DPROGRAM=... -DWORK=<a folder of its own> -DOUTPUT=.../preview.png -P preview.cmake
set(FRAME 000150.png)
file(REMOVE_RECURSE ${WORK})
# No keys: the picture scene waits for one, and the run gives up (code 3)
# soon after the frame.
execute_process(
  COMMAND ${PROGRAM} --headless --max-seconds 2.2 --shots 1200x900 --png ${WORK}
  RESULT_VARIABLE code ERROR_VARIABLE messages)
if(NOT code EQUAL 3 OR NOT EXISTS ${WORK}/${FRAME})
  message(FATAL_ERROR "bbsintro gave no preview frame (exit ${code}): ${messages}")
endif()
file(COPY_FILE ${WORK}/${FRAME} ${OUTPUT})
file(REMOVE_RECURSE ${WORK})
