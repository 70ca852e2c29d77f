# Installs the program's component into a scratch prefix and checks that the desktop integration lands where
# desktops look for it.
#   cmake -DBUILD_DIR=... -DPREFIX=... -DAPP_ID=... -P checkinstall.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --component app --prefix ${PREFIX}
                RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed (${result}): ${errors}")
endif()

set(expected
    bin/randomwalk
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
message(STATUS "installed: ${expected}")
