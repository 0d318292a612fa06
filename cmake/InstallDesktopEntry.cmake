# Run by `cmake --install`: writes the desktop entry for the prefix being
# installed into and installs it (so the manifest lists it). The entry
# names the installed program by its full path, so links open it whether or
# not the prefix's bin folder is on the session's PATH.
set(program "${CMAKE_INSTALL_PREFIX}/bin/qivra-pro")
# Exec= takes the path as one plain argument: refuse what it would need to quote.
if(program MATCHES "[ \t\"'$`%]" OR program MATCHES "\\\\")
    message(FATAL_ERROR "The prefix ${CMAKE_INSTALL_PREFIX} holds characters a desktop "
                        "entry's Exec= line cannot carry plainly; choose another prefix.")
endif()
file(READ "${QIVRA_DESKTOP_TEMPLATE}" entry)
string(REPLACE "@QIVRA_PRO@" "${program}" entry "${entry}")
# Staged apart for each destination, so installs into two places at once
# (make install, make deb) never take each other's entry.
string(SHA1 destination "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(staged "${QIVRA_DESKTOP_STAGE}/${destination}/qivra-pro.desktop")
file(WRITE "${staged}" "${entry}")
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications" TYPE FILE FILES "${staged}")
