# Unity batches of the product's own targets. Each target that
# qivra_target_defaults registers compiles its C++ sources in batches of about
# QIVRA_UNITY_BATCH_BYTES of source each (a batch's cost follows its size far
# more than its count of files), so the Qt, nlohmann and GoogleTest headers
# are parsed once a batch. The batch files include their sources by their path
# below the source root, never an absolute one: a clone in another folder makes
# the same batch files, and the compiler cache hits what this tree compiled.
# A target whose folders each keep their file-local names to themselves sets
# QIVRA_UNITY_BY_FOLDER: no batch then holds two folders' sources.
set(QIVRA_UNITY_BATCH_BYTES 65536)
# The C++ that qmlcachegen writes for each QML file does not exist while
# configuring, so it is batched by count: each file includes Qt's private QML
# headers, which cost more than its own code, and keeps its names in a
# namespace of its own.
set(QIVRA_UNITY_QML_BATCH_FILES 32)

# qivra_unity_register(<target>): batch the target's sources at the end of
# configuring, when all of them are known.
function(qivra_unity_register target)
    if(NOT QIVRA_UNITY)
        return()
    endif()
    set_property(GLOBAL APPEND PROPERTY QIVRA_UNITY_TARGETS ${target})
endfunction()

# Whether <source> of <target> may share a batch: no sources CMake's own unity
# build would leave alone either (their own flags, or marked to skip).
# <path> is absolute: a relative one would be read against the folder that
# calls, not the target's.
function(qivra_unity_batchable target path out)
    set(${out} FALSE PARENT_SCOPE)
    if(NOT path MATCHES "\\.(cpp|cc|cxx)$")
        return()
    endif()
    foreach(property SKIP_UNITY_BUILD_INCLUSION HEADER_FILE_ONLY GENERATED COMPILE_OPTIONS
                     COMPILE_DEFINITIONS COMPILE_FLAGS INCLUDE_DIRECTORIES)
        get_source_file_property(value ${path} TARGET_DIRECTORY ${target} ${property})
        if(value)
            return()
        endif()
    endforeach()
    set(${out} TRUE PARENT_SCOPE)
endfunction()

# qivra_unity_write_batch(<target> <name> <content> <out>): the batch file
# QivraUnity/<name>.cpp of <target>, compiled in its place; <out> is its path.
function(qivra_unity_write_batch target name content out)
    get_target_property(binaryDir ${target} BINARY_DIR)
    set(file ${binaryDir}/QivraUnity/${name}.cpp)
    # Written only when it changes, so a reconfigure rebuilds nothing.
    file(CONFIGURE OUTPUT ${file} CONTENT "// Made by cmake/QivraUnity.cmake.\n${content}")
    target_sources(${target} PRIVATE ${file})
    set(${out} ${file} PARENT_SCOPE)
endfunction()

# One batch of qmlcachegen's files; they are made before it compiles.
function(qivra_unity_qml_batch target index content files)
    qivra_unity_write_batch(${target} ${target}_qml_${index} "${content}" file)
    set_source_files_properties(${file} TARGET_DIRECTORY ${target} PROPERTIES OBJECT_DEPENDS "${files}")
    qivra_sanitize_generated_qml(${target} ${file})
endfunction()

function(qivra_unity_batch_target target)
    get_target_property(unity ${target} UNITY_BUILD)
    if(NOT unity)
        return()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(sourceDir ${target} SOURCE_DIR)
    get_target_property(binaryDir ${target} BINARY_DIR)
    set(batches "")
    set(batch "")
    set(batchBytes 0)
    set(qmlBatch "")
    set(qmlFiles "")
    set(qmlIndex 0)
    get_target_property(byFolder ${target} QIVRA_UNITY_BY_FOLDER)
    set(batchFolder "")
    foreach(source IN LISTS sources)
        if(source MATCHES "^\\$<")
            continue()
        endif()
        get_filename_component(path "${source}" ABSOLUTE BASE_DIR ${sourceDir})
        if(path MATCHES "/\\.rcc/qmlcache/.+_qml\\.cpp$")
            # Included from QivraUnity/ beside .rcc/, the same in every clone.
            file(RELATIVE_PATH relative ${binaryDir}/QivraUnity ${path})
            string(APPEND qmlBatch "#include \"${relative}\"\n")
            list(APPEND qmlFiles ${path})
            set_source_files_properties(${path} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
            list(LENGTH qmlFiles qmlCount)
            if(qmlCount EQUAL QIVRA_UNITY_QML_BATCH_FILES)
                qivra_unity_qml_batch(${target} ${qmlIndex} "${qmlBatch}" "${qmlFiles}")
                math(EXPR qmlIndex "${qmlIndex} + 1")
                set(qmlBatch "")
                set(qmlFiles "")
            endif()
            continue()
        endif()
        qivra_unity_batchable(${target} ${path} batchable)
        if(NOT batchable)
            continue()
        endif()
        file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${path})
        if(relative MATCHES "^\\.\\./")
            continue()
        endif()
        file(SIZE ${path} bytes)
        math(EXPR after "${batchBytes} + ${bytes}")
        get_filename_component(folder ${path} DIRECTORY)
        set(full FALSE)
        if(after GREATER QIVRA_UNITY_BATCH_BYTES OR (byFolder AND NOT folder STREQUAL batchFolder))
            set(full TRUE)
        endif()
        set(batchFolder ${folder})
        if(batchBytes GREATER 0 AND full)
            list(APPEND batches "${batch}")
            set(batch "")
            set(batchBytes 0)
        endif()
        string(APPEND batch "#include \"${relative}\"\n")
        math(EXPR batchBytes "${batchBytes} + ${bytes}")
        set_source_files_properties(${path} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
    endforeach()
    if(batch)
        list(APPEND batches "${batch}")
    endif()
    if(qmlFiles)
        qivra_unity_qml_batch(${target} ${qmlIndex} "${qmlBatch}" "${qmlFiles}")
    endif()
    set(index 0)
    foreach(batch IN LISTS batches)
        qivra_unity_write_batch(${target} ${target}_${index} "${batch}" file)
        math(EXPR index "${index} + 1")
    endforeach()
    set_target_properties(${target} PROPERTIES UNITY_BUILD OFF)
endfunction()

function(qivra_unity_batch_all)
    get_property(targets GLOBAL PROPERTY QIVRA_UNITY_TARGETS)
    foreach(target IN LISTS targets)
        qivra_unity_batch_target(${target})
    endforeach()
endfunction()

if(QIVRA_UNITY)
    cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL qivra_unity_batch_all)
endif()
