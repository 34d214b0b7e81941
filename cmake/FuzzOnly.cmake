# The libFuzzer configuration of this source tree (ORBIT_FUZZ_ONLY=ON, clang): only orbit_core and the
# fuzz targets, every file of them compiled with coverage instrumentation for libFuzzer and with the
# address and undefined-behaviour sanitizers. The normal build starts it as a sub-build (see
# tests/integration/reliability/CMakeLists.txt) in its own binary folder; nothing here changes how the
# normal build compiles orbit_core.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "ORBIT_FUZZ_ONLY needs clang (libFuzzer); the compiler is ${CMAKE_CXX_COMPILER_ID}")
endif()

# Undefined behaviour stops the run like a crash, so that libFuzzer keeps the input that caused it.
set(ORBIT_SANITIZERS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
add_compile_options(-fsanitize=fuzzer-no-link ${ORBIT_SANITIZERS})
# Assertions stay on: a broken invariant is a finding too.
string(REPLACE "-DNDEBUG" "" CMAKE_CXX_FLAGS_RELWITHDEBINFO "${CMAKE_CXX_FLAGS_RELWITHDEBINFO}")
string(REPLACE "-DNDEBUG" "" CMAKE_C_FLAGS_RELWITHDEBINFO "${CMAKE_C_FLAGS_RELWITHDEBINFO}")

add_subdirectory(src/core)

set(ORBIT_FUZZ_DIR ${PROJECT_SOURCE_DIR}/tests/integration/reliability)
add_executable(fuzz_pull_answers_libfuzzer ${ORBIT_FUZZ_DIR}/FuzzPullAnswers.cpp ${ORBIT_FUZZ_DIR}/FuzzJsonMutator.cpp)
target_link_libraries(fuzz_pull_answers_libfuzzer PRIVATE orbit_core)
target_link_options(fuzz_pull_answers_libfuzzer PRIVATE -fsanitize=fuzzer ${ORBIT_SANITIZERS})
