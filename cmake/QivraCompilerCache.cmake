# ccache, when installed, with paths taken relative to the source root: a
# fresh clone in another folder (CI's) hits what this tree already compiled.
# Compiler output carries no absolute source paths (-ffile-prefix-map), so the
# working folder need not be part of the key either.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    set(QIVRA_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}
        CCACHE_NOHASHDIR=1 ${CCACHE_PROGRAM})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${QIVRA_COMPILER_LAUNCHER})
    set(CMAKE_C_COMPILER_LAUNCHER ${QIVRA_COMPILER_LAUNCHER})
endif()
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=)
