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
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION_SUMMARY}
Tidora finds the space you can reclaim: caches, logs, downloads, screenshots,
large files, applications and what removed ones left behind, developer caches
and more. Every item is graded safe, check or danger. Nothing is deleted in
place: only what you confirm is moved to the Trash, behind a safety guard, and
the clean-up history can put every file back.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TIDORA_WEBSITE})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tidora <${TIDORA_WEBSITE}>")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded, not linked: the window cannot open without a platform plugin.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# Scripts beyond Latin, Greek, Cyrillic and Hangul; application icons; Wayland; video frames.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
  "fonts-noto-core, fonts-noto-cjk, qt6-image-formats-plugins, qt6-wayland, libffmpegthumbnailer4v5")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
