# SPDX-License-Identifier: GPL-3.0-or-later
# Tidora as a Linux desktop application: the install layout, the desktop entry, the AppStream
# metainfo, the icon in the hicolor theme, the Debian package and the tests that check them.
# Included by the top-level CMakeLists.txt once the program and the tests are defined.
include(GNUInstallDirs)

# The desktop entry, the metainfo, the icon, the window class and the D-Bus name all carry the
# bundle identifier from Info.ini, and the package its version, so both are written once.
file(STRINGS ${CMAKE_SOURCE_DIR}/resources/Info.ini info_lines REGEX "^[A-Za-z]+=")
foreach(line IN LISTS info_lines)
  if(line MATCHES "^([A-Za-z]+)=(.*)$")
    set(TIDORA_INFO_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
  endif()
endforeach()
set(TIDORA_APP_ID ${TIDORA_INFO_CFBundleIdentifier})
set(TIDORA_VERSION ${TIDORA_INFO_CFBundleShortVersionString})
set(TIDORA_WEBSITE ${TIDORA_INFO_TidoraWebsite})
set(TIDORA_BUG_TRACKER ${TIDORA_INFO_TidoraBugTracker})
set(TIDORA_SOURCE ${TIDORA_INFO_TidoraSource})
set(TIDORA_MAINTAINER ${TIDORA_INFO_TidoraMaintainer})
# The Debian revision of the package of this version: the changelog and CPack both name it.
set(TIDORA_PACKAGE_RELEASE 1)
if(NOT TIDORA_APP_ID OR NOT TIDORA_VERSION OR NOT TIDORA_WEBSITE OR NOT TIDORA_BUG_TRACKER OR NOT TIDORA_SOURCE
   OR NOT TIDORA_MAINTAINER MATCHES "^[^<>]+ <[^<>@ ]+@[^<>@ ]+>$")
  message(FATAL_ERROR "resources/Info.ini lacks CFBundleIdentifier, CFBundleShortVersionString, TidoraWebsite, "
    "TidoraBugTracker, TidoraSource or TidoraMaintainer (\"Name <address>\")")
endif()
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/Info.ini)

# The program finds its data relative to itself, so any prefix works, the package's /usr included.
set(TIDORA_DATA_DIR ${CMAKE_INSTALL_DATADIR}/tidora)
file(RELATIVE_PATH TIDORA_DATA_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/tidora)
set_property(SOURCE ${CMAKE_SOURCE_DIR}/src/ui/Fonts.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  TIDORA_DATA_FROM_BIN="${TIDORA_DATA_FROM_BIN}")

install(TARGETS tidora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
foreach(weight Regular Medium SemiBold Bold)
  install(FILES ${CMAKE_BINARY_DIR}/fonts/Pretendard-${weight}.otf DESTINATION ${TIDORA_DATA_DIR}/fonts)
endforeach()
# The font's, the symbols' and libspng's licences ask to travel with every copy; the copyright file
# names every licence in the package, Tidora's own first.
set(TIDORA_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/tidora)
include(${CMAKE_CURRENT_LIST_DIR}/Copyright.cmake)
install(FILES ${TIDORA_COPYRIGHT_FILE} DESTINATION ${TIDORA_DOC_DIR})
include(${CMAKE_CURRENT_LIST_DIR}/Changelog.cmake)
add_custom_command(OUTPUT ${TIDORA_CHANGELOG_FILE}.gz COMMAND gzip -9nkf ${TIDORA_CHANGELOG_FILE}
  DEPENDS ${TIDORA_CHANGELOG_FILE} VERBATIM)
install(FILES ${TIDORA_CHANGELOG_FILE}.gz DESTINATION ${TIDORA_DOC_DIR})
# What lintian says of the package that does not apply to it, and why.
install(FILES ${CMAKE_SOURCE_DIR}/resources/desktop/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
  RENAME tidora)
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/resources/desktop/tidora.metainfo.xml.in)
install(FILES ${TIDORA_FONT_DIR}/../../LICENSE.txt DESTINATION ${TIDORA_DOC_DIR} RENAME Pretendard-LICENSE.txt)
install(FILES ${TIDORA_ICON_ASSETS}/../LICENSE DESTINATION ${TIDORA_DOC_DIR} RENAME phosphor-icons-LICENSE.txt)
install(FILES ${CMAKE_SOURCE_DIR}/third_party/spng/LICENSE DESTINATION ${TIDORA_DOC_DIR} RENAME libspng-LICENSE.txt)

# The desktop entry and the metainfo: their texts in every language come from the translation tables.
set(desktop_in ${CMAKE_SOURCE_DIR}/resources/desktop)
set(desktop_out ${CMAKE_BINARY_DIR}/desktop)
configure_file(${desktop_in}/tidora.desktop.in ${desktop_out}/tidora.desktop.in @ONLY)
configure_file(${desktop_in}/tidora.metainfo.xml.in ${desktop_out}/tidora.metainfo.xml.in @ONLY)
add_executable(tidora-desktop-texts ${CMAKE_SOURCE_DIR}/src/app/desktop/desktop-texts.cpp)
target_link_libraries(tidora-desktop-texts PRIVATE tidora_core)
set(TIDORA_DESKTOP_FILE ${desktop_out}/${TIDORA_APP_ID}.desktop)
set(TIDORA_METAINFO_FILE ${desktop_out}/${TIDORA_APP_ID}.metainfo.xml)
add_custom_command(OUTPUT ${TIDORA_DESKTOP_FILE} ${TIDORA_METAINFO_FILE}
  COMMAND tidora-desktop-texts ${desktop_out}/tidora.desktop.in ${TIDORA_DESKTOP_FILE}
  COMMAND tidora-desktop-texts ${desktop_out}/tidora.metainfo.xml.in ${TIDORA_METAINFO_FILE}
  DEPENDS tidora-desktop-texts ${desktop_out}/tidora.desktop.in ${desktop_out}/tidora.metainfo.xml.in
  COMMENT "Writing the desktop entry and the AppStream metainfo" VERBATIM)
