# Run after a unit test program is linked: lists its tests and registers one
# ctest test per test suite, which runs that suite's tests in one process.
# Starting a sanitized program that loads Qt Quick costs more than most of its
# tests, so a process per test spent the unit tier mostly on start-up.
# Inputs (-D): EXECUTABLE, EMULATOR (a list), PREFIX, LABELS, WORKING_DIR, OUTPUT.
execute_process(
    COMMAND ${EMULATOR} ${EXECUTABLE} --gtest_list_tests
    WORKING_DIRECTORY ${WORKING_DIR}
    TIMEOUT 60
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE errors
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    file(REMOVE ${OUTPUT})
    message(FATAL_ERROR "${EXECUTABLE} --gtest_list_tests failed (${result}):\n${listing}${errors}")
endif()

function(bracket out value)
    set(${out} "[==[${value}]==]" PARENT_SCOPE)
endfunction()

set(command "")
foreach(word IN LISTS EMULATOR ITEMS ${EXECUTABLE})
    bracket(quoted "${word}")
    string(APPEND command " ${quoted}")
endforeach()
bracket(directory "${WORKING_DIR}")
bracket(labels "${LABELS}")

# Suites are the unindented lines ending in a dot ("Suite." or, for typed
# tests, "Suite/0.  # TypeParam = …"); the indented lines are their tests.
string(REPLACE "\n" ";" lines "${listing}")
set(script "")
set(count 0)
foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #][^ ]*)\\.( +#.*)?$")
        set(suite "${CMAKE_MATCH_1}")
        bracket(name "${PREFIX}${suite}")
        bracket(filter "--gtest_filter=${suite}.*")
        string(APPEND script
            "add_test(${name}${command} ${filter} --gtest_also_run_disabled_tests)\n"
            "set_tests_properties(${name} PROPERTIES WORKING_DIRECTORY ${directory} LABELS ${labels})\n")
        math(EXPR count "${count} + 1")
    endif()
endforeach()
if(count EQUAL 0)
    message(FATAL_ERROR "${EXECUTABLE} lists no tests:\n${listing}")
endif()
file(WRITE ${OUTPUT} "${script}")
