# The demo vocal is generated at build time (espeak-ng and sox); no audio is committed.
find_program(VELVRA_ESPEAK espeak-ng)
find_program(VELVRA_SOX sox)
set(VELVRA_DEMO_VOCAL "${CMAKE_BINARY_DIR}/demo/demo_vocal.wav")
if(VELVRA_ESPEAK AND VELVRA_SOX)
    add_custom_command(OUTPUT "${VELVRA_DEMO_VOCAL}"
        COMMAND "${CMAKE_SOURCE_DIR}/scripts/make-demo-vocal" "${VELVRA_DEMO_VOCAL}"
        DEPENDS "${CMAKE_SOURCE_DIR}/scripts/make-demo-vocal"
        COMMENT "Generating the demo vocal"
        VERBATIM)
    add_custom_target(demo_vocal ALL DEPENDS "${VELVRA_DEMO_VOCAL}")
endif()
