# --dro as a user runs it, and Debian's adplay playing the capture back.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
find_program(ADPLAY adplay REQUIRED)

execute_process(COMMAND ${BBSINTRO} --headless --keys 2s:space,4s:space --dro ${OUT}/show.dro
                RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the capture gave exit code ${rc}: ${err}")
endif()
file(READ ${OUT}/show.dro header LIMIT 20 HEX)
string(SUBSTRING "${header}" 32 8 length_ms)  # little-endian milliseconds
string(REGEX REPLACE "(..)(..)(..)(..)" "0x\\4\\3\\2\\1" ms_hex "${length_ms}")
math(EXPR ms "${ms_hex}")
if(NOT header MATCHES "^444252415[0-9a-f]4f504c02000000" OR ms LESS 4000)
  message(FATAL_ERROR "not a version 2.0 capture of the whole run: ${header} (${ms} ms)")
endif()

# The same writes, with the card sounding for a WAV beside it.
execute_process(COMMAND ${BBSINTRO} --headless --keys 2s:space,4s:space --dro ${OUT}/with_wav.dro
                        --wav ${OUT}/show.wav
                RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/show.dro ${OUT}/with_wav.dro
                RESULT_VARIABLE differ)
if(NOT rc EQUAL 0 OR differ)
  message(FATAL_ERROR "--dro alone and --dro with --wav capture different writes (${rc}): ${err}")
endif()

# adplay renders it (16-bit stereo at 44.1 kHz) for as long as it lasts.
execute_process(COMMAND ${ADPLAY} -O disk -d ${OUT}/played.wav -o ${OUT}/show.dro
                RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
file(SIZE ${OUT}/played.wav bytes)
math(EXPR played_ms "(${bytes} - 44) * 1000 / (44100 * 4)")
math(EXPR off "${played_ms} - ${ms}")
if(NOT rc EQUAL 0 OR off GREATER 100 OR off LESS -100)
  message(FATAL_ERROR "adplay played ${played_ms} ms of a ${ms} ms capture (exit code ${rc}): ${err}")
endif()
