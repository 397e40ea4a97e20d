# What `cmake --install` puts where, and the Debian package CPack makes of it.
include(GNUInstallDirs)

set(CROSS_APP_ID org.pharmacross.crossedit)

# The editor finds its shipped data in ../share/crosssign from its program.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/share/ DESTINATION ${CMAKE_INSTALL_DATADIR}/crosssign)
# The guide is made by the build; the home receives it with the rest of the shipped data.
install(FILES ${CROSS_GUIDE_DOCUMENTS} DESTINATION ${CMAKE_INSTALL_DATADIR}/crosssign/FAQ)

if(WIN32)
    # The Windows installer and the portable zip are made from this by
    # scripts/package --windows, which adds the DLLs, plugins and Qt's
    # translations; the simulator needs a pseudo-terminal and stays out.
    install(TARGETS crossedit crossctl RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES ${CROSS_ICON_DIR}/${CROSS_APP_ID}.ico DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME crossedit.ico)
    return()
endif()
install(TARGETS crossedit crossctl virtualsign RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

configure_file(${CMAKE_CURRENT_LIST_DIR}/${CROSS_APP_ID}.metainfo.xml
               ${CMAKE_BINARY_DIR}/packaging/${CROSS_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/${CROSS_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${CROSS_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CROSS_ICON_DIR}/${CROSS_APP_ID}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 24 32 48 64 128 256)
    install(FILES ${CROSS_ICON_DIR}/${size}x${size}/${CROSS_APP_ID}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/man/crossedit.1 ${PROJECT_SOURCE_DIR}/man/crossctl.1
              ${PROJECT_SOURCE_DIR}/man/virtualsign.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

install(FILES ${CMAKE_CURRENT_LIST_DIR}/crossctl.bash-completion
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME crossctl)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME crosssign)
set(CPACK_PACKAGE_VENDOR PharmaCross)
set(CPACK_PACKAGE_CONTACT "PharmaCross <support@pharmacross.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Editor and controller of LED pharmacy-cross signs")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The Qt and libzip runtimes; the platform plugins and Qt's own translations
# are separate packages in Debian.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6core6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6widgets6 (>= 6.4), libqt6network6 (>= 6.4), \
libqt6serialport6 (>= 6.4), libqt6sql6 (>= 6.4), libqt6sql6-sqlite (>= 6.4), libqt6concurrent6 (>= 6.4), \
qt6-qpa-plugins, qt6-translations-l10n, libzip4, fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
