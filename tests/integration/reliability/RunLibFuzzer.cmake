# Runs a libFuzzer binary for a fixed number of executions with a fixed seed, and fails on any finding
# (crash, sanitizer report, leak, timeout, memory limit) or when too few inputs reached the tables.
#   cmake -DFUZZER=binary -DSEEDS=dir -DDICT=file -DWORK=dir -DRUNS=n -P RunLibFuzzer.cmake
# New inputs go to WORK/corpus, so the checked-in seeds are only read; WORK keeps the log and any crash
# input (replay it with `FUZZER WORK/crash-...`).
foreach(required FUZZER SEEDS DICT WORK RUNS)
    if(NOT DEFINED ${required})
        message(FATAL_ERROR "RunLibFuzzer.cmake needs -D${required}=...")
    endif()
endforeach()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/corpus")

execute_process(
    COMMAND "${FUZZER}" -runs=${RUNS} -seed=1 -max_len=4096 -timeout=10 -rss_limit_mb=2048 -dict=${DICT}
            -print_final_stats=1 -artifact_prefix=${WORK}/ "${WORK}/corpus" "${SEEDS}"
    WORKING_DIRECTORY "${WORK}"
    RESULT_VARIABLE result
    OUTPUT_VARIABLE log
    ERROR_VARIABLE log)
file(WRITE "${WORK}/fuzz.log" "${log}")

# The progress lines (one per new input) stay in the log file; the summary and any report are shown.
string(REGEX REPLACE "\n(#[0-9]+\t|\tNEW_FUNC|\"[^\n]*# Uses: )[^\n]*" "" shown "\n${log}")
message("${shown}")

if(NOT result EQUAL 0)
    message(FATAL_ERROR "libFuzzer exited with ${result}; full log: ${WORK}/fuzz.log")
endif()
if(NOT log MATCHES "Done ([0-9]+) runs" OR CMAKE_MATCH_1 LESS RUNS)
    message(FATAL_ERROR "libFuzzer did not finish ${RUNS} runs; full log: ${WORK}/fuzz.log")
endif()
set(done ${CMAKE_MATCH_1})
# Most inputs must still be JSON that reaches the tables, or the run proves little.
if(NOT log MATCHES "\\[ fuzz \\] ([0-9]+) inputs, ([0-9]+) valid JSON, ([0-9]+) records applied")
    message(FATAL_ERROR "the fuzz target did not report its inputs; full log: ${WORK}/fuzz.log")
endif()
math(EXPR tenth "${CMAKE_MATCH_1} / 10")
if(CMAKE_MATCH_2 LESS tenth OR CMAKE_MATCH_3 LESS tenth)
    message(FATAL_ERROR "too few inputs reached the tables (${CMAKE_MATCH_2} valid JSON, ${CMAKE_MATCH_3} records "
                        "applied of ${CMAKE_MATCH_1} inputs)")
endif()
message("libFuzzer: ${done} executions, 0 crashes")
