# The web build (emcmake, preset "web"): the libraries come from scripts/web-deps, built for
# WebAssembly into TAVROSK_WEB_PREFIX; they stand in for the pkg-config targets of the desktop.
set(TAVROSK_WEB_PREFIX "$ENV{HOME}/.cache/tavrosk-web/prefix" CACHE PATH "web libraries (scripts/web-deps)")
if(NOT EXISTS "${TAVROSK_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "no web libraries in ${TAVROSK_WEB_PREFIX}: run scripts/web-deps first")
endif()

set(web_flags -pthread -fexceptions)
add_compile_options(${web_flags})
add_link_options(${web_flags})
# The web toolchain's C++ library lacks a few C++20 pieces; web/compat adds them.
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/web/compat")

function(tavrosk_web_library name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(lib ${ARGN})
    list(APPEND libs "${TAVROSK_WEB_PREFIX}/lib/lib${lib}.a")
  endforeach()
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${TAVROSK_WEB_PREFIX}/include;${TAVROSK_WEB_PREFIX}/include/SDL2"
    INTERFACE_LINK_LIBRARIES "${libs}")
endfunction()
tavrosk_web_library(PkgConfig::SQLITE3 sqlite3)
tavrosk_web_library(PkgConfig::SDL2 SDL2_ttf SDL2_image SDL2_mixer freetype SDL2)
tavrosk_web_library(nlohmann_json::nlohmann_json)
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
