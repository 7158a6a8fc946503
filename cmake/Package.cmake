# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package, made by CPack from the install rules (`make package`). Its dependencies are
# read from the libraries the program links (dpkg-shlibdeps), plus what it loads at run time.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tidora)
set(CPACK_PACKAGE_VERSION ${TIDORA_VERSION})
set(CPACK_PACKAGE_VENDOR Tidora)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "disk clean-up that moves only what you confirm to the Trash")
# The long description only: CPack puts the summary above it as the synopsis.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Tidora finds the space you can reclaim: caches, logs, downloads, screenshots,
large files, applications and what removed ones left behind, developer caches
and more. Every item is graded safe, check or danger. Nothing is deleted in
place: only what you confirm is moved to the Trash, behind a safety guard, and
the clean-up history can put every file back.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${TIDORA_PACKAGE_RELEASE})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TIDORA_WEBSITE})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${TIDORA_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded, not linked: the window cannot open without a platform plugin. Qt's own words (dialog buttons,
# a text field's menu) come from its catalogues in the interface language; without them they are English.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# The packages that hold the video libraries the program opens by name (cmake/VideoLibraries.cmake).
set(TIDORA_VIDEO_PACKAGES)
find_program(TIDORA_DPKG_QUERY dpkg-query)
if(TIDORA_DPKG_QUERY)
  foreach(library IN LISTS TIDORA_VIDEO_LIBRARIES)
    # Asked for the file itself: with a merged /usr the database may know it under the other folder.
    get_filename_component(real ${library} REALPATH)
    execute_process(COMMAND ${TIDORA_DPKG_QUERY} -S ${library} ${real} OUTPUT_VARIABLE owners ERROR_QUIET)
    if(owners MATCHES "^([a-z0-9][a-z0-9+.-]*)(:[a-z0-9-]+)?: ")
      list(APPEND TIDORA_VIDEO_PACKAGES ${CMAKE_MATCH_1})
    else()
      message(WARNING "no Debian package holds ${library}: the package will not recommend it")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES TIDORA_VIDEO_PACKAGES)
endif()
# Qt's own words; scripts beyond Latin, Greek, Cyrillic and Hangul; application icons; Wayland; video frames.
set(recommends qt6-translations-l10n fonts-noto-core fonts-noto-cjk qt6-image-formats-plugins qt6-wayland
  ${TIDORA_VIDEO_PACKAGES})
list(JOIN recommends ", " CPACK_DEBIAN_PACKAGE_RECOMMENDS)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
