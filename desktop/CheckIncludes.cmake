# cmake -DRULES=<rules file> -DSTAMP=<file> -P CheckIncludes.cmake
#
# Fails when a file of CHECK_TARGET includes a header of another area whose target is not on
# CHECK_TARGET's link line; touches STAMP when every include is allowed. An include names an
# area by its path from the project root ("desktop/host/X.h") or, when that file exists, by its
# path next to the including file ("../host/X.h"). Includes outside every area (the standard
# library, third-party and generated headers) are not this check's business, except that a
# "desktop/" path must name a folder that is an area.
cmake_minimum_required(VERSION 3.25)
include(${RULES})

# The area of a path relative to the project root: the longest matching folder.
function(area_of relative out)
    set(best "")
    set(bestLength 0)
    foreach(area IN LISTS CHECK_AREAS)
        string(REGEX REPLACE "=.*$" "" prefix "${area}")
        string(LENGTH "${prefix}" length)
        string(SUBSTRING "${relative}" 0 ${length} head)
        if(head STREQUAL prefix AND length GREATER bestLength)
            string(REGEX REPLACE "^.*=" "" best "${area}")
            set(bestLength ${length})
        endif()
    endforeach()
    set(${out} "${best}" PARENT_SCOPE)
endfunction()

set(allowed ${CHECK_TARGET} ${CHECK_LINKS})
set(errors "")
foreach(file IN LISTS CHECK_FILES)
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"][^>\"]+[>\"]")
    cmake_path(GET file PARENT_PATH dir)
    cmake_path(RELATIVE_PATH file BASE_DIRECTORY ${CHECK_ROOT} OUTPUT_VARIABLE shown)
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*$" "\\1" header
                             "${line}")
        set(relative "${header}")
        if(EXISTS ${dir}/${header} AND NOT line MATCHES "include[ \t]*<")
            cmake_path(SET resolved NORMALIZE ${dir}/${header})
            cmake_path(IS_PREFIX CHECK_ROOT ${resolved} inside)
            if(inside)
                cmake_path(RELATIVE_PATH resolved BASE_DIRECTORY ${CHECK_ROOT}
                           OUTPUT_VARIABLE relative)
            endif()
        endif()
        cmake_path(NORMAL_PATH relative)
        area_of("${relative}" owner)
        if(owner STREQUAL "")
            if(relative MATCHES "^desktop/")
                string(APPEND errors "${shown}: includes ${header}, which is in no desktop "
                                     "target's folder\n")
            endif()
        elseif(NOT owner IN_LIST allowed)
            string(APPEND errors "${shown}: includes ${header} of ${owner}, which "
                                 "${CHECK_TARGET} does not link\n")
        endif()
    endforeach()
endforeach()

if(errors)
    list(JOIN CHECK_LINKS " " links)
    file(REMOVE ${STAMP})
    message(FATAL_ERROR "${errors}${CHECK_TARGET} links: ${links}\n"
                        "Include only headers of the targets on the link line; to use another "
                        "target, link it (target_link_libraries), if the layering allows it.")
endif()
file(TOUCH ${STAMP})
