# Shared settings for every target of the product.

# qivra_target_defaults(<target>): warnings, include root.
function(qivra_target_defaults target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
    # GCC 12 at -O3 reports std::string concatenation as overlapping memcpy
    # (a known false positive of -Wrestrict).
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(${target} PRIVATE -Wno-restrict)
        # GCC spares only the main file from -Wsubobject-linkage (a class
        # holding an anonymous-namespace type); in a unity batch every source
        # is an included file, and each such class is still defined once.
        if(QIVRA_UNITY)
            target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
        endif()
    endif()
    if(QIVRA_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE" AND QIVRA_SANITIZE)
        qivra_sanitizer_defaults(${target})
    endif()
    if(type STREQUAL "INTERFACE_LIBRARY")
        target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    else()
        target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
        qivra_unity_register(${target})
    endif()
endfunction()

# qivra_sanitizer_defaults(<target>): how a sanitized program reports
# (cmake/SanitizerDefaults.cpp); the fuzz targets go without.
function(qivra_sanitizer_defaults target)
    get_target_property(fuzzer ${target} QIVRA_FUZZER)
    if(NOT fuzzer)
        target_sources(${target} PRIVATE ${QIVRA_SANITIZER_DEFAULTS})
        set_source_files_properties(${QIVRA_SANITIZER_DEFAULTS} TARGET_DIRECTORY ${target}
            PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
endfunction()

# qivra_includes_xlib(<file> <out>): whether <file> includes Xlib, itself or
# through the project's headers. Xlib's macros (None, Bool, Status…) break the
# Qt headers a later file of the same unity batch includes.
function(qivra_includes_xlib file out)
    get_property(known GLOBAL PROPERTY "qivra_xlib:${file}" SET)
    if(known)
        get_property(result GLOBAL PROPERTY "qivra_xlib:${file}")
        set(${out} ${result} PARENT_SCOPE)
        return()
    endif()
    # Marked first, so an include cycle ends.
    set_property(GLOBAL PROPERTY "qivra_xlib:${file}" FALSE)
    set(result FALSE)
    if(EXISTS ${file})
        file(STRINGS ${file} includes REGEX "^#include [<\"]")
        foreach(line IN LISTS includes)
            # keysym.h holds the XK_ key names alone.
            if(line MATCHES "^#include <X11/" AND NOT line MATCHES "^#include <X11/keysym")
                set(result TRUE)
            elseif(line MATCHES "^#include \"([^\"]+)\"")
                qivra_includes_xlib(${PROJECT_SOURCE_DIR}/${CMAKE_MATCH_1} nested)
                if(nested)
                    set(result TRUE)
                endif()
            endif()
            if(result)
                break()
            endif()
        endforeach()
    endif()
    set_property(GLOBAL PROPERTY "qivra_xlib:${file}" ${result})
    set(${out} ${result} PARENT_SCOPE)
endfunction()

# qivra_test(<name> SOURCES ... LIBS ... [LABELS ...] [DESKTOP])
# One GoogleTest executable, registered with ctest suite by suite (a unit
# program) or TEST by TEST (a desktop program).
# DESKTOP tests run under Xvfb inside a private D-Bus session. The sources
# compile in unity batches, except those that include Xlib.
function(qivra_test name)
    cmake_parse_arguments(ARG "DESKTOP" "" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    qivra_target_defaults(${name})
    foreach(source IN LISTS ARG_SOURCES)
        get_filename_component(path ${source} ABSOLUTE)
        qivra_includes_xlib(${path} xlib)
        if(xlib)
            set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
        endif()
    endforeach()
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main)
    set(labels ${ARG_LABELS})
    # The environment comes through `env` as the test's emulator: a list given
    # to gtest_discover_tests' ENVIRONMENT property keeps only its first entry.
    if(ARG_DESKTOP)
        # Discovery and every run go through the emulator, so each test gets
        # its own X server and session bus.
        list(APPEND labels desktop)
        set(emulator env TZ=UTC LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb
            ${PROJECT_SOURCE_DIR}/scripts/desktop-session)
    else()
        list(APPEND labels unit)
        set(emulator env QIVRA_PLATFORM=sim TZ=UTC LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen)
    endif()
    if(ARG_DESKTOP)
        qivra_xtest_library()
        target_link_libraries(${name} PRIVATE QivraTestXTest)
    endif()
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${emulator}")
    if(ARG_DESKTOP)
        gtest_discover_tests(${name}
            DISCOVERY_TIMEOUT 60
            TEST_PREFIX "${name}."
            PROPERTIES LABELS "${labels}")
    else()
        qivra_suite_tests(${name} "${emulator}" "${labels}")
    endif()
endfunction()

# Registers a unit test program's suites with ctest, one test each, once the
# program is linked (cmake/QivraSuiteTests.cmake). A desktop test keeps a test
# of its own per TEST: each gets a fresh X server and session bus.
function(qivra_suite_tests name emulator labels)
    set(tests "${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake")
    set(include "${CMAKE_CURRENT_BINARY_DIR}/${name}_suites_include.cmake")
    add_custom_command(TARGET ${name} POST_BUILD
        BYPRODUCTS "${tests}"
        COMMAND "${CMAKE_COMMAND}"
                -D "EXECUTABLE=$<TARGET_FILE:${name}>"
                -D "EMULATOR=${emulator}"
                -D "PREFIX=${name}."
                -D "LABELS=${labels}"
                -D "WORKING_DIR=${CMAKE_CURRENT_BINARY_DIR}"
                -D "OUTPUT=${tests}"
                -P "${PROJECT_SOURCE_DIR}/cmake/QivraSuiteTests.cmake"
        VERBATIM)
    file(WRITE "${include}"
        "if(EXISTS \"${tests}\")\n"
        "  include(\"${tests}\")\n"
        "else()\n"
        "  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)\n"
        "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include}")
endfunction()

# qivra_test_retry(<test name> REASON <why>)
# Lets one test (its full ctest name) run a second time after it failed, for
# a cause outside the product such as the X server itself, never for a fault
# of the product or the test. scripts/desktop-tier retries only such tests
# and names each one that passed only on its retry, with the reason.
function(qivra_test_retry name)
    cmake_parse_arguments(ARG "" "REASON" "" ${ARGN})
    if(NOT ARG_REASON)
        message(FATAL_ERROR "qivra_test_retry(${name}): say why with REASON")
    endif()
    string(FIND "${name}${ARG_REASON}" "\t" tab)
    if(NOT tab EQUAL -1)
        message(FATAL_ERROR "qivra_test_retry(${name}): no tabs in a name or a reason")
    endif()
    set_property(GLOBAL APPEND PROPERTY QIVRA_TEST_RETRIES "${name}\t${ARG_REASON}")
endfunction()

# Writes the declared retries to `file`, one "name<TAB>reason" a line (an
# empty file when there are none), for scripts/desktop-tier.
function(qivra_write_test_retries file)
    get_property(retries GLOBAL PROPERTY QIVRA_TEST_RETRIES)
    set(text "")
    foreach(retry IN LISTS retries)
        string(APPEND text "${retry}\n")
    endforeach()
    file(WRITE ${file} "${text}")
endfunction()

# qivra_program_module(<target> <fileName> SOURCES ... LIBS ...): a module
# beside its program (platform/ondemand/ProgramModule.h), loaded when first needed and
# linking what it needs.
function(qivra_program_module target fileName)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_library(${target} MODULE ${ARG_SOURCES})
    qivra_target_defaults(${target})
    set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME ${fileName})
    # A symbol it lacks fails the link, not the application mid-run. (A
    # sanitized module leaves the sanitizers' symbols to the program.)
    if(NOT QIVRA_SANITIZE)
        target_link_options(${target} PRIVATE -Wl,--no-undefined)
    endif()
    # A module calls into libc only through the libraries it links, so the
    # linker (--as-needed) would leave libc out of its needs; name it, as
    # every shared object in a package must. One -Wl option, since the
    # compiler driver drops a plain -lc.
    target_link_libraries(${target} PRIVATE "-Wl,--push-state,--no-as-needed,-lc,--pop-state")
    # The data model and engine use names Qt would take as keywords (slots, emit).
    target_compile_definitions(${target} PRIVATE QT_NO_KEYWORDS)
    target_link_libraries(${target} PRIVATE ${ARG_LIBS})
endfunction()

# qivra_benchmark(<name> SOURCES ... LIBS ...): a Google Benchmark program.
function(qivra_benchmark name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    qivra_target_defaults(${name})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark_main)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/benchmarks)
endfunction()

# qivra_fuzzer(<name> SOURCES ... LIBS ...): a libFuzzer program.
function(qivra_fuzzer name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    set_target_properties(${name} PROPERTIES QIVRA_FUZZER ON)
    qivra_target_defaults(${name})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzzers)
    add_dependencies(qivra-fuzzers ${name})
endfunction()

# qivra_test_program(NAME SOURCE LIBS…): a small program of tests/support/ that
# desktop tests and benchmarks start, made once however many folders ask.
function(qivra_test_program name source)
    if(TARGET ${name})
        return()
    endif()
    add_executable(${name} ${PROJECT_SOURCE_DIR}/tests/support/${source})
    qivra_target_defaults(${name})
    target_link_libraries(${name} PRIVATE ${ARGN})
endfunction()

# qivra_xtest_library(): the keyboard and pointer of tests/support/XTestKeys.h
# and XTestPointer.h, which the desktop tests and benchmarks press and click
# through XTEST, and the window manager round trip of WindowManagerSync.h;
# made once however many folders ask.
function(qivra_xtest_library)
    if(TARGET QivraTestXTest)
        return()
    endif()
    find_package(X11 REQUIRED)
    add_library(QivraTestXTest STATIC ${PROJECT_SOURCE_DIR}/tests/support/XTestKeys.cpp
                                      ${PROJECT_SOURCE_DIR}/tests/support/XTestPointer.cpp
                                      ${PROJECT_SOURCE_DIR}/tests/support/WindowManagerSync.cpp)
    qivra_target_defaults(QivraTestXTest)
    set_target_properties(QivraTestXTest PROPERTIES UNITY_BUILD OFF)
    target_link_libraries(QivraTestXTest PUBLIC Qt6::Core PRIVATE X11::X11 X11::Xtst X11::Xi)
endfunction()

# qivra_text_field_app(): the test application with one text field that the
# desktop tests and benchmarks type into (tests/support/TextFieldApp.cpp).
function(qivra_text_field_app)
    qivra_test_program(qivra-test-textfield TextFieldApp.cpp QivraPlatform Qt6::Widgets)
endfunction()

# qivra_key_text_app(): a Qt window that takes typed text as a text field
# does but lays out no line, for typing benchmarks (tests/support/KeyTextApp.cpp).
function(qivra_key_text_app)
    qivra_test_program(qivra-test-keytext KeyTextApp.cpp QivraPlatform Qt6::Widgets)
endfunction()

# qivra_bare_window_app(): a plain X window without _NET_WM_PID, of a given
# class or none, that writes what is typed into it (tests/support/BareWindowApp.cpp).
function(qivra_bare_window_app)
    find_package(X11 REQUIRED)
    qivra_test_program(qivra-test-bare-window BareWindowApp.cpp QivraPlatform X11::X11)
endfunction()

# qivra_keeper_app(): the test application that refuses to close its window
# (as one asking to save would) and ends on SIGTERM (tests/support/KeeperApp.cpp).
function(qivra_keeper_app)
    qivra_test_program(qivra-test-keeper KeeperApp.cpp Qt6::Widgets)
endfunction()

# qivra_controls_app(): the test application of common controls that the
# UI-element commands work (tests/support/ControlsApp.cpp).
function(qivra_controls_app)
    qivra_test_program(qivra-test-controls ControlsApp.cpp QivraPlatform Qt6::Widgets)
endfunction()

# qivra_file_list_app(): the stand-in file manager whose list view shows a
# folder's entries with some selected (tests/support/FileListApp.cpp).
function(qivra_file_list_app)
    qivra_test_program(qivra-test-file-list FileListApp.cpp Qt6::Widgets)
endfunction()

# qivra_gtk_controls_app(): the same controls in a GTK 3 window
# (tests/support/GtkControlsApp.cpp).
function(qivra_gtk_controls_app)
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0)
    qivra_test_program(qivra-test-gtk-controls GtkControlsApp.cpp PkgConfig::GTK3
                       nlohmann_json::nlohmann_json)
endfunction()
