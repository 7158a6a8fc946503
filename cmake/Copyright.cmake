# SPDX-License-Identifier: GPL-3.0-or-later
# The package's copyright file (Debian's machine-readable format): Tidora's licence and those of the
# parts it carries, their texts taken from the very files that came with each part, so the file says
# what the package holds. Written at configure time into TIDORA_COPYRIGHT_FILE.

# `file` from its first line matching `first` to its last line matching `last` (or its end), as the
# lines of a licence paragraph: each indented by a space, an empty one written " .".
function(tidora_licence_text out_var file first last)
  # Split by hand: semicolons and brackets in a text would otherwise break its lines apart or together.
  file(READ ${file} content)
  string(REPLACE ";" "<semicolon>" content "${content}")
  string(REPLACE "[" "<open>" content "${content}")
  string(REPLACE "]" "<close>" content "${content}")
  string(REPLACE "\n" ";" lines "${content}")
  set(text "")
  set(inside FALSE)
  foreach(line IN LISTS lines)
    if(NOT inside AND line MATCHES "${first}")
      set(inside TRUE)
    endif()
    if(NOT inside)
      continue()
    endif()
    # A licence inside a C comment loses its comment marks.
    if(file MATCHES "\\.c$")
      string(REGEX REPLACE "^ ?\\* ?" "" line "${line}")
    endif()
    string(STRIP "${line}" stripped)
    if(stripped STREQUAL "")
      string(APPEND text " .\n")
    else()
      string(REGEX REPLACE "[ \t]+$" "" line "${line}")
      string(APPEND text " ${line}\n")
    endif()
    if(NOT last STREQUAL "" AND line MATCHES "${last}")
      break()
    endif()
  endforeach()
  if(text STREQUAL "")
    message(FATAL_ERROR "${file} holds no licence text starting with '${first}'")
  endif()
  # No empty line at the end of a paragraph.
  string(REGEX REPLACE "( \\.\n)+$" "" text "${text}")
  string(REGEX REPLACE "\n$" "" text "${text}")
  string(REPLACE "<semicolon>" ";" text "${text}")
  string(REPLACE "<open>" "[" text "${text}")
  string(REPLACE "<close>" "]" text "${text}")
  set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

# The version in a package's package.json.
function(tidora_npm_version out_var package_json)
  file(READ ${package_json} json)
  string(JSON version GET "${json}" version)
  set(${out_var} ${version} PARENT_SCOPE)
endfunction()

set(icons_dir ${CMAKE_SOURCE_DIR}/resources/icons/node_modules/@phosphor-icons/core)
set(font_dir ${CMAKE_SOURCE_DIR}/resources/fonts/node_modules/pretendard)
set(spng_dir ${CMAKE_SOURCE_DIR}/third_party/spng)

tidora_licence_text(TIDORA_BSD_TEXT ${spng_dir}/LICENSE "^Redistribution and use" "")
tidora_licence_text(TIDORA_LIBPNG_TEXT ${spng_dir}/spng.c "^\\* The software is supplied \"as is\""
  "source or altered source distribution")
tidora_licence_text(TIDORA_EXPAT_TEXT ${icons_dir}/LICENSE "^Permission is hereby granted" "")
tidora_licence_text(TIDORA_OFL_TEXT ${font_dir}/dist/LICENSE.txt "^SIL OPEN FONT LICENSE" "")

file(STRINGS ${icons_dir}/LICENSE icons_copyright REGEX "^Copyright \\(c\\) " LIMIT_COUNT 1)
string(REGEX REPLACE "^Copyright \\(c\\) " "" TIDORA_ICONS_COPYRIGHT "${icons_copyright}")
# The font's notice runs over two lines: the holder, then the reserved name.
file(STRINGS ${font_dir}/dist/LICENSE.txt font_notice LIMIT_COUNT 2)
list(JOIN font_notice " " TIDORA_FONT_COPYRIGHT)
string(REGEX REPLACE "^Copyright \\(c\\) " "" TIDORA_FONT_COPYRIGHT "${TIDORA_FONT_COPYRIGHT}")

file(READ ${icons_dir}/package.json icons_json)
string(JSON TIDORA_ICONS_NAME GET "${icons_json}" name)
tidora_npm_version(TIDORA_ICONS_VERSION ${icons_dir}/package.json)
tidora_npm_version(TIDORA_FONT_VERSION ${font_dir}/package.json)
file(STRINGS ${spng_dir}/README spng_release REGEX "^libspng [0-9.]+" LIMIT_COUNT 1)
string(REGEX MATCH "[0-9]+\\.[0-9]+\\.[0-9]+" TIDORA_SPNG_VERSION "${spng_release}")

set(TIDORA_COPYRIGHT_FILE ${CMAKE_BINARY_DIR}/package-doc/copyright)
configure_file(${CMAKE_SOURCE_DIR}/resources/desktop/copyright.in ${TIDORA_COPYRIGHT_FILE} @ONLY)
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${spng_dir}/LICENSE ${spng_dir}/README ${icons_dir}/LICENSE ${icons_dir}/package.json ${font_dir}/dist/LICENSE.txt
  ${font_dir}/package.json)
