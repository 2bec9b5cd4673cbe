# The Debian package: the program in /usr/bin, the manual pages, and the
# README, LEIAME, copyright and changelog in /usr/share/doc/raiz.
install(TARGETS raiz RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
find_program(RAIZ_GZIP gzip REQUIRED)
# -n leaves the name and the time out of the header, so that the same text
# always gives the same bytes.
foreach(text raiz.1 raiz.pt_BR.1 packaging/changelog)
  get_filename_component(name ${text} NAME)
  add_custom_command(OUTPUT ${name}.gz
    COMMAND ${RAIZ_GZIP} -9 -n -c ${PROJECT_SOURCE_DIR}/${text} > ${name}.gz
    DEPENDS ${PROJECT_SOURCE_DIR}/${text}
    VERBATIM)
endforeach()
add_custom_target(raiz_documents ALL DEPENDS raiz.1.gz raiz.pt_BR.1.gz changelog.gz)

install(FILES ${CMAKE_CURRENT_BINARY_DIR}/raiz.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The Portuguese page under the language's own folder, where man -L pt_BR looks.
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/raiz.pt_BR.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/pt_BR/man1
  RENAME raiz.1.gz)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LEIAME.md copyright
  ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "find one root of a polynomial with complex coefficients")
# One line of the extended description per element, as Debian wants them short.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "raiz asks for the degree of a polynomial and its complex coefficients,"
  "typed in a free notation such as 3-2i or 1/3+2/3i, saves them to ULTIMA.DAT,"
  "lists the polynomial and finds one root in 80-bit extended precision by"
  "Laguerre's method, or by Muller's when that fails. It prints the root with"
  "two residual tests and the time taken. Its dialogue is in Portuguese.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "raiz developers <raiz@packages.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
