# cmake -DCHECK_SCRIPT=<desktop/CheckIncludes.cmake> -DWORK=<empty folder> -P IncludeCheckTest.cmake
#
# The build-time include check on a small tree of its own: each case gives one file of the
# game's folder and the link line, and the check must pass (and leave its stamp) or fail
# naming the include, its target and the checked target.
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${WORK})
foreach(folder desktop/game desktop/host desktop/runtime storelayer/sdk)
    file(MAKE_DIRECTORY ${WORK}/${folder})
endforeach()
file(WRITE ${WORK}/desktop/host/DesktopStack.h "#pragma once\n")
file(WRITE ${WORK}/desktop/game/Other.h "#pragma once\n")
file(WRITE ${WORK}/desktop/runtime/DesktopHost.h "#pragma once\n")
file(WRITE ${WORK}/storelayer/sdk/VivoSDKManager.h "#pragma once\n")
set(areas "storelayer/=storelayer;desktop/game/=storedesktop_game;desktop/host/=storedesktop_host;desktop/runtime/=storedesktop_runtime")

set(failures "")
# expect_check(<name> <file content> <links> PASS|FAIL [text the failure must show...])
function(expect_check name content links outcome)
    set(file ${WORK}/desktop/game/${name}.cpp)
    file(WRITE ${file} "${content}")
    set(rules ${WORK}/${name}.rules.cmake)
    set(stamp ${WORK}/${name}.checked)
    file(WRITE ${rules} "set(CHECK_TARGET storedesktop_game)\nset(CHECK_ROOT \"${WORK}\")\n"
                        "set(CHECK_FILES \"${file}\")\nset(CHECK_AREAS \"${areas}\")\n"
                        "set(CHECK_LINKS \"${links}\")\n")
    execute_process(COMMAND ${CMAKE_COMMAND} -DRULES=${rules} -DSTAMP=${stamp} -P ${CHECK_SCRIPT}
                    RESULT_VARIABLE result ERROR_VARIABLE output OUTPUT_VARIABLE output)
    string(REGEX REPLACE "[ \t\r\n]+" " " output "${output}")
    set(problems "")
    if(outcome STREQUAL "PASS")
        if(NOT result EQUAL 0 OR NOT EXISTS ${stamp})
            set(problems "failed, or left no stamp: ${output}")
        endif()
    else()
        if(result EQUAL 0 OR EXISTS ${stamp})
            set(problems "passed")
        endif()
        foreach(text IN LISTS ARGN)
            string(FIND "${output}" "${text}" at)
            if(at EQUAL -1)
                string(APPEND problems " does not say \"${text}\": ${output}")
            endif()
        endforeach()
    endif()
    if(problems)
        set(failures "${failures}${name}: ${problems}\n" PARENT_SCOPE)
    endif()
endfunction()

set(linked "storelayer;storedesktop_runtime")
expect_check(linked_headers
    "#include \"desktop/runtime/DesktopHost.h\"\n#include \"storelayer/sdk/VivoSDKManager.h\"\n#include <vector>\n#include \"JavaClassPath.h\"\n"
    "${linked}" PASS)
expect_check(own_header_relative "#include \"Other.h\"\n#include \"desktop/game/Other.h\"\n" "${linked}" PASS)
expect_check(unlinked_by_root_path
    "#include \"desktop/runtime/DesktopHost.h\"\n  #  include \"desktop/host/DesktopStack.h\" // the stack\n"
    "${linked}" FAIL
    "desktop/game/unlinked_by_root_path.cpp: includes desktop/host/DesktopStack.h of storedesktop_host, which storedesktop_game does not link"
    "storedesktop_game links: storelayer storedesktop_runtime")
expect_check(unlinked_by_relative_path "#include \"../host/DesktopStack.h\"\n" "${linked}" FAIL
    "includes ../host/DesktopStack.h of storedesktop_host")
expect_check(unlinked_by_angle_path "#include <desktop/host/DesktopStack.h>\n" "${linked}" FAIL
    "includes desktop/host/DesktopStack.h of storedesktop_host")
expect_check(unknown_desktop_folder "#include \"desktop/nowhere/X.h\"\n" "${linked}" FAIL
    "includes desktop/nowhere/X.h, which is in no desktop target's folder")
expect_check(layer_not_linked "#include \"storelayer/sdk/VivoSDKManager.h\"\n" "storedesktop_runtime" FAIL
    "of storelayer, which storedesktop_game does not link")
# A target linked only through another one does not count.
expect_check(linked_by_host_only "#include \"desktop/runtime/DesktopHost.h\"\n" "storelayer;storedesktop_host" FAIL
    "of storedesktop_runtime, which storedesktop_game does not link")

file(REMOVE_RECURSE ${WORK})
if(failures)
    message(FATAL_ERROR "${failures}")
endif()
