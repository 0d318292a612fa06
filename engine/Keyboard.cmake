# Sources of the engine's keyboard listening, included by engine/CMakeLists.txt.
set(QIVRA_ENGINE_KEYBOARD_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ContextHotkeyPolicy.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HotkeyManager.cpp
)
