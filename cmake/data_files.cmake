# SPDX-FileCopyrightText: 2026 The fangzhi developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Files the game is installed with, made at build time from data/ and debian/: the icon
# in its sizes (and compiled into the window), the AppStream metadata, the manual page and
# the compressed changelog. Every version and date in them comes from project() and the
# newest entry of debian/changelog.
set(FZ_APP_ID io.github.fangzhi.Fangzhi)
set(FANGZHI_HOMEPAGE "https://github.com/fangzhi/fangzhi" CACHE STRING "the game's home page")
set(FANGZHI_SCREENSHOT_URL "https://raw.githubusercontent.com/fangzhi/fangzhi/main/docs/screenshot.png"
  CACHE STRING "where software centres fetch the screenshot")
set(FANGZHI_LICENSE "GPL-3.0-or-later" CACHE STRING "SPDX licence of the game")
set(FZ_GENERATED ${CMAKE_BINARY_DIR}/generated)

# The newest changelog entry names the release: it must be this version, and its date is
# the release date of the metadata and the manual page.
# The source package is native (the game is its own upstream), so the version has no
# Debian revision.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS debian/changelog)
file(STRINGS debian/changelog FZ_CHANGELOG_HEAD LIMIT_COUNT 1)
if(NOT FZ_CHANGELOG_HEAD MATCHES "^fangzhi \\(([0-9.]+)\\) ")
  message(FATAL_ERROR "debian/changelog must start with an entry: fangzhi (VERSION) ...")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "debian/changelog's newest entry is ${CMAKE_MATCH_1}, the project is ${PROJECT_VERSION}")
endif()
file(STRINGS debian/changelog FZ_CHANGELOG_SIGNED REGEX "^ -- " LIMIT_COUNT 1)
if(NOT FZ_CHANGELOG_SIGNED MATCHES ", ([0-9][0-9]?) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "debian/changelog: the newest entry has no date line")
endif()
set(FZ_MONTHS Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND FZ_MONTHS ${CMAKE_MATCH_2} month)
math(EXPR month "${month} + 1")
set(day ${CMAKE_MATCH_1})
string(LENGTH "${day}" day_length)
if(day_length EQUAL 1)
  set(day 0${day})
endif()
if(month LESS 10)
  set(month 0${month})
endif()
set(FZ_RELEASE_DATE ${CMAKE_MATCH_3}-${month}-${day})

find_program(FZ_RSVG_CONVERT rsvg-convert)
if(NOT FZ_RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert renders the icon: install librsvg2-bin (scripts/deps.sh does)")
endif()
find_program(FZ_GZIP gzip REQUIRED)

set(FZ_ICON_SVG ${PROJECT_SOURCE_DIR}/data/icons/fangzhi.svg)
set(FZ_ICON_SIZES 64 128 256)
set(FZ_DATA_OUTPUTS)
foreach(size ${FZ_ICON_SIZES})
  set(png ${FZ_GENERATED}/icons/${size}x${size}/${FZ_APP_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${FZ_GENERATED}/icons/${size}x${size}
    COMMAND ${FZ_RSVG_CONVERT} --width ${size} --height ${size} --format png --output ${png} ${FZ_ICON_SVG}
    DEPENDS ${FZ_ICON_SVG}
    COMMENT "Rendering the ${size} px icon")
  list(APPEND FZ_DATA_OUTPUTS ${png})
endforeach()

# The window's own icon: the 128 px picture, compiled into the module.
set(FZ_WINDOW_ICON_HEADER ${FZ_GENERATED}/front/window_icon_png.h)
add_custom_command(OUTPUT ${FZ_WINDOW_ICON_HEADER}
  COMMAND ${CMAKE_COMMAND} -DIN=${FZ_GENERATED}/icons/128x128/${FZ_APP_ID}.png
    -DOUT=${FZ_WINDOW_ICON_HEADER} -DNAME=kWindowIconPng -DSOURCE=data/icons/fangzhi.svg
    -P ${PROJECT_SOURCE_DIR}/cmake/embed.cmake
  DEPENDS ${FZ_GENERATED}/icons/128x128/${FZ_APP_ID}.png ${PROJECT_SOURCE_DIR}/cmake/embed.cmake)
target_sources(fangzhi_front_objs PRIVATE ${FZ_WINDOW_ICON_HEADER})
target_include_directories(fangzhi_front_objs PRIVATE ${FZ_GENERATED})

configure_file(data/${FZ_APP_ID}.metainfo.xml.in ${FZ_GENERATED}/${FZ_APP_ID}.metainfo.xml @ONLY)
configure_file(data/fangzhi.6.in ${FZ_GENERATED}/fangzhi.6 @ONLY)

# Compressed without name or time, so the same sources give the same bytes.
function(fz_gzip in out)
  add_custom_command(OUTPUT ${out}
    COMMAND ${FZ_GZIP} -9 -n -c ${in} > ${out}
    DEPENDS ${in} VERBATIM)
endfunction()
fz_gzip(${FZ_GENERATED}/fangzhi.6 ${FZ_GENERATED}/fangzhi.6.gz)
fz_gzip(${PROJECT_SOURCE_DIR}/debian/changelog ${FZ_GENERATED}/changelog.gz)
list(APPEND FZ_DATA_OUTPUTS ${FZ_GENERATED}/fangzhi.6.gz ${FZ_GENERATED}/changelog.gz)
add_custom_target(fangzhi_data ALL DEPENDS ${FZ_DATA_OUTPUTS})
