# Rubber Band 4 (for RubberBandLiveShifter), linked statically with the system's
# FFTW and libsamplerate, as Debian builds it.
find_path(VELVRA_RUBBERBAND_INCLUDE_DIR rubberband/RubberBandLiveShifter.h
    HINTS "${VELVRA_RUBBERBAND_PREFIX}/include" NO_DEFAULT_PATH)
find_path(VELVRA_RUBBERBAND_INCLUDE_DIR rubberband/RubberBandLiveShifter.h)
find_library(VELVRA_RUBBERBAND_LIBRARY NAMES librubberband.a
    HINTS "${VELVRA_RUBBERBAND_PREFIX}/lib" "${VELVRA_RUBBERBAND_PREFIX}/lib/x86_64-linux-gnu"
          "${VELVRA_RUBBERBAND_PREFIX}/lib/aarch64-linux-gnu"
    NO_DEFAULT_PATH)
find_library(VELVRA_RUBBERBAND_LIBRARY NAMES librubberband.a rubberband)

if(NOT VELVRA_RUBBERBAND_INCLUDE_DIR OR NOT VELVRA_RUBBERBAND_LIBRARY)
    message(FATAL_ERROR "Rubber Band 4 (RubberBandLiveShifter.h and librubberband.a) not found. "
                        "Run scripts/bootstrap, or pass -DVELVRA_RUBBERBAND_PREFIX=/path/to/prefix")
endif()

find_package(PkgConfig REQUIRED)
pkg_check_modules(VELVRA_FFTW3 REQUIRED IMPORTED_TARGET fftw3)
pkg_check_modules(VELVRA_SAMPLERATE REQUIRED IMPORTED_TARGET samplerate)

add_library(velvra_rubberband STATIC IMPORTED GLOBAL)
set_target_properties(velvra_rubberband PROPERTIES
    IMPORTED_LOCATION "${VELVRA_RUBBERBAND_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${VELVRA_RUBBERBAND_INCLUDE_DIR}"
    INTERFACE_LINK_LIBRARIES "PkgConfig::VELVRA_FFTW3;PkgConfig::VELVRA_SAMPLERATE")
add_library(velvra::rubberband ALIAS velvra_rubberband)
