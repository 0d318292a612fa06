# Sources of the engine core's run path, included by engine/CMakeLists.txt.
set(QIVRA_ENGINE_CORE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/DebugLog.cpp
)
