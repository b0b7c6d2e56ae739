# Plays one recorded session (REPLAY) with the game (KAVOREL) headless for a new player (in a
# fresh DATA_DIR) and fails at the first second whose state hash differs, showing that line.
#   cmake -DKAVOREL=... -DREPLAY=... -DDATA_DIR=... -P PlayReplay.cmake
file(REMOVE_RECURSE "${DATA_DIR}")
execute_process(
  COMMAND "${KAVOREL}" --headless --drive "${REPLAY}" --data-dir "${DATA_DIR}"
          --probe-url http://127.0.0.1:9/
  OUTPUT_VARIABLE transcript
  ERROR_VARIABLE log
  RESULT_VARIABLE status)
file(REMOVE_RECURSE "${DATA_DIR}")
if(NOT status EQUAL 0)
  string(REGEX MATCHALL "not ok [^\n]*" failures "${transcript}")
  if(failures)
    string(JOIN "\n" why ${failures})
  else()
    set(why "${log}")  # the game did not start, or the replay has mistakes
  endif()
  message(FATAL_ERROR "${REPLAY} does not play back (exit ${status}):\n${why}\n"
                      "If play changed on purpose, record the replays again: scripts/record-replays")
endif()
string(REGEX MATCHALL "\nok [0-9]+ expect hash" hashes "\n${transcript}")
list(LENGTH hashes count)
message(STATUS "${count} seconds of ${REPLAY} with every hash equal")