install(FILES ${TIDORA_DESKTOP_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TIDORA_METAINFO_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icon: the SVG as drawn, and the bitmap sizes rendered from it, never kept by hand.
find_program(TIDORA_RSVG_CONVERT rsvg-convert)
if(NOT TIDORA_RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert renders the application icon: run scripts/setup first")
endif()
set(icon_svg ${desktop_in}/tidora.svg)
set(TIDORA_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(icon_pngs)
foreach(size IN LISTS TIDORA_ICON_SIZES)
  set(dir ${CMAKE_BINARY_DIR}/icons/hicolor/${size}x${size}/apps)
  add_custom_command(OUTPUT ${dir}/${TIDORA_APP_ID}.png
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${TIDORA_RSVG_CONVERT} --width ${size} --height ${size} --output ${dir}/${TIDORA_APP_ID}.png ${icon_svg}
    DEPENDS ${icon_svg} VERBATIM)
  list(APPEND icon_pngs ${dir}/${TIDORA_APP_ID}.png)
  install(FILES ${dir}/${TIDORA_APP_ID}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${icon_svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${TIDORA_APP_ID}.svg)

# The manual page, made from the program's --help and dated by the newest release in the metainfo.
file(STRINGS ${desktop_in}/tidora.metainfo.xml.in release_line REGEX "<release version=" LIMIT_COUNT 1)
if(NOT release_line MATCHES "date=\"([0-9-]+)\"")
  message(FATAL_ERROR "the metainfo names no release date for the manual page")
endif()
set(TIDORA_RELEASE_DATE ${CMAKE_MATCH_1})
set(man_page ${CMAKE_BINARY_DIR}/man/tidora.1)
add_custom_command(OUTPUT ${man_page}.gz
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:tidora> -DOUT=${man_page} -DVERSION=${TIDORA_VERSION}
    -DDATE=${TIDORA_RELEASE_DATE} "-DSUMMARY=disk clean-up that moves only what you confirm to the Trash"
    -P ${CMAKE_CURRENT_LIST_DIR}/ManPage.cmake
  COMMAND gzip -9nkf ${man_page}
  DEPENDS tidora ${CMAKE_CURRENT_LIST_DIR}/ManPage.cmake
  COMMENT "Writing the manual page from tidora --help" VERBATIM)
install(FILES ${man_page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

add_custom_target(tidora_desktop_files ALL DEPENDS ${TIDORA_DESKTOP_FILE} ${TIDORA_METAINFO_FILE} ${icon_pngs}
  ${man_page}.gz ${TIDORA_CHANGELOG_FILE}.gz)

include(${CMAKE_CURRENT_LIST_DIR}/Package.cmake)

# What a packager relies on: both files validate, and an install into a prefix runs without a display.
# The validators come with the test tools (`scripts/setup test`); building and running need neither,
# so without them the build goes on and only their tests fail, saying what is missing.
if(TIDORA_TESTS)
  foreach(tool desktop-file-validate appstreamcli)
    find_program(TIDORA_TOOL_${tool} ${tool})
    if(NOT TIDORA_TOOL_${tool})
      set(TIDORA_TOOL_${tool} sh -c "echo '${tool} is missing: run scripts/setup test'; exit 1" ${tool})
    endif()
  endforeach()
  add_test(NAME install.desktop-entry COMMAND ${TIDORA_TOOL_desktop-file-validate} ${TIDORA_DESKTOP_FILE})
  # Anything it says fails, hints included.
  set_tests_properties(install.desktop-entry PROPERTIES FAIL_REGULAR_EXPRESSION "(error|warning|hint):")
  add_test(NAME install.metainfo COMMAND ${TIDORA_TOOL_appstreamcli} validate --no-net --explain ${TIDORA_METAINFO_FILE})
  add_test(NAME install.prefix COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR} -DPREFIX=${CMAKE_BINARY_DIR}/install-check
    -DAPP_ID=${TIDORA_APP_ID} -DVERSION=${TIDORA_VERSION} "-DICON_SIZES=${TIDORA_ICON_SIZES}"
    -P ${CMAKE_CURRENT_LIST_DIR}/InstallCheck.cmake)
  set_tests_properties(install.prefix PROPERTIES TIMEOUT 120)
endif()

# Every source of ours names its licence in its first lines (scripts/spdx adds the line); `make test`
# runs `license.spdx`, which lists any source without it.
option(TIDORA_CHECK_SPDX "Fail the tests while a source file lacks its SPDX licence line" ON)
if(TIDORA_TESTS AND TIDORA_CHECK_SPDX)
  add_test(NAME license.spdx COMMAND ${CMAKE_SOURCE_DIR}/scripts/spdx --check WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
endif()
