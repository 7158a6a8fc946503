# SPDX-License-Identifier: GPL-3.0-or-later
# The ffmpeg libraries that video frames are read with are opened at run time (dlopen), so nothing
# links them and dpkg-shlibdeps never sees them. Their sonames are read here from the libraries the
# build found, handed to the program as the names it opens, and kept for the package, which names
# the Debian packages that hold them (cmake/Package.cmake).
#   TIDORA_VIDEO_SONAMES    e.g. libavutil.so.57;libswscale.so.6;libavcodec.so.59;libavformat.so.59
#   TIDORA_VIDEO_LIBRARIES  the files behind them, e.g. /usr/lib/x86_64-linux-gnu/libavformat.so.59
find_program(TIDORA_READELF readelf)
if(NOT TIDORA_READELF)
  message(FATAL_ERROR "readelf (binutils) reads the video libraries' names: run scripts/setup first")
endif()

set(TIDORA_VIDEO_SONAMES)
set(TIDORA_VIDEO_LIBRARIES)
foreach(lib avutil swscale avcodec avformat)
  find_library(TIDORA_LIB_${lib} NAMES ${lib} HINTS ${FFMPEG_LIBRARY_DIRS} NO_CACHE)
  if(NOT TIDORA_LIB_${lib})
    message(FATAL_ERROR "lib${lib} has headers but no library to read its name from")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C ${TIDORA_READELF} -d ${TIDORA_LIB_${lib}}
    OUTPUT_VARIABLE dynamic RESULT_VARIABLE status ERROR_QUIET)
  if(NOT status EQUAL 0 OR NOT dynamic MATCHES "Library soname: \\[([^]]+)\\]")
    message(FATAL_ERROR "cannot read the soname of ${TIDORA_LIB_${lib}}")
  endif()
  set(soname ${CMAKE_MATCH_1})
  get_filename_component(dir ${TIDORA_LIB_${lib}} DIRECTORY)
  list(APPEND TIDORA_VIDEO_SONAMES ${soname})
  list(APPEND TIDORA_VIDEO_LIBRARIES ${dir}/${soname})
  string(TOUPPER ${lib} upper)
  set_property(SOURCE ${CMAKE_SOURCE_DIR}/src/features/screenshots/VideoFrame.cpp APPEND PROPERTY
    COMPILE_DEFINITIONS TIDORA_${upper}_SONAME="${soname}")
endforeach()
message(STATUS "Video frames open ${TIDORA_VIDEO_SONAMES}")
