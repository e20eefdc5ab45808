# A run of the fuzz target: the seeds copied into the corpus in the build tree (never into the
# repository), then the fuzzer for SECONDS over it. Any finding (a sanitizer report, a hang past
# -timeout, memory past -rss_limit_mb) fails the run, and its input is kept in ARTIFACTS.
#   cmake -DFUZZER=<op-calc-fuzz> -DCORPUS=<folder> -DSEEDS=<files;...> -DDICT=<file>
#         -DSECONDS=<n> -DARTIFACTS=<folder> -P run_fuzz.cmake
cmake_minimum_required(VERSION 3.20)
file(MAKE_DIRECTORY "${CORPUS}")
foreach(seed IN LISTS SEEDS)
  # Each seed named after its case (its folder), as the cases' inputs are all named stdin.
  get_filename_component(case "${seed}" DIRECTORY)
  get_filename_component(case "${case}" NAME)
  file(COPY_FILE "${seed}" "${CORPUS}/${case}")
endforeach()
execute_process(COMMAND "${FUZZER}" "${CORPUS}" "-dict=${DICT}" "-max_total_time=${SECONDS}"
  -timeout=5 -rss_limit_mb=1024 -max_len=4096 "-artifact_prefix=${ARTIFACTS}/" -print_final_stats=1
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the fuzz target found a fault (status ${status}): its input is in ${ARTIFACTS}")
endif()
