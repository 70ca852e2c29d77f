# Installs every component into a scratch prefix, checks that the desktop integration lands where
# desktops look for it, and that a program started from another folder finds its chimes in the
# prefix's data folder, wherever the prefix is.
#   cmake -DBUILD_DIR=... -DPREFIX=... -DAPP_ID=... -DPROBE=... -P checkinstall.cmake
# PROBE is the cue probe: the real main window and sound control, which readies both chimes. Put
# beside the installed program, it resolves the chimes as the program does.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed (${result}): ${errors}")
endif()

set(expected
    bin/randomwalk
    bin/randomwalk-sim
    share/randomwalk/pinpon.wav
    share/randomwalk/endpinpon.wav
    share/applications/${APP_ID}.desktop
    share/metainfo/${APP_ID}.metainfo.xml)
foreach(size 32 64 128 256)
    list(APPEND expected share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png)
endforeach()
foreach(path IN LISTS expected)
    if(NOT EXISTS ${PREFIX}/${path})
        message(FATAL_ERROR "not installed: ${path}")
    endif()
endforeach()

file(READ ${PREFIX}/share/applications/${APP_ID}.desktop desktop)
foreach(line "Exec=randomwalk" "Icon=${APP_ID}" "Name[ja]=")
    string(FIND "${desktop}" "${line}" found)
    if(found EQUAL -1)
        message(FATAL_ERROR "the desktop file lacks ${line}")
    endif()
endforeach()

# Only the build tree holds chimes besides the prefix; the probe must take the prefix's.
file(COPY ${PROBE} DESTINATION ${PREFIX}/bin)
get_filename_component(probe_name ${PROBE} NAME)
set(elsewhere ${PREFIX}/../elsewhere)
file(REMOVE_RECURSE ${elsewhere})
file(MAKE_DIRECTORY ${elsewhere})
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES=randomwalk.sound.info=true
            ${PREFIX}/bin/${probe_name} prepared 0
    WORKING_DIRECTORY ${elsewhere}
    RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors TIMEOUT 120)
file(REMOVE ${PREFIX}/bin/${probe_name})
file(REAL_PATH ${PREFIX}/share/randomwalk/pinpon.wav chime)
string(FIND "${errors}" "sound cue \"pinpon.wav\" from ${chime}" found)
if(NOT result EQUAL 0 OR found EQUAL -1)
    message(FATAL_ERROR "started from ${elsewhere}, the program did not take ${chime} (exit ${result}):\n${errors}")
endif()
message(STATUS "installed: ${expected}; the chimes found from another folder")
