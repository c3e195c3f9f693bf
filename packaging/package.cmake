# Installation and the Debian package: the commands, their manual pages and the package's
# documents, all made by the build from files in the repository.
include(GNUInstallDirs)

# The one place that names who looks after the package.
set(CELLFIT_MAINTAINER "Cellfit developers <maintainers@cellfit-fonts.org>")

set(packaging_out ${PROJECT_BINARY_DIR}/packaging)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${packaging_out}/changelog.in @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright.in ${packaging_out}/copyright @ONLY)

# gzip -9n: the best compression, and neither the file's name nor its time stamp inside.
# The copy beside the output is packed in place, into the output.
function(cellfit_gzip source output)
    get_filename_component(plain ${output} DIRECTORY)
    get_filename_component(name ${output} NAME_WLE)
    add_custom_command(OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -E copy ${source} ${plain}/${name}
        COMMAND gzip -9nf ${plain}/${name}
        DEPENDS ${source}
        VERBATIM)
endfunction()

set(manual_pages cellfit.1 cellfit-psf.1 cellfit-sheet.1)
set(compressed)
foreach(page ${manual_pages})
    cellfit_gzip(${PROJECT_SOURCE_DIR}/man/${page} ${packaging_out}/${page}.gz)
    list(APPEND compressed ${packaging_out}/${page}.gz)
endforeach()
cellfit_gzip(${packaging_out}/changelog.in ${packaging_out}/changelog.gz)
add_custom_target(cellfit_documents ALL DEPENDS ${compressed} ${packaging_out}/changelog.gz)

install(TARGETS cellfit cellfit-psf cellfit-sheet RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${packaging_out}/changelog.gz ${packaging_out}/copyright
    DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_NAME cellfit)
set(CPACK_PACKAGE_CONTACT "${CELLFIT_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "change the character height of bitmap screen fonts")
# The text itself, not the file: CPack would escape a file's apostrophes as XML.
file(READ ${PROJECT_SOURCE_DIR}/packaging/description.txt CPACK_DEBIAN_PACKAGE_DESCRIPTION)
string(STRIP "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}" CPACK_DEBIAN_PACKAGE_DESCRIPTION)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
