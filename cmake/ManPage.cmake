# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the manual page from the program's own --help, so the two never disagree (build time):
#   cmake -DPROGRAM=… -DOUT=… -DVERSION=… -DDATE=… -DSUMMARY=… -P ManPage.cmake
# The help's first line is the usage, the lines up to the first empty one the description, the block
# under "Options:" the options (an option, two spaces or more, its text; deeper lines continue it),
# and what follows the closing notes.
cmake_minimum_required(VERSION 3.25)

# Text for troff: backslashes, hyphens and a leading dot or quote lose their meaning to it.
function(troff out_var text)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  if(text MATCHES "^[.']")
    set(text "\\&${text}")
  endif()
  set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

# "-h, --help" or "--home DIR": each option in bold, each value in italics.
function(troff_option out_var spec)
  string(REPLACE ", " ";" alternatives "${spec}")
  set(parts)
  foreach(alternative IN LISTS alternatives)
    string(REPLACE " " ";" words "${alternative}")
    list(POP_FRONT words name)
    troff(name "${name}")
    set(part "\\fB${name}\\fR")
    foreach(word IN LISTS words)
      troff(word "${word}")
      string(APPEND part " \\fI${word}\\fR")
    endforeach()
    list(APPEND parts "${part}")
  endforeach()
  list(JOIN parts ", " joined)
  set(${out_var} "${joined}" PARENT_SCOPE)
endfunction()

execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY ${PROGRAM} --help
  OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR help STREQUAL "")
  message(FATAL_ERROR "${PROGRAM} --help answered ${status}")
endif()
# Lines by hand: a bracket or a semicolon in the help would break CMake's lists.
string(REPLACE ";" "<semicolon>" help "${help}")
string(REPLACE "[" "<open>" help "${help}")
string(REPLACE "]" "<close>" help "${help}")
string(REGEX REPLACE "\n$" "" help "${help}")
string(REPLACE "\n" ";" lines "${help}")

set(synopsis "")
set(description "")
set(options "")
set(notes "")
set(part usage)
foreach(line IN LISTS lines)
  string(REPLACE "<semicolon>" ";" line "${line}")
  string(REPLACE "<open>" "[" line "${line}")
  string(REPLACE "<close>" "]" line "${line}")
  if(part STREQUAL "usage")
    if(NOT line MATCHES "^Usage: [^ ]+ ?(.*)$")
      message(FATAL_ERROR "the help does not start with a usage line: ${line}")
    endif()
    troff(synopsis "${CMAKE_MATCH_1}")
    set(part description)
  elseif(part STREQUAL "description")
    if(line STREQUAL "")
      set(part between)
    else()
      troff(text "${line}")
      string(APPEND description "${text}\n")
    endif()
  elseif(line STREQUAL "Options:")
    set(part options)
  elseif(part STREQUAL "options" AND line MATCHES "^  (-[^ ].*[^ ])  +(.*)$")
    troff_option(spec "${CMAKE_MATCH_1}")
    troff(text "${CMAKE_MATCH_2}")
    string(APPEND options ".TP\n${spec}\n${text}\n")
  elseif(part STREQUAL "options" AND line MATCHES "^    +(.*)$")
    troff(text "${CMAKE_MATCH_1}")
    string(APPEND options "${text}\n")
  elseif(line STREQUAL "")
    if(part STREQUAL "notes")
      string(APPEND notes ".PP\n")
    endif()
    set(part notes-next)
  else()
    if(part STREQUAL "notes-next")
      string(APPEND notes ".PP\n")
    endif()
    set(part notes)
    troff(text "${line}")
    string(APPEND notes "${text}\n")
  endif()
endforeach()
if(description STREQUAL "" OR options STREQUAL "")
  message(FATAL_ERROR "the help of ${PROGRAM} has no description or no options")
endif()

troff(summary "${SUMMARY}")
file(WRITE ${OUT} ".\\\" Made from `tidora --help` when Tidora was built.
.TH TIDORA 1 \"${DATE}\" \"Tidora ${VERSION}\" \"User Commands\"
.SH NAME
tidora \\- ${summary}
.SH SYNOPSIS
.B tidora
${synopsis}
.SH DESCRIPTION
${description}.SH OPTIONS
${options}${notes}")
