# --video as a user runs it: a real encode read back with ffprobe, and the
# ways it can fail, each leaving no file behind.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
find_program(FFPROBE ffprobe REQUIRED)

function(expect_no_video path)
  file(GLOB partial ${path}.part*)
  if(EXISTS ${path} OR partial)
    message(FATAL_ERROR "${path} or its partial file was left behind")
  endif()
endfunction()

# A short run: the picture scene, the logo scene, then Ctrl+Break.
execute_process(COMMAND ${BBSINTRO} --headless --keys 1s:space,2.5s:ctrl-break
                        --video ${OUT}/show.mp4
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 255)
  message(FATAL_ERROR "the encode gave exit code ${rc}: ${err}")
endif()
execute_process(COMMAND ${FFPROBE} -v error -show_entries
                        stream=codec_name,width,height,r_frame_rate,sample_rate,duration
                        -of csv=p=0 ${OUT}/show.mp4
                OUTPUT_VARIABLE probe RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "ffprobe cannot read the video")
endif()
string(REGEX MATCH "h264,1440,1080,125875/1796,([0-9.]+)" video "${probe}")
set(video_seconds ${CMAKE_MATCH_1})
string(REGEX MATCH "aac,48000,0/0,([0-9.]+)" sound "${probe}")
set(sound_seconds ${CMAKE_MATCH_1})
if(NOT video OR NOT sound)
  message(FATAL_ERROR "not H.264 1440x1080 at 70.086 Hz and AAC at 48 kHz: ${probe}")
endif()
# The run lasts a little over 2.5 s (Ctrl+Break is taken at the next frame).
foreach(seconds ${video_seconds} ${sound_seconds})
  if(seconds LESS 2.5 OR seconds GREATER 2.6)
    message(FATAL_ERROR "a stream lasts ${seconds} s, not the run's 2.5 s: ${probe}")
  endif()
endforeach()

# Every output of a run is the same run: a video made alongside changes
# neither the WAV nor the frames by a byte.
foreach(run alone with_video)
  set(video_option)
  if(run STREQUAL with_video)
    set(video_option --video ${OUT}/alongside.mp4)
  endif()
  execute_process(COMMAND ${BBSINTRO} --headless --keys 1s:space,2.5s:ctrl-break
                          --png ${OUT}/${run} --wav ${OUT}/${run}.wav ${video_option}
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 255)
    message(FATAL_ERROR "the run ${run} gave exit code ${rc}: ${err}")
  endif()
  file(SHA256 ${OUT}/${run}.wav wav_${run})
  file(GLOB frames_${run} RELATIVE ${OUT}/${run} ${OUT}/${run}/*.png)
endforeach()
if(NOT wav_alone STREQUAL wav_with_video)
  file(SIZE ${OUT}/alone.wav alone)
  file(SIZE ${OUT}/with_video.wav with_video)
  message(FATAL_ERROR "--video changed the WAV: ${alone} bytes alone, ${with_video} with it")
endif()
list(LENGTH frames_alone alone)
list(LENGTH frames_with_video with_video)
if(NOT frames_alone STREQUAL frames_with_video)
  message(FATAL_ERROR "--video changed the frames: ${alone} alone, ${with_video} with it")
endif()
foreach(frame ${frames_alone})
  file(SHA256 ${OUT}/alone/${frame} alone)
  file(SHA256 ${OUT}/with_video/${frame} with_video)
  if(NOT alone STREQUAL with_video)
    message(FATAL_ERROR "--video changed frame ${frame}")
  endif()
endforeach()

# No ffmpeg on PATH: told before the show starts.
execute_process(COMMAND ${CMAKE_COMMAND} -E env PATH=${OUT}/empty
                        ${BBSINTRO} --headless --keys 1s:space --video ${OUT}/none.mp4
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 1 OR NOT err MATCHES "ffmpeg" OR NOT err MATCHES "PATH")
  message(FATAL_ERROR "without ffmpeg: exit code ${rc}: ${err}")
endif()
expect_no_video(${OUT}/none.mp4)

# An encoder that gives up midway, having written part of its file.
file(MAKE_DIRECTORY ${OUT}/failing)
file(WRITE ${OUT}/failing/ffmpeg [=[#!/bin/sh
for last; do :; done
head -c 10000000 <&3 > /dev/null
echo half > "$last"
echo "fake encoder: out of space" >&2
exit 1
]=])
file(CHMOD ${OUT}/failing/ffmpeg PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
execute_process(COMMAND ${CMAKE_COMMAND} -E env PATH=${OUT}/failing:$ENV{PATH}
                        ${BBSINTRO} --headless --keys 1s:space,30s:space --video ${OUT}/failed.mp4
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(rc EQUAL 0 OR rc EQUAL 255 OR NOT err MATCHES "out of space")
  message(FATAL_ERROR "a failed encode: exit code ${rc}: ${err}")
endif()
expect_no_video(${OUT}/failed.mp4)

# A file that cannot be written.
execute_process(COMMAND ${BBSINTRO} --headless --video /proc/nowhere/x.mp4
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 1 OR NOT err MATCHES "/proc/nowhere/x.mp4")
  message(FATAL_ERROR "an unwritable file: exit code ${rc}: ${err}")
endif()

# SIGTERM, and SIGHUP from a closed terminal, end an encode like a closed
# window, and leave nothing.
foreach(signal TERM HUP)
  execute_process(COMMAND timeout --preserve-status -s ${signal} 1
                          ${BBSINTRO} --headless --keys 20s:space,40s:space
                          --video ${OUT}/cut.mp4 --wav ${OUT}/cut.wav
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 255)
    message(FATAL_ERROR "SIG${signal} during an encode gave exit code ${rc}: ${err}")
  endif()
  expect_no_video(${OUT}/cut.mp4)
  expect_no_video(${OUT}/cut.wav)
endforeach()
