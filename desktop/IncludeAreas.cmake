# Which target a header belongs to, and a build step per target that fails when one of its
# files includes a header of the project that is neither its own nor one of a target on its
# link line. All the project's headers are reached from the one root ("desktop/<folder>/X.h",
# "storelayer/<folder>/X.h"), so the compiler alone would let any target include any header.
#
#   store_include_area(<target> <folder> [RECURSE])
#       The C++ files of <folder> (relative to the project root; with RECURSE its subfolders
#       too) belong to <target>.
#   store_check_include_areas()
#       After every area and every link line is known: one check per area, built before its
#       target. It reruns when a file of the area changes and reads the target's own link line
#       (target_link_libraries, PUBLIC and PRIVATE; what a linked target links in turn does
#       not count).

function(store_include_area target folder)
    cmake_parse_arguments(ARG "RECURSE" "" "" ${ARGN})
    set_property(GLOBAL APPEND PROPERTY STORE_INCLUDE_AREAS "${folder}/=${target}")
    set_property(GLOBAL PROPERTY STORE_INCLUDE_AREA_RECURSE_${target} ${ARG_RECURSE})
    set_property(GLOBAL PROPERTY STORE_INCLUDE_AREA_FOLDER_${target} ${folder})
endfunction()

function(store_check_include_areas)
    get_property(areas GLOBAL PROPERTY STORE_INCLUDE_AREAS)
    set(script ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/CheckIncludes.cmake)
    foreach(area IN LISTS areas)
        string(REGEX REPLACE "^.*=" "" target "${area}")
        get_property(folder GLOBAL PROPERTY STORE_INCLUDE_AREA_FOLDER_${target})
        get_property(recurse GLOBAL PROPERTY STORE_INCLUDE_AREA_RECURSE_${target})
        set(patterns ${PROJECT_SOURCE_DIR}/${folder}/*.h ${PROJECT_SOURCE_DIR}/${folder}/*.inl
                     ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
        if(recurse)
            file(GLOB_RECURSE files CONFIGURE_DEPENDS ${patterns})
        else()
            file(GLOB files CONFIGURE_DEPENDS ${patterns})
        endif()
        get_target_property(links ${target} LINK_LIBRARIES)
        if(NOT links)
            set(links "")
        endif()
        set(rules ${PROJECT_BINARY_DIR}/include-areas/${target}.cmake)
        set(stamp ${PROJECT_BINARY_DIR}/include-areas/${target}.checked)
        file(CONFIGURE OUTPUT ${rules} CONTENT [[
set(CHECK_TARGET "@target@")
set(CHECK_ROOT "@PROJECT_SOURCE_DIR@")
set(CHECK_FILES "@files@")
set(CHECK_AREAS "@areas@")
set(CHECK_LINKS "@links@")
]] @ONLY)
        add_custom_command(OUTPUT ${stamp}
            COMMAND ${CMAKE_COMMAND} -DRULES=${rules} -DSTAMP=${stamp} -P ${script}
            DEPENDS ${files} ${rules} ${script}
            COMMENT "Checking that ${target} includes only what it links"
            VERBATIM)
        add_custom_target(${target}_include_check DEPENDS ${stamp})
        add_dependencies(${target} ${target}_include_check)
    endforeach()
endfunction()
