# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a fresh prefix and checks what a package would hold: the layout, the icon
# sizes, the localised desktop entry, the release named in the metainfo, the copyright file and the
# manual page, and a program that answers on the command line without a display.
#   cmake -DBUILD=… -DPREFIX=… -DAPP_ID=… -DVERSION=… -DICON_SIZES=… -P InstallCheck.cmake
function(fail what)
  message(FATAL_ERROR "${what}")
endfunction()

file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX} RESULT_VARIABLE status
  OUTPUT_QUIET)
if(NOT status EQUAL 0)
  fail("cmake --install into ${PREFIX} failed: ${status}")
endif()

set(expected bin/tidora share/applications/${APP_ID}.desktop share/metainfo/${APP_ID}.metainfo.xml
  share/icons/hicolor/scalable/apps/${APP_ID}.svg share/doc/tidora/Pretendard-LICENSE.txt
  share/doc/tidora/phosphor-icons-LICENSE.txt share/doc/tidora/copyright share/doc/tidora/changelog.Debian.gz
  share/lintian/overrides/tidora share/man/man1/tidora.1.gz)
foreach(weight Regular Medium SemiBold Bold)
  list(APPEND expected share/tidora/fonts/Pretendard-${weight}.otf)
endforeach()
foreach(file IN LISTS expected)
  if(NOT EXISTS ${PREFIX}/${file})
    fail("not installed: ${file}")
  endif()
endforeach()

# Each bitmap is rendered at its folder's size (a PNG's width and height follow its 16-byte header).
foreach(size IN LISTS ICON_SIZES)
  set(png ${PREFIX}/share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png)
  if(NOT EXISTS ${png})
    fail("not installed: ${png}")
  endif()
  file(READ ${png} header OFFSET 16 LIMIT 8 HEX)
  string(SUBSTRING ${header} 0 8 w)
  string(SUBSTRING ${header} 8 8 h)
  math(EXPR w "0x${w}")
  math(EXPR h "0x${h}")
  if(NOT w EQUAL size OR NOT h EQUAL size)
    fail("${png} is ${w}x${h}, not ${size}x${size}")
  endif()
endforeach()

file(READ ${PREFIX}/share/applications/${APP_ID}.desktop desktop)
foreach(line "StartupWMClass=${APP_ID}\n" "Icon=${APP_ID}\n" "Comment[ko]=" "Comment[de]=" "GenericName[ja]="
    "\nKeywords=disk;" "Keywords[de]=" "Keywords[ko]=")
  string(FIND "${desktop}" "${line}" at)
  if(at EQUAL -1)
    fail("the desktop entry lacks ${line}")
  endif()
endforeach()

file(READ ${PREFIX}/share/metainfo/${APP_ID}.metainfo.xml metainfo)
if(NOT metainfo MATCHES "<release version=\"([^\"]+)\"" OR NOT CMAKE_MATCH_1 STREQUAL VERSION)
  fail("the metainfo's newest release is '${CMAKE_MATCH_1}', the program's version ${VERSION}")
endif()

# Tidora's own licence first, then every part the package carries, each with its licence's text.
file(READ ${PREFIX}/share/doc/tidora/copyright copyright)
foreach(part "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
    "Files: *\nCopyright: " "License: GPL-3.0-or-later\n" "License: BSD-2-Clause\n Redistribution"
    "License: Expat\n Permission" "License: OFL-1.1\n SIL OPEN FONT LICENSE" "License: libpng-2.0\n The software")
  string(FIND "${copyright}" "${part}" at)
  if(at EQUAL -1)
    fail("the copyright file lacks '${part}'")
  endif()
endforeach()

execute_process(COMMAND gzip -dc ${PREFIX}/share/man/man1/tidora.1.gz OUTPUT_VARIABLE man RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT man MATCHES "\n\\.TH TIDORA 1 [^\n]*Tidora ${VERSION}" OR NOT man MATCHES "\\\\-\\\\-home")
  fail("the manual page is not the program's help: ${man}")
endif()

# No display at all: the answers come before the toolkit looks for one.
set(bare ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM)
execute_process(COMMAND ${bare} ${PREFIX}/bin/tidora --version RESULT_VARIABLE status OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT out STREQUAL "Tidora ${VERSION}\n")
  fail("tidora --version: status ${status}, printed '${out}' '${err}'")
endif()
execute_process(COMMAND ${bare} ${PREFIX}/bin/tidora --help RESULT_VARIABLE status OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT out MATCHES "--home DIR")
  fail("tidora --help: status ${status}, printed '${out}' '${err}'")
endif()
execute_process(COMMAND ${bare} ${PREFIX}/bin/tidora --no-such-option RESULT_VARIABLE status OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
if(NOT status EQUAL 2 OR NOT out STREQUAL "" OR NOT err MATCHES "^tidora: [^\n]*--no-such-option[^\n]*\n$")
  fail("tidora --no-such-option: status ${status}, printed '${out}' '${err}'")
endif()

file(REMOVE_RECURSE ${PREFIX})
message(STATUS "installed into a prefix: ${APP_ID} ${VERSION}, answers without a display")
