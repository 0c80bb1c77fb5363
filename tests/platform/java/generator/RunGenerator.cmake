# Runs the typed-listener generator on one declaration and checks how it ends:
#   cmake -DGENERATOR=<script> -DDECLARATION=<file> -DOUTPUT_DIR=<dir>
#         [-DREFUSED=ON | -DCLASSES=<name>,<name>...] -P RunGenerator.cmake
# REFUSED: the generator must fail with an error that reads "<declaration><text>", where the
# declaration's line "# refusal: <text>" gives the text, so that the message names the file
# (and the line, where the text starts with it). Else it must succeed and write each
# generated class of CLASSES.
cmake_minimum_required(VERSION 3.25)

foreach(variable GENERATOR DECLARATION OUTPUT_DIR)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "RunGenerator.cmake needs -D${variable}=...")
    endif()
endforeach()

file(REMOVE_RECURSE "${OUTPUT_DIR}")
execute_process(
    COMMAND "${CMAKE_COMMAND}" "-DDECLARATION=${DECLARATION}" "-DOUTPUT_DIR=${OUTPUT_DIR}"
            -P "${GENERATOR}"
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)

if(REFUSED)
    # Read here rather than passed in: the texts hold ';', which would split a CMake list.
    file(READ "${DECLARATION}" declaration_text)
    if(NOT declaration_text MATCHES "(^|\n)# refusal: ([^\n]+)")
        message(FATAL_ERROR "${DECLARATION} has no line '# refusal: <text>'")
    endif()
    set(REFUSAL "${CMAKE_MATCH_2}")
    if(result EQUAL 0)
        message(FATAL_ERROR "the generator accepted ${DECLARATION}; expected the refusal "
                            "'${REFUSAL}'\n${output}")
    endif()
    # CMake wraps long error messages: compare with white space runs made single spaces.
    string(REGEX REPLACE "[ \t\r\n]+" " " flat_output "${output}")
    string(REGEX REPLACE "[ \t\r\n]+" " " flat_expected "${DECLARATION}${REFUSAL}")
    string(FIND "${flat_output}" "${flat_expected}" at)
    if(at LESS 0)
        message(FATAL_ERROR "the generator refused ${DECLARATION} (status ${result}) without "
                            "saying '${flat_expected}':\n${output}")
    endif()
    message(STATUS "refused as expected: ${flat_expected}")
else()
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "the generator refused ${DECLARATION} (status ${result}):\n${output}")
    endif()
    string(REPLACE "," ";" classes "${CLASSES}")
    foreach(class IN LISTS classes)
        if(NOT EXISTS "${OUTPUT_DIR}/com/storelayer/bridge/${class}.java")
            message(FATAL_ERROR "the generator wrote no ${class}.java for ${DECLARATION}")
        endif()
    endforeach()
endif()
