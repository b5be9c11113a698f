# Install rules and CPack: what `make package` puts into dist/ (Linux only).
#
#   velvra_<version>_amd64.deb   everything under /usr: the VST3 in lib/vst3, the LV2 bundle
#                                in lib/lv2, the Standalone (as `velvra`) and velvra-render in
#                                bin, their man pages, the Standalone's menu entry and icon,
#                                the manual, copyright and changelog in share/doc/velvra
#   velvra-<version>.tar.gz      the same tree under velvra-<version>/, with INSTALL, LICENSE
#                                and THIRD-PARTY.md beside it
#
# The version is the CMake project's. Every rule is in the component "velvra" except the
# tarball's notes ("tarball", left out of a plain `cmake --install`), so the install rules
# of JUCE's own tree never reach a package.
# A sanitizer build is for tests only; packages come from the release build.
if(APPLE OR WIN32 OR NOT TARGET Velvra_Standalone OR CMAKE_CXX_FLAGS MATCHES "-fsanitize")
    return()
endif()

set(VELVRA_PACKAGING ON) # tests/package adds its check

set(VELVRA_PACKAGE_MAINTAINER "Moravel <velvra@moravel.example>" CACHE STRING
    "Maintainer named in the Debian package and its changelog")

set(_pkg_src "${CMAKE_SOURCE_DIR}/packaging")
set(_pkg_out "${CMAKE_BINARY_DIR}/packaging")
set(_doc share/doc/velvra)
set(_man share/man/man1)
file(MAKE_DIRECTORY "${_pkg_out}")

# Plug-in bundles: the folders JUCE writes (their paths hold generator expressions). Every
# file in them is data to the system, loaded by hosts, never run: 0644, as Debian's
# plug-in packages have them.
foreach(format VST3 LV2)
    if(TARGET Velvra_${format})
        string(TOLOWER "${format}" _folder)
        install(DIRECTORY "$<GENEX_EVAL:$<TARGET_PROPERTY:Velvra_${format},JUCE_PLUGIN_ARTEFACT_FILE>>"
                DESTINATION "lib/${_folder}"
                FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
                DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE
                COMPONENT velvra)
    endif()
endforeach()

# The Standalone goes by the lower-case name Linux programs have.
install(PROGRAMS "$<TARGET_FILE:Velvra_Standalone>" DESTINATION bin RENAME velvra COMPONENT velvra)
install(PROGRAMS "$<TARGET_FILE:velvra-render>" DESTINATION bin COMPONENT velvra)

install(FILES "${_pkg_src}/velvra.desktop" DESTINATION share/applications COMPONENT velvra)
install(FILES "${_pkg_src}/velvra.svg" DESTINATION share/icons/hicolor/scalable/apps COMPONENT velvra)

# Man pages, compressed as Debian keeps them (gzip -n: no name or time stamp inside).
# velvra-render's comes from its --help and --version through help2man, so it follows the
# options; the Standalone's is written by hand.
find_program(VELVRA_HELP2MAN help2man)
find_program(VELVRA_GZIP gzip)
if(VELVRA_GZIP)
    set(_pages "${_pkg_out}/velvra.1.gz")
    add_custom_command(OUTPUT "${_pkg_out}/velvra.1.gz"
        COMMAND "${VELVRA_GZIP}" -9nc "${_pkg_src}/velvra.1" > "${_pkg_out}/velvra.1.gz"
        DEPENDS "${_pkg_src}/velvra.1"
        VERBATIM)
    if(VELVRA_HELP2MAN)
        list(APPEND _pages "${_pkg_out}/velvra-render.1.gz")
        add_custom_command(OUTPUT "${_pkg_out}/velvra-render.1.gz"
            COMMAND "${VELVRA_HELP2MAN}" --no-info --include "${_pkg_src}/velvra-render.h2m"
                    --output "${_pkg_out}/velvra-render.1" "$<TARGET_FILE:velvra-render>"
            COMMAND "${VELVRA_GZIP}" -9nf "${_pkg_out}/velvra-render.1"
            DEPENDS velvra-render "${_pkg_src}/velvra-render.h2m"
            COMMENT "Writing the man page of velvra-render"
            VERBATIM)
    else()
        message(STATUS "help2man not found: the packages get no man page for velvra-render")
    endif()
    add_custom_target(velvra_man_pages ALL DEPENDS ${_pages})
    install(FILES ${_pages} DESTINATION "${_man}" COMPONENT velvra)
endif()

