# Installation: the commands, their manual pages, and the upstream changelog and copyright,
# made by the build from files in the repository. packaging/debian builds the Debian
# package from the same install.
include(GNUInstallDirs)

set(packaging_out ${PROJECT_BINARY_DIR}/packaging)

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

# The manual pages carry the version in their title line, so that the source tree's read
# with man -l as the installed ones do; a page of another version than the project's stops
# the build.
set(manual_pages cellfit.1 cellfit-psf.1 cellfit-sheet.1)
set(compressed)
foreach(page ${manual_pages})
    file(STRINGS ${PROJECT_SOURCE_DIR}/man/${page} title REGEX "^\\.TH ")
    if(NOT title MATCHES "\"Cellfit ${PROJECT_VERSION}\"")
        message(FATAL_ERROR "man/${page}: the title line is not of Cellfit ${PROJECT_VERSION}: ${title}")
    endif()
    configure_file(${PROJECT_SOURCE_DIR}/man/${page} ${packaging_out}/man/${page} COPYONLY)
    cellfit_gzip(${packaging_out}/man/${page} ${packaging_out}/${page}.gz)
    list(APPEND compressed ${packaging_out}/${page}.gz)
endforeach()
# NEWS is the upstream changelog, installed under the name Debian gives one.
cellfit_gzip(${PROJECT_SOURCE_DIR}/NEWS ${packaging_out}/changelog.gz)
add_custom_target(cellfit_documents ALL DEPENDS ${compressed} ${packaging_out}/changelog.gz)

install(TARGETS cellfit cellfit-psf cellfit-sheet RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# bash-completion loads a command's completion from a file of the command's name.
foreach(command cellfit cellfit-psf cellfit-sheet)
    install(FILES ${PROJECT_SOURCE_DIR}/completion/cellfit.bash
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME ${command})
endforeach()
install(FILES ${packaging_out}/changelog.gz ${PROJECT_SOURCE_DIR}/packaging/debian/copyright
    DESTINATION ${CMAKE_INSTALL_DOCDIR})
