# `cmake --build --preset release --target install-plugins` copies the plug-ins to the
# user's folders: ~/.vst3 and ~/.lv2 on Linux, ~/Library/Audio/Plug-Ins on macOS.
set(_velvra_install_cmds)
if(APPLE)
    set(_vst3_dest "$ENV{HOME}/Library/Audio/Plug-Ins/VST3")
    set(_au_dest "$ENV{HOME}/Library/Audio/Plug-Ins/Components")
else()
    set(_vst3_dest "$ENV{HOME}/.vst3")
    set(_lv2_dest "$ENV{HOME}/.lv2")
endif()

foreach(format VST3 LV2 AU)
    if(TARGET Velvra_${format})
        # The bundle folder JUCE records for the format (its path holds generator expressions).
        set(_src "$<GENEX_EVAL:$<TARGET_PROPERTY:Velvra_${format},JUCE_PLUGIN_ARTEFACT_FILE>>")
        if(format STREQUAL "VST3")
            set(_dest "${_vst3_dest}/Velvra.vst3")
        elseif(format STREQUAL "LV2")
            set(_dest "${_lv2_dest}/Velvra.lv2")
        else()
            set(_dest "${_au_dest}/Velvra.component")
        endif()
        list(APPEND _velvra_install_cmds
            COMMAND "${CMAKE_COMMAND}" -E rm -rf "${_dest}"
            COMMAND "${CMAKE_COMMAND}" -E copy_directory "${_src}" "${_dest}"
            COMMAND "${CMAKE_COMMAND}" -E echo "installed ${_dest}")
        list(APPEND _velvra_install_deps Velvra_${format})
    endif()
endforeach()

add_custom_target(install-plugins ${_velvra_install_cmds} DEPENDS ${_velvra_install_deps} VERBATIM)
