# Sources of the engine core's run path, included by engine/CMakeLists.txt.
set(QIVRA_ENGINE_CORE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/DebugLog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PluginRunner.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ShortcutExecutor.cpp
)
