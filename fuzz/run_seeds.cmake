# Runs a fuzz target once over its seeds with TMPDIR set to a folder of its own, and fails when the
# target fails or leaves anything in that folder: every temporary file and folder a run makes, the
# control's among them, goes when the process ends.
#   cmake -DTARGET=<program> -DSEEDS=<folder> -DTMP=<folder> -P run_seeds.cmake
file(REMOVE_RECURSE ${TMP})
file(MAKE_DIRECTORY ${TMP})
execute_process(COMMAND ${CMAKE_COMMAND} -E env TMPDIR=${TMP} ${TARGET} -runs=0 ${SEEDS} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${TARGET} over ${SEEDS}: ${result}")
endif()
file(GLOB left LIST_DIRECTORIES true ${TMP}/* ${TMP}/.*)
if(left)
  message(FATAL_ERROR "${TARGET} left in its temporary folder: ${left}")
endif()
file(REMOVE_RECURSE ${TMP})
