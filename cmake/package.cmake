# What is installed, and the Debian package made of it: `cpack -G DEB` in a build folder (or
# `bash scripts/package`) writes minpath_<version>_<arch>.deb with the binary, the man page
# gzipped as Debian keeps man pages, and the copyright file; its Depends line is computed from
# the binary by dpkg-shlibdeps.

install(TARGETS minpath RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# gzip -n: no name or time stamp in the header, so the same page always packs to the same bytes.
set(man_page ${CMAKE_CURRENT_BINARY_DIR}/man/minpath.1)
add_custom_command(OUTPUT ${man_page}.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/doc/minpath.1 ${man_page}
  COMMAND gzip -9nf ${man_page}
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/doc/minpath.1
  VERBATIM)
add_custom_target(minpath_man ALL DEPENDS ${man_page}.gz)
install(FILES ${man_page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES doc/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME minpath)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "minimal path in a weighted directed graph, in a terminal dialogue")
set(CPACK_PACKAGE_DESCRIPTION "A teaching program for one question of graph theory. In a Russian
dialogue on an 80 x 25 text screen the user enters a directed graph of at most
10 vertices with arc lengths and the ends of a path; the program draws the graph,
finds the shortest simple path and its length, and draws the path's arcs alone,
with pixels where the terminal can show them.")
if(NOT CPACK_PACKAGE_CONTACT)
  set(CPACK_PACKAGE_CONTACT "minpath developers <minpath@example.org>")
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # minpath_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
