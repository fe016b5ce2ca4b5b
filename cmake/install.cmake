# SPDX-FileCopyrightText: 2026 The fangzhi developers
# SPDX-License-Identifier: GPL-3.0-or-later
# What `cmake --install` puts where (GNU directories under any prefix). The Debian package
# (debian/, scripts/package.sh) installs the same through debhelper, the program in games/.
install(TARGETS fangzhi RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS fangzhi_front LIBRARY DESTINATION ${FZ_MODULE_DIR})
# A stripped install (`cmake --install --strip`) strips as Debian's own packages are: also the compiler's version notes (.comment, .note), which strip keeps.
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
# The documents: README, console reference, licence and changelog. A Debian build leaves
# them to debhelper, which installs them as Debian's documentation folder has them.
option(FANGZHI_INSTALL_DOCS "Install the README, the console reference, the licence and the changelog" ON)
if(FANGZHI_INSTALL_DOCS)
  install(FILES README.md docs/console.md LICENSE ${FZ_GENERATED}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()
