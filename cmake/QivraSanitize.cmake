# The test tree's checks. The flags go into CMAKE_<LANG>_FLAGS, not the
# directory's options, so third-party code built in the tree (whisper.cpp,
# cmake/Whisper.cmake) starts from flags of its own.

# qivra_sanitize_generated_qml(<target> <batch>): the C++ qmlcachegen writes
# for each QML file (batched by cmake/QivraUnity.cmake) is Qt's own code, not
# ours: it compiles without the checks and coverage counters. In the sanitized
# tree it holds only the QML's byte code, as the ahead-of-time compiled
# functions made those files a seventh of the tree's compile time; the byte
# code runs the same QML, and the optimised tree (`make run`) keeps the
# compiled functions.
function(qivra_sanitize_generated_qml target path)
    if(QIVRA_SANITIZE)
        set_source_files_properties(${path} TARGET_DIRECTORY ${target}
            PROPERTIES COMPILE_OPTIONS "-fno-sanitize=all")
        set_target_properties(${target} PROPERTIES QT_QMLCACHEGEN_ARGUMENTS --only-bytecode)
    endif()
endfunction()

if(NOT QIVRA_SANITIZE AND NOT QIVRA_FUZZ)
    return()
endif()
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "QIVRA_SANITIZE and QIVRA_FUZZ need clang (package clang; scripts/setup installs it)")
endif()
if(QIVRA_FUZZ AND NOT QIVRA_SANITIZE)
    message(FATAL_ERROR "QIVRA_FUZZ builds inside the sanitized tree: add -DQIVRA_SANITIZE=ON")
endif()

# A report stops the program at its first fault, with the frames to find it.
# UBSan's dynamic type check (vptr) is left out: Qt's private classes carry no
# type information it can read, so every QPointer and qApp cast in Qt's own
# headers reports, and it costs a seventh of the compile.
set(QIVRA_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize=vptr -fno-sanitize-recover=all
    -fno-omit-frame-pointer)
list(JOIN QIVRA_SANITIZER_FLAGS " " flags)
string(APPEND CMAKE_CXX_FLAGS " ${flags}")
string(APPEND CMAKE_C_FLAGS " ${flags}")
add_link_options(-fsanitize=address,undefined)
# The unoptimised, instrumented code carries millions of relative
# relocations. The libraries pack them (RELR, read by glibc since 2.36): every
# program loading them starts faster, and dpkg-shlibdeps and lintian read a
# tenth as much. ld.bfd packs them as glibc asks (lld 14 leaves out the
# version glibc checks for); the programs, the tests among them, link with
# lld, in a fraction of ld.bfd's time.
set(executable "$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>")
add_link_options("$<IF:${executable},-fuse-ld=lld,-Wl$<COMMA>-z$<COMMA>pack-relative-relocs>")

# The product's code carries the fuzzers' coverage counters; tests/ takes
# them out again, as no fuzzer runs test code.
if(QIVRA_FUZZ)
    set(QIVRA_FUZZ_COVERAGE_FLAG -fsanitize=fuzzer-no-link)
    string(APPEND CMAKE_CXX_FLAGS " ${QIVRA_FUZZ_COVERAGE_FLAG}")
endif()

# How the sanitized programs run, built into each of them (SanitizerDefaults.cpp,
# added by qivra_target_defaults) so that a program a test or script starts
# runs as ctest's do.
set(QIVRA_SANITIZER_DEFAULTS ${CMAKE_CURRENT_LIST_DIR}/SanitizerDefaults.cpp)

