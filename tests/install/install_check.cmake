# Installs the build into WORK/prefix and checks the layout, the desktop entry and the metainfo
# (with desktop-file-validate and appstreamcli when they are there), then runs the installed
# program from another folder: it must take its screenshot, and it must stop with "no assets"
# once its own asset folder lacks the map, which shows it never reads the source tree.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/elsewhere)
set(prefix ${WORK}/prefix)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix}
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}):\n${err}")
endif()

set(id org.tavrosk.Tavrosk)
set(expected bin/tavrosk share/tavrosk/assets/Panels/StartPanel.json
             share/tavrosk/assets/Language/chinese_jp.txt share/tavrosk/assets/TavroskDB.db
             share/tavrosk/assets/Images/heroimgs/0.png share/tavrosk/assets/Images/heroimgs/295.png
             share/applications/${id}.desktop share/metainfo/${id}.metainfo.xml)
string(REPLACE " " ";" ICON_SIZES "${ICON_SIZES}")
foreach(size ${ICON_SIZES})
  list(APPEND expected share/icons/hicolor/${size}x${size}/apps/${id}.png)
endforeach()
foreach(f ${expected})
  if(NOT EXISTS ${prefix}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()

if(DESKTOP_FILE_VALIDATE)
  execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${prefix}/share/applications/${id}.desktop
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT "${out}${err}" STREQUAL "")
    message(FATAL_ERROR "desktop-file-validate:\n${out}${err}")
  endif()
endif()
if(APPSTREAMCLI)
  execute_process(COMMAND ${APPSTREAMCLI} validate --no-net ${prefix}/share/metainfo/${id}.metainfo.xml
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "appstreamcli validate:\n${out}${err}")
  endif()
endif()

# The installed program, started from another folder with nothing telling it where to look.
unset(ENV{TAVROSK_ASSETS})
execute_process(COMMAND ${XVFB} 1280x1024x24 ${prefix}/bin/tavrosk --data-dir ${WORK}/data --windowed
                        --screenshot ${WORK}/installed.png --frames 40
                WORKING_DIRECTORY ${WORK}/elsewhere RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT EXISTS ${WORK}/installed.png)
  message(FATAL_ERROR "the installed program did not take its picture (${rc}):\n${out}${err}")
endif()
file(SIZE ${WORK}/installed.png bytes)
if(bytes LESS 20000)
  message(FATAL_ERROR "the installed program's picture is nearly empty (${bytes} bytes)")
endif()
file(REMOVE ${prefix}/share/tavrosk/assets/Images/campaign_map.png)
execute_process(COMMAND ${XVFB} 1280x1024x24 ${prefix}/bin/tavrosk --data-dir ${WORK}/data --windowed
                        --screenshot ${WORK}/none.png --frames 5
                WORKING_DIRECTORY ${WORK}/elsewhere RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 1 OR NOT err MATCHES "no assets" OR NOT err MATCHES "share/tavrosk/assets")
  message(FATAL_ERROR "without its own map the installed program should stop naming its asset folder (${rc}):\n${err}")
endif()
