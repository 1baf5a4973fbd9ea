# How the web build links the program: a module loaded by web/index.html, worker threads for the
# scenario copy, the month and the battle AI, storage on IndexedDB, and the data packages that
# scripts/web makes beside it.
set_target_properties(tavrosk PROPERTIES SUFFIX ".js")
target_link_options(tavrosk PRIVATE
  -sPTHREAD_POOL_SIZE=4
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=134217728
  -sMAXIMUM_MEMORY=1073741824
  -sUSE_SDL=0
  -sMIN_WEBGL_VERSION=1
  -sFULL_ES2=0
  -sFORCE_FILESYSTEM=1
  -sEXIT_RUNTIME=0
  -sMODULARIZE=0
  -sENVIRONMENT=web,worker
  "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','ENV','addRunDependency','removeRunDependency']"
  # SDL 2.26 calls dynCall, which this toolchain no longer includes by itself.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library_funcs.json
  -lidbfs.js
  --pre-js ${CMAKE_SOURCE_DIR}/web/pre.js)
set_property(TARGET tavrosk APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/pre.js)
