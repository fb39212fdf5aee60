# The Windows package: `cmake --build <folder> --target package` in a Windows build folder
# (the MinGW-w64 cross build included) makes duvoduvo-<version>-win64.zip holding the
# command line duvoduvo.exe, the window duvoduvo-window.exe, the manual DUVODuvo.pdf, the
# README and the licence notes.
install(TARGETS duvoduvo duvoduvo-window RUNTIME DESTINATION . COMPONENT program)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/docs/licences-windows.txt
        DESTINATION . COMPONENT program)

# The manual is typeset with groff on the build machine (the host of a cross build); the
# window's build makes it already.
if(NOT TARGET manual)
  find_program(QM_GROFF groff)
  if(QM_GROFF)
    add_custom_command(
      OUTPUT ${CMAKE_BINARY_DIR}/DUVODuvo.pdf
      COMMAND ${QM_GROFF} -ms -t -Tpdf ${CMAKE_SOURCE_DIR}/docs/manual.ms
              > ${CMAKE_BINARY_DIR}/DUVODuvo.pdf
      DEPENDS ${CMAKE_SOURCE_DIR}/docs/manual.ms
      COMMENT "Typesetting the manual DUVODuvo.pdf"
      VERBATIM)
    add_custom_target(manual ALL DEPENDS ${CMAKE_BINARY_DIR}/DUVODuvo.pdf)
    set(QM_MANUAL_PDF ${CMAKE_BINARY_DIR}/DUVODuvo.pdf)
  else()
    message(STATUS "groff not found (Debian package groff): the zip holds no manual")
  endif()
else()
  set(QM_MANUAL_PDF ${CMAKE_BINARY_DIR}/src/DUVODuvo.pdf)
endif()
if(QM_MANUAL_PDF)
  install(FILES ${QM_MANUAL_PDF} DESTINATION . COMPONENT program)
endif()

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME duvoduvo)
set(CPACK_PACKAGE_VENDOR "Quillmate")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Quillmate File Conversion Utility")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME duvoduvo-${PROJECT_VERSION}-win64)
set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)
set(CPACK_STRIP_FILES TRUE)  # the debugging symbols stay in the build folder
include(CPack)
