# Installation on Linux and the packages CPack makes of it (DEB and TGZ).
# `cmake --install <build> --prefix /usr` lays out: bin/duvoduvo (and bin/duvoduvo-window when
# the window is its own program), share/doc/duvoduvo/ (the manual, copyright, changelog),
# share/man/man1/duvoduvo.1.gz and, with the window, the desktop entry, the icon and the
# AppStream metainfo.

include(GNUInstallDirs)

set(QM_APP_ID org.quillmate.duvoduvo)
# The package's version comes from the product's version record: major.minor.revision.
set(QM_PACKAGE_VERSION "${QM_VERSION_MAJOR}.${QM_VERSION_MINOR}.${QM_VERSION_REVISION}")
set(QM_HOMEPAGE "https://www.quillmate.org/duvoduvo" CACHE STRING "The program's home page")
set(QM_PACKAGE_MAINTAINER "The Quillmate developers <packaging@quillmate.org>"
    CACHE STRING "The Maintainer line of the Debian package")
set(QM_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/duvoduvo)
set(QM_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging/linux)
set(QM_PACKAGING_OUT ${PROJECT_BINARY_DIR}/packaging)

# The release date: SOURCE_DATE_EPOCH when set (reproducible builds), else the day of the build.
string(TIMESTAMP QM_RELEASE_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP QM_RELEASE_DATE_RFC2822 "%a, %d %b %Y %H:%M:%S +0000" UTC)

# Directories the install creates get the usual rwxr-xr-x whatever the umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# Programs.
install(TARGETS duvoduvo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET duvoduvo-window)
  install(TARGETS duvoduvo-window RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# The manual the window's Help opens (../share/doc/duvoduvo/ from the program's folder).
# doc-base registers it with Debian's documentation browsers; its entry names the /usr path,
# so it comes only with an installation into /usr (the Debian package).
if(TARGET manual)
  install(FILES ${PROJECT_BINARY_DIR}/src/DUVODuvo.pdf DESTINATION ${QM_DOC_DIR})
  install(CODE "
    if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
      file(INSTALL \"${QM_PACKAGING_DIR}/duvoduvo.doc-base\"
           DESTINATION \"/usr/share/doc-base\" RENAME duvoduvo)
    endif()")
endif()

# Text files with the version record filled in.
configure_file(${PROJECT_SOURCE_DIR}/docs/duvoduvo.1.in ${QM_PACKAGING_OUT}/duvoduvo.1 @ONLY)
configure_file(${QM_PACKAGING_DIR}/changelog.in ${QM_PACKAGING_OUT}/changelog @ONLY)
configure_file(${QM_PACKAGING_DIR}/${QM_APP_ID}.metainfo.xml.in
               ${QM_PACKAGING_OUT}/${QM_APP_ID}.metainfo.xml @ONLY)

# Man pages and the changelog are installed compressed, as Debian expects (gzip -n: no name
# or time stamp, so the same source gives the same bytes).
find_program(QM_GZIP gzip REQUIRED)
set(QM_COMPRESSED ${QM_PACKAGING_OUT}/duvoduvo.1.gz ${QM_PACKAGING_OUT}/changelog.gz)
set(QM_WINDOW_MAN_PAGE ${QM_PACKAGING_OUT}/duvoduvo-window.1.gz)
if(TARGET duvoduvo-window)
  # The window's program shares the command's page.
  file(WRITE ${QM_PACKAGING_OUT}/duvoduvo-window.1 ".so man1/duvoduvo.1\n")
  list(APPEND QM_COMPRESSED ${QM_WINDOW_MAN_PAGE})
endif()
foreach(compressed ${QM_COMPRESSED})
  string(REGEX REPLACE "\\.gz$" "" plain ${compressed})
  add_custom_command(OUTPUT ${compressed}
                     COMMAND ${QM_GZIP} -9nf -k ${plain}
                     DEPENDS ${plain}
                     COMMENT "Compressing ${plain}"
                     VERBATIM)
endforeach()
add_custom_target(linux_package_files ALL DEPENDS ${QM_COMPRESSED})

install(FILES ${QM_PACKAGING_OUT}/duvoduvo.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
if(TARGET duvoduvo-window)
  install(FILES ${QM_WINDOW_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
install(FILES ${QM_PACKAGING_DIR}/copyright ${QM_PACKAGING_OUT}/changelog.gz
        DESTINATION ${QM_DOC_DIR})

# Desktop integration, for a build with the window.
if(QM_BUILD_GUI)
  install(FILES ${QM_PACKAGING_DIR}/${QM_APP_ID}.desktop
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
  install(FILES ${QM_PACKAGING_OUT}/${QM_APP_ID}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
  foreach(size 48 256)
    install(FILES ${QM_PACKAGING_DIR}/icons/${size}/${QM_APP_ID}.png
            DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  install(FILES ${QM_PACKAGING_DIR}/${QM_APP_ID}.svg
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps)
endif()

# Packages: cpack -G DEB, cpack -G TGZ from the build folder.
set(CPACK_PACKAGE_NAME duvoduvo)
set(CPACK_PACKAGE_VENDOR "The Quillmate developers")
set(CPACK_PACKAGE_VERSION ${QM_PACKAGE_VERSION})
set(CPACK_PACKAGE_CONTACT ${QM_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_HOMEPAGE_URL ${QM_HOMEPAGE})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "convert Quillmate Palm databases to text data files and back")
set(CPACK_PACKAGE_DESCRIPTION
    "The Quillmate File Conversion Utility moves the data of a Quillmate handheld
database between its Palm OS database file (.pdb) and a quoted text data file
(.txt or .csv) that spreadsheets and other databases read; pictures become
bitmap files beside the text. A transfer definition file (.xdf) says which text
file belongs to which database and what each column holds.

Conversions run from the command line (duvoduvo -i, duvoduvo -e) or from a
Qt 6 window with a PDF manual.")
set(CPACK_GENERATOR DEB TGZ)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${QM_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(QM_BUILD_GUI)
  # Qt loads its display plugins at run time, so dpkg-shlibdeps cannot see them; Help opens the
  # manual through xdg-open.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
endif()

# The .tar.gz holds the tree below the prefix (bin/, share/), to unpack where one likes.
set(CPACK_PROJECT_CONFIG_FILE ${QM_PACKAGING_OUT}/cpack_per_generator.cmake)
file(WRITE ${CPACK_PROJECT_CONFIG_FILE} [[
if(CPACK_GENERATOR STREQUAL "TGZ")
  set(CPACK_PACKAGING_INSTALL_PREFIX "")
endif()
]])

include(CPack)
