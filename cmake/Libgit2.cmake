# git's own library, which reads git's ignore rules for the walk: target lookalike_libgit2.
# Debian's on Linux. For Windows, built from Debian's source packages (cmake/DebianSource.cmake)
# with only what reading a repository's files needs: no HTTPS, SSH or WinHTTP. Debian's repack
# drops libgit2's bundled libraries, so its regular expressions (PCRE2) and HTTP parser, which it
# links whether or not anything is fetched, come from their own Debian sources too; zlib is
# Debian's mingw-w64 package.
if(WIN32)
  include(${PROJECT_SOURCE_DIR}/cmake/DebianSource.cmake)
  # Built for size, which the helper's Release yields to: the walk asks them only to match
  # paths, and libgit2 built so makes lookalike.com some 280 KB smaller.
  set(for_size -DCMAKE_BUILD_TYPE=MinSizeRel)
  # bookworm's own PCRE2: the archive lists the security update 10.42-1+deb12u2 but serves no
  # source of it (404).
  lookalike_debian_source(pcre2_source pcre2 10.42-1)
  lookalike_build_cmake_source(pcre2 ${pcre2_source} ${for_size} -DPCRE2_BUILD_PCRE2GREP=OFF
    -DPCRE2_BUILD_TESTS=OFF -DPCRE2_SUPPORT_JIT=OFF)
  lookalike_debian_source(http_parser_source http-parser 2.9.4-5)
  lookalike_build_make_source(http-parser ${http_parser_source} package libhttp_parser.a
    http_parser.h)
  lookalike_debian_source(libgit2_source libgit2 1.5.1+ds-1+deb12u2)
  set(lib ${LOOKALIKE_DEBIAN_PREFIX}/lib)
  set(include ${LOOKALIKE_DEBIAN_PREFIX}/include)
  # PCRE2_STATIC: PCRE2's header would otherwise declare its functions as imported from a DLL.
  lookalike_build_cmake_source(libgit2 ${libgit2_source} ${for_size} -DBUILD_TESTS=OFF
    -DBUILD_CLI=OFF -DUSE_HTTPS=OFF -DUSE_SSH=OFF -DUSE_WINHTTP=OFF -DUSE_GSSAPI=OFF
    -DUSE_NTLMCLIENT=OFF -DREGEX_BACKEND=pcre2 -DPCRE2_INCLUDE_DIR=${include}
    -DPCRE2_LIBRARY=${lib}/libpcre2-8.a -DUSE_HTTP_PARSER=system
    -DHTTP_PARSER_INCLUDE_DIR=${include} -DHTTP_PARSER_LIBRARY=${lib}/libhttp_parser.a
    -DCMAKE_C_FLAGS=-DPCRE2_STATIC)
  find_package(ZLIB REQUIRED)
  find_path(LIBGIT2_INCLUDE_DIR git2.h REQUIRED)
  find_library(LIBGIT2_LIBRARY git2 REQUIRED)
  find_library(PCRE2_LIBRARY pcre2-8 REQUIRED)
  find_library(HTTP_PARSER_LIBRARY http_parser REQUIRED)
  add_library(lookalike_libgit2 STATIC IMPORTED)
  set_target_properties(lookalike_libgit2 PROPERTIES IMPORTED_LOCATION ${LIBGIT2_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${LIBGIT2_INCLUDE_DIR}
    INTERFACE_LINK_LIBRARIES "${PCRE2_LIBRARY};${HTTP_PARSER_LIBRARY};ZLIB::ZLIB;ws2_32")
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(libgit2 REQUIRED IMPORTED_TARGET libgit2)
  add_library(lookalike_libgit2 ALIAS PkgConfig::libgit2)
endif()
