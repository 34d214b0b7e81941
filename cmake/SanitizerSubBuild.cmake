# Starts the clang sanitizer configuration of this tree (cmake/SanitizerBuild.cmake) as a sub-build in
# build/sanitize, rebuilt with every build (ccache keeps that cheap). It serves two options:
# - ORBIT_LIBFUZZER (on): the libFuzzer target of pull answers (integration_fuzz_pull_answers).
# - ORBIT_SANITIZER_TESTS (off; scripts/test.sh and CI turn it on): the unit and UI tests built and run a second
#   time with AddressSanitizer (leaks included) and UndefinedBehaviorSanitizer, as CTest's sanitize_* tests (label
#   "sanitize"), so a screen that outlives its data fails a test instead of corrupting memory now and then.
# Both share the sub-build's orbit_core. Sets ORBIT_SANITIZER_DIR and ORBIT_FUZZ_PULL_ANSWERS (empty when the
# fuzz target is not built).
option(ORBIT_LIBFUZZER "Build and run the libFuzzer target (clang, in the sanitizer sub-build)" ON)
option(ORBIT_SANITIZER_TESTS "Build and run the unit and UI tests with ASan and UBSan too (clang sub-build)" OFF)

set(ORBIT_FUZZ_PULL_ANSWERS "")
set(ORBIT_SANITIZER_DIR ${CMAKE_BINARY_DIR}/sanitize)
if(NOT ORBIT_LIBFUZZER AND NOT ORBIT_SANITIZER_TESTS)
    return()
endif()

find_program(ORBIT_CLANG clang)
find_program(ORBIT_CLANGXX clang++)
set(sanitizer_probe_flags -fsanitize=address,undefined)
if(ORBIT_LIBFUZZER)
    set(sanitizer_probe_flags -fsanitize=fuzzer,address,undefined)
endif()
set(sanitizer_usable FALSE)
if(ORBIT_CLANG AND ORBIT_CLANGXX)
    # Whether this clang links the sanitizers (and libFuzzer) at all (Debian: libclang-rt-*-dev).
    set(probe_dir ${CMAKE_BINARY_DIR}/sanitizer_probe)
    file(WRITE ${probe_dir}/probe.cpp
         "#include <cstddef>\n#include <cstdint>\n"
         "extern \"C\" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }\n"
         "#ifndef FUZZ\nint main() { return 0; }\n#endif\n")
    set(probe_define)
    if(ORBIT_LIBFUZZER)
        set(probe_define -DFUZZ)
    endif()
    execute_process(COMMAND ${ORBIT_CLANGXX} ${sanitizer_probe_flags} ${probe_define} probe.cpp -o probe
                    WORKING_DIRECTORY ${probe_dir} RESULT_VARIABLE probe_result OUTPUT_QUIET ERROR_QUIET)
    if(probe_result EQUAL 0)
        set(sanitizer_usable TRUE)
    endif()
endif()
if(NOT sanitizer_usable)
    message(WARNING "clang with ${sanitizer_probe_flags} (Debian: clang, libclang-rt-14-dev) not found: the fuzz "
                    "test and the sanitize_* tests are left out. scripts/setup.sh installs both.")
    return()
endif()

include(ExternalProject)
if(ORBIT_LIBFUZZER)
    set(ORBIT_FUZZ_PULL_ANSWERS ${ORBIT_SANITIZER_DIR}/fuzz_pull_answers_libfuzzer)
endif()
# The sub-build gets the machine's cores like the main one; ccache and its settings come from the environment
# of the build that starts it.
cmake_host_system_information(RESULT sanitizer_jobs QUERY NUMBER_OF_LOGICAL_CORES)
ExternalProject_Add(orbit_sanitizer_build
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${ORBIT_SANITIZER_DIR}
    PREFIX ${ORBIT_SANITIZER_DIR}/external
    CMAKE_ARGS -DORBIT_SANITIZER_BUILD=ON -DORBIT_SANITIZER_FUZZ=${ORBIT_LIBFUZZER}
               -DORBIT_SANITIZER_TESTS=${ORBIT_SANITIZER_TESTS}
               -DORBIT_PRECOMPILED_HEADERS=${ORBIT_PRECOMPILED_HEADERS}
               -DCMAKE_C_COMPILER=${ORBIT_CLANG} -DCMAKE_CXX_COMPILER=${ORBIT_CLANGXX}
               -DCMAKE_BUILD_TYPE=RelWithDebInfo
    BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> -j ${sanitizer_jobs}
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${ORBIT_FUZZ_PULL_ANSWERS}
    INSTALL_COMMAND "")

if(ORBIT_SANITIZER_TESTS)
    # The sub-build registers its tests in its own CTest file; this build's CTest takes them in, so that one
    # `ctest` runs everything and `ctest -L sanitize` the sanitizer runs alone.
    set(include_file ${CMAKE_CURRENT_BINARY_DIR}/SanitizerTests.cmake)
    file(WRITE ${include_file} "if(EXISTS \"${ORBIT_SANITIZER_DIR}/CTestTestfile.cmake\")\n"
                               "    subdirs(\"${ORBIT_SANITIZER_DIR}\")\n"
                               "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endif()
