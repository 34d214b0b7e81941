# orbit_add_test(<name> COMMAND <program> [<arg>...] LABELS <label>... TIMEOUT <seconds> [ENVIRONMENT <VAR=value>...])
#
# Registers one CTest run of a test program. The sanitizer configuration (cmake/SanitizerBuild.cmake) registers the
# same programs as sanitize_<name>, with the single label "sanitize" instead of the given ones (labels select by
# regular expression, and `ctest -L unit` must keep selecting only the normal runs) and with the sanitizers' options.
function(orbit_add_test name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "TIMEOUT" "COMMAND;LABELS;ENVIRONMENT")
    if(NOT arg_COMMAND OR NOT arg_LABELS OR NOT arg_TIMEOUT)
        message(FATAL_ERROR "orbit_add_test(${name}) needs COMMAND, LABELS and TIMEOUT")
    endif()
    if(ORBIT_SANITIZER_BUILD)
        set(name sanitize_${name})
        set(arg_LABELS sanitize)
        list(APPEND arg_ENVIRONMENT ${ORBIT_SANITIZER_ENVIRONMENT})
    endif()
    add_test(NAME ${name} COMMAND ${arg_COMMAND})
    set_tests_properties(${name} PROPERTIES LABELS "${arg_LABELS}" TIMEOUT ${arg_TIMEOUT})
    if(arg_ENVIRONMENT)
        set_tests_properties(${name} PROPERTIES ENVIRONMENT "${arg_ENVIRONMENT}")
    endif()
endfunction()
