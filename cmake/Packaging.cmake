# cpack: a Debian package of what cmake/Install.cmake installs, its library
# dependencies found by dpkg-shlibdeps from the programs themselves.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavrin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Tavrin <tavrin@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Korean blog backup and migration (Naver, Daum) to Textcube, WordPress, Hugo, Jekyll")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Reads a blog on a hosted Korean blog site through its public pages and writes\na Tattertools 1.1 XML backup with its pictures, a WordPress export, or a\nMarkdown site for Hugo or Jekyll.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window shows Qt's own texts in Korean and needs a Korean font to show any.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, fonts-nanum | fonts-noto-cjk")
set(CPACK_STRIP_FILES ON)
include(CPack)