# share/doc/velvra: the manual, the machine-readable copyright file with the full licence
# text, the third-party list and a changelog in Debian's format.
file(READ "${CMAKE_SOURCE_DIR}/LICENSE" _licence)
string(REGEX REPLACE "\n+$" "" _licence "${_licence}")
string(REGEX REPLACE "\n\n" "\n.\n" _licence "${_licence}") # twice: a run of empty lines
string(REGEX REPLACE "\n\n" "\n.\n" _licence "${_licence}")
string(REPLACE "\n" "\n " _licence "${_licence}")
set(VELVRA_AGPL_TEXT " ${_licence}")
get_directory_property(VELVRA_JUCE_VERSION DIRECTORY "${VELVRA_JUCE_DIR}" DEFINITION PROJECT_VERSION)
file(STRINGS "${VELVRA_RUBBERBAND_INCLUDE_DIR}/rubberband/RubberBandStretcher.h" _rb_version
     REGEX "#define RUBBERBAND_VERSION ")
string(REGEX REPLACE ".*\"(.*)\".*" "\\1" VELVRA_RUBBERBAND_VERSION "${_rb_version}")
configure_file("${_pkg_src}/copyright.in" "${_pkg_out}/copyright" @ONLY)

# The changelog's date is the configure time, or SOURCE_DATE_EPOCH for a reproducible build.
string(TIMESTAMP VELVRA_PACKAGE_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file("${_pkg_src}/changelog.in" "${_pkg_out}/changelog" @ONLY)
add_custom_command(OUTPUT "${_pkg_out}/changelog.gz"
    COMMAND "${VELVRA_GZIP}" -9nc "${_pkg_out}/changelog" > "${_pkg_out}/changelog.gz"
    DEPENDS "${_pkg_out}/changelog"
    VERBATIM)
add_custom_target(velvra_changelog ALL DEPENDS "${_pkg_out}/changelog.gz")

install(FILES "${CMAKE_SOURCE_DIR}/resources/manual.html" "${CMAKE_SOURCE_DIR}/THIRD-PARTY.md"
              "${_pkg_out}/copyright" "${_pkg_out}/changelog.gz"
        DESTINATION "${_doc}" COMPONENT velvra)

# The tarball's own notes, at its top.
set(VERSION "${PROJECT_VERSION}")
configure_file("${_pkg_src}/INSTALL" "${_pkg_out}/INSTALL" @ONLY)
install(FILES "${_pkg_out}/INSTALL" "${CMAKE_SOURCE_DIR}/LICENSE" "${CMAKE_SOURCE_DIR}/THIRD-PARTY.md"
        DESTINATION . COMPONENT tarball EXCLUDE_FROM_ALL)

# The packages ship stripped binaries (Debian's rule; the symbols would triple their size):
# CPack sets CMAKE_INSTALL_DO_STRIP, and so does `cmake --install --strip`. Rules for files and
# folders do not strip, so this does, once everything above is in place.
install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
        set(_root \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
        file(GLOB_RECURSE _elf_files LIST_DIRECTORIES false
             \"\${_root}/lib/vst3/Velvra.vst3/*.so\" \"\${_root}/lib/lv2/Velvra.lv2/*.so\")
        foreach(_file IN ITEMS \"\${_root}/bin/velvra\" \"\${_root}/bin/velvra-render\" \${_elf_files})
            execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                                    --strip-unneeded \"\${_file}\" RESULT_VARIABLE _failed)
            if(_failed)
                message(FATAL_ERROR \"could not strip \${_file}\")
            endif()
        endforeach()
    endif()" COMPONENT velvra)

set(CPACK_PACKAGE_NAME velvra)
set(CPACK_PACKAGE_VENDOR "Moravel")
set(CPACK_PACKAGE_CONTACT "${VELVRA_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "vocal throw delay, stereo motion and reverb (VST3, LV2, Standalone)")
set(CPACK_PACKAGE_FILE_NAME "velvra-${PROJECT_VERSION}")
set(CPACK_GENERATOR DEB TGZ)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_RESOURCE_FILE_LICENSE "${CMAKE_SOURCE_DIR}/LICENSE")
set(CPACK_PROJECT_CONFIG_FILE "${_pkg_out}/CPackPerGenerator.cmake")
configure_file("${_pkg_src}/CPackPerGenerator.cmake.in" "${_pkg_out}/CPackPerGenerator.cmake" @ONLY)

# The Debian package.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# JUCE opens the X11 libraries itself when it makes a window, so dpkg-shlibdeps cannot see them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libx11-6, libxext6, libxcursor1, libxinerama1, libxrandr2, libxrender1")
# The editor's typeface, when Helvetica Neue is not installed.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-inter")
# CPack takes the synopsis from the summary above; this is the extended part.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Velvra is a stereo audio effect for vocal throws: the echoes and reverb
tails a mix engineer puts on the last words of a sung phrase. It has a two-tap
delay with five delay styles, a stereo motion module, a plate and four
diffusion-network reverb styles in four routing orders, and a ducker.
.
This package holds the VST3 and LV2 plug-ins, the Standalone application and
velvra-render, a command-line renderer that runs the same processor over audio
files. License: AGPL-3.0-or-later.")

include(CPack)
