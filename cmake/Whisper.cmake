# whisper.cpp, built from source inside the build tree (scripts/fetch-whisper
# unpacks the pinned, checksummed source; nothing of it is committed). A
# static libwhisper for the portable x86-64 baseline: no AVX, AVX2, FMA, F16C
# or BMI2, so any CI or user CPU runs it. Defines the target `qivra_whisper`.
if(TARGET qivra_whisper)
    return()
endif()

set(QIVRA_WHISPER_SOURCE ${CMAKE_BINARY_DIR}/_deps/whisper.cpp)
execute_process(
    COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/fetch-whisper ${QIVRA_WHISPER_SOURCE}
    RESULT_VARIABLE fetchResult)
if(NOT fetchResult EQUAL 0)
    message(FATAL_ERROR "Could not fetch the whisper.cpp source (scripts/fetch-whisper)")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/scripts/fetch-whisper)

enable_language(C)
if(CCACHE_PROGRAM AND NOT CMAKE_C_COMPILER_LAUNCHER)
    set(CMAKE_C_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()

block(SCOPE_FOR VARIABLES POLICIES)
    cmake_policy(SET CMP0077 NEW)
    set(CMAKE_POLICY_DEFAULT_CMP0077 NEW)
    set(BUILD_SHARED_LIBS OFF)
    foreach(option WHISPER_BUILD_EXAMPLES WHISPER_BUILD_TESTS WHISPER_BUILD_SERVER
                   WHISPER_ALL_WARNINGS WHISPER_CURL WHISPER_SDL2
                   GGML_NATIVE GGML_OPENMP GGML_AVX GGML_AVX2 GGML_FMA GGML_F16C GGML_BMI2
                   GGML_BACKEND_DL GGML_CPU_ALL_VARIANTS)
        set(${option} OFF CACHE BOOL "" FORCE)
    endforeach()
    # The product's sanitizers and fuzzing coverage have no business in the
    # model code, which runs optimised in every tree: tests transcribe with it.
    set(CMAKE_CXX_FLAGS "")
    set(CMAKE_C_FLAGS "")
    set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
    set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG")
    # ggml's sources are not written to share a translation unit.
    set(CMAKE_UNITY_BUILD OFF)
    add_subdirectory(${QIVRA_WHISPER_SOURCE} ${CMAKE_BINARY_DIR}/_deps/whisper-build
                     EXCLUDE_FROM_ALL SYSTEM)
endblock()

add_library(qivra_whisper INTERFACE)
target_link_libraries(qivra_whisper INTERFACE whisper)
