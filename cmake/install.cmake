# What `cmake --install` puts where (GNU directories under any prefix), and the Debian
# package CPack builds from the same rules (scripts/package.sh).
install(TARGETS fangzhi RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS fangzhi_front LIBRARY DESTINATION ${FZ_MODULE_DIR})
# A stripped install (`cmake --install --strip`, and the package) strips as Debian's own
# packages are: also the compiler's version notes (.comment, .note), which strip keeps.
foreach(binary "${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:fangzhi>"
               "${FZ_MODULE_DIR}/$<TARGET_FILE_NAME:fangzhi_front>")
  install(CODE "if(CMAKE_INSTALL_DO_STRIP)
    set(binary \"${binary}\")
    if(NOT IS_ABSOLUTE \"\${binary}\")
      set(binary \"\${CMAKE_INSTALL_PREFIX}/\${binary}\")
    endif()
    execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
      \"\$ENV{DESTDIR}\${binary}\" COMMAND_ERROR_IS_FATAL ANY)
  endif()")
endforeach()
install(FILES data/${FZ_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${FZ_GENERATED}/${FZ_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES data/icons/fangzhi.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
  RENAME ${FZ_APP_ID}.svg)
foreach(size ${FZ_ICON_SIZES})
  install(FILES ${FZ_GENERATED}/icons/${size}x${size}/${FZ_APP_ID}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${FZ_GENERATED}/fangzhi.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES packaging/copyright ${FZ_GENERATED}/changelog.Debian.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(FANGZHI_MAINTAINER "fangzhi developers <fangzhi@users.noreply.github.com>" CACHE STRING "maintainer of the Debian package")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME fangzhi)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${FANGZHI_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "idle role-playing game of the Three Kingdoms")
set(CPACK_PACKAGE_DESCRIPTION "Your hero fights on its own, without end, against groups of six monsters
on the map where it stands, or against a single boss. Every monster felled
pays gold and experience and may drop a fruit; levels rise, and four growth
weapons level up by kills. Around the fights you travel a world of 38 maps,
keep a six-slot equipment bag, buy in the shop, craft and fuse at the forge,
and eat fruit for permanent bonuses. The game is in Chinese; it plays in a
window or headless on the console.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${FZ_DEBIAN_REVISION})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${FANGZHI_HOMEPAGE})
# The libraries come from dpkg-shlibdeps; the font is opened at run time, so it is named.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-zenhei | fonts-wqy-microhei")
include(CPack)
