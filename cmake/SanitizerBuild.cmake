# The clang configuration of this source tree (ORBIT_SANITIZER_BUILD=ON) that the normal build starts as a
# sub-build in build/sanitize (cmake/SanitizerSubBuild.cmake). Everything here is compiled with the address and
# undefined-behaviour sanitizers; orbit_core is compiled once and shared by both users of this build:
# - ORBIT_SANITIZER_FUZZ: the libFuzzer target of pull answers; orbit_core then also carries libFuzzer's
#   coverage instrumentation, which the test programs link without harm (the sanitizer runtime supplies the
#   coverage callbacks).
# - ORBIT_SANITIZER_TESTS: orbit_ui and the unit and UI test programs, registered as sanitize_<test> with the
#   label "sanitize" (cmake/OrbitTesting.cmake); the normal build's CTest runs them too.
# Nothing here changes how the normal build compiles.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "ORBIT_SANITIZER_BUILD needs clang; the compiler is ${CMAKE_CXX_COMPILER_ID}")
endif()
option(ORBIT_SANITIZER_FUZZ "Build the libFuzzer target" ON)
option(ORBIT_SANITIZER_TESTS "Build and register the unit and UI tests" OFF)

# Undefined behaviour stops the program like a crash: libFuzzer keeps the input, a test fails.
set(ORBIT_SANITIZERS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
add_compile_options(${ORBIT_SANITIZERS})
add_link_options(${ORBIT_SANITIZERS})
# -O1 and line tables only: the reports keep their file:line stacks, the compile is much cheaper than -O2 -g,
# and assertions stay on (a broken invariant is a finding too).
set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O1 -gline-tables-only")
set(CMAKE_C_FLAGS_RELWITHDEBINFO "-O1 -gline-tables-only")

# What the test programs run with. Leaks are reported; the suppressions cover only leaks inside system
# libraries, each one explained in the file. Stacks through Qt end at its first frame (Qt keeps no frame
# pointers); ASAN_OPTIONS=fast_unwind_on_malloc=0 on a test program shows them whole, five to eight times slower.
set(ORBIT_SANITIZER_ENVIRONMENT
    "ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1"
    "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/LeakSuppressions.txt:print_suppressions=0"
    "UBSAN_OPTIONS=print_stacktrace=1")

# ccache caches compiles with clang's precompiled headers only when these carry no time stamp.
if(ORBIT_USE_PCH)
    add_compile_options(-Xclang -fno-pch-timestamp)
endif()

add_subdirectory(src/core)
orbit_precompile_headers(orbit_core CORE)

if(ORBIT_SANITIZER_FUZZ)
    target_compile_options(orbit_core PRIVATE -fsanitize=fuzzer-no-link)
    set(ORBIT_FUZZ_DIR ${PROJECT_SOURCE_DIR}/tests/integration/reliability)
    add_executable(fuzz_pull_answers_libfuzzer ${ORBIT_FUZZ_DIR}/FuzzPullAnswers.cpp
                                               ${ORBIT_FUZZ_DIR}/FuzzJsonMutator.cpp)
    target_compile_options(fuzz_pull_answers_libfuzzer PRIVATE -fsanitize=fuzzer-no-link)
    target_link_libraries(fuzz_pull_answers_libfuzzer PRIVATE orbit_core)
    target_link_options(fuzz_pull_answers_libfuzzer PRIVATE -fsanitize=fuzzer)
endif()

if(ORBIT_SANITIZER_TESTS)
    enable_testing()
    find_package(GTest REQUIRED)
    add_subdirectory(src/ui)
    orbit_precompile_headers(orbit_ui UI)
    add_subdirectory(translations)
    add_subdirectory(tests/support)
    orbit_precompile_headers(orbit_test_support TEST)
    add_subdirectory(tests/unit)
    add_subdirectory(tests/ui)
endif()
