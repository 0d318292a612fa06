# What `make install` puts under the prefix, and the Debian package built
# from the same rules (`make deb`). Everything is in one component, so the
# install rules of sources built inside the tree (whisper.cpp) install
# nothing of theirs: `cmake --install BUILD --component qivra-pro`.
#
# PREFIX/bin                          the three programs
# PREFIX/lib/qivra-pro                the program's modules and the libraries
#                                     of this project they load (RUNPATH $ORIGIN)
# PREFIX/share/applications           the desktop entry (qivra:// links)
# PREFIX/share/icons/hicolor          the icon at the usual sizes and scalable
# PREFIX/share/metainfo               the AppStream description
# PREFIX/share/man/man1               a page for each program
# PREFIX/share/doc/qivra-pro          copyright and changelog
# PREFIX/share/qivra-pro              the manual (manual.html) and the skill
#                                     catalogue's packages (skills/)
set(QIVRA_COMPONENT qivra-pro)
set(QIVRA_CONTACT "Halvane <support@halvane.com>")

# Every shared library and module of the product's folders, tests apart.
function(qivra_installed_libraries directory out)
    get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
    set(found)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "SHARED_LIBRARY" OR type STREQUAL "MODULE_LIBRARY")
            list(APPEND found ${target})
        endif()
    endforeach()
    foreach(subdirectory IN LISTS subdirectories)
        qivra_installed_libraries(${subdirectory} more)
        list(APPEND found ${more})
    endforeach()
    set(${out} ${found} PARENT_SCOPE)
endfunction()

set(qivraLibraries)
foreach(dir platform models plugins coach engine mcp editor coach-agent app share tools)
    if(EXISTS ${PROJECT_SOURCE_DIR}/${dir}/CMakeLists.txt)
        qivra_installed_libraries(${PROJECT_SOURCE_DIR}/${dir} libraries)
        list(APPEND qivraLibraries ${libraries})
    endif()
endforeach()
set(qivraPrograms qivra-pro QivraProMCP qivra-share)
set_target_properties(${qivraPrograms} PROPERTIES INSTALL_RPATH "$ORIGIN/../${QIVRA_PRIVATE_LIBDIR}")

install(TARGETS ${qivraPrograms} RUNTIME DESTINATION bin COMPONENT ${QIVRA_COMPONENT})
install(TARGETS ${qivraLibraries}
    LIBRARY DESTINATION ${QIVRA_PRIVATE_LIBDIR} COMPONENT ${QIVRA_COMPONENT} NAMELINK_SKIP)

# The desktop entry names the installed program by its full path, so links
# open it whether or not the prefix's bin is on the session's PATH. The
# prefix is known only when installing (--prefix, CPack's staging).
install(CODE "set(QIVRA_DESKTOP_TEMPLATE \"${PROJECT_SOURCE_DIR}/app/qivra-pro.desktop.in\")
              set(QIVRA_DESKTOP_STAGE \"${PROJECT_BINARY_DIR}/install\")"
        COMPONENT ${QIVRA_COMPONENT})
install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/InstallDesktopEntry.cmake COMPONENT ${QIVRA_COMPONENT})

foreach(size 16 24 32 48 64 128 256)
    install(FILES ${PROJECT_SOURCE_DIR}/data/icons/${size}x${size}/qivra-pro.png
        DESTINATION share/icons/hicolor/${size}x${size}/apps COMPONENT ${QIVRA_COMPONENT})
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/data/icons/qivra-pro.svg
    DESTINATION share/icons/hicolor/scalable/apps COMPONENT ${QIVRA_COMPONENT})
# The AppStream description and the man pages name the project's version.
set(qivraStage ${PROJECT_BINARY_DIR}/install)
configure_file(${PROJECT_SOURCE_DIR}/data/com.halvane.QivraPro.metainfo.xml.in
    ${qivraStage}/com.halvane.QivraPro.metainfo.xml @ONLY)
install(FILES ${qivraStage}/com.halvane.QivraPro.metainfo.xml
    DESTINATION share/metainfo COMPONENT ${QIVRA_COMPONENT})
# Man pages and the changelog go in compressed, as Debian's tools expect
# (gzip -n: the same bytes on every build).
string(TIMESTAMP qivraChangelogDate "%a, %d %b %Y %H:%M:%S +0000" UTC)
file(WRITE ${qivraStage}/changelog
    "qivra-pro (${PROJECT_VERSION}) unstable; urgency=medium\n\n"
    "  * Qivra Pro ${PROJECT_VERSION}.\n\n"
    " -- ${QIVRA_CONTACT}  ${qivraChangelogDate}\n")
set(qivraCompressed)
foreach(name qivra-pro.1 QivraProMCP.1 qivra-share.1)
    configure_file(${PROJECT_SOURCE_DIR}/data/man/${name}.in ${qivraStage}/${name} @ONLY)
    add_custom_command(OUTPUT ${qivraStage}/${name}.gz
        COMMAND gzip -n -9 -c ${qivraStage}/${name} > ${qivraStage}/${name}.gz
        DEPENDS ${qivraStage}/${name} VERBATIM)
    list(APPEND qivraCompressed ${qivraStage}/${name}.gz)
endforeach()
add_custom_command(OUTPUT ${qivraStage}/changelog.gz
    COMMAND gzip -n -9 -c ${qivraStage}/changelog > ${qivraStage}/changelog.gz
    DEPENDS ${qivraStage}/changelog VERBATIM)
add_custom_target(QivraInstallFiles ALL DEPENDS ${qivraCompressed} ${qivraStage}/changelog.gz)
install(FILES ${qivraCompressed} DESTINATION share/man/man1 COMPONENT ${QIVRA_COMPONENT})
install(FILES ${qivraStage}/changelog.gz ${PROJECT_SOURCE_DIR}/data/copyright
    DESTINATION share/doc/qivra-pro COMPONENT ${QIVRA_COMPONENT})

# The programs read these from the build tree's copy when run from there.
install(DIRECTORY ${QIVRA_PROGRAM_DATA}/ DESTINATION share/qivra-pro COMPONENT ${QIVRA_COMPONENT})

include(QivraPackage)
