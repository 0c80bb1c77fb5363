# Writes the document of the app's Java side of the store from the layer's own declaration of it,
# storelayer/javabridge/StoreBridge.h, so that the two cannot differ: every class-name constant
# k<Name> = "<class>" and every {k<Name>, "<Java declaration>"} of kJavaDeclarations. Classes
# with declarations get a section with them; the other constants name the store SDK's
# interfaces that the layer implements. The rest of the text comes from the template, where
# @STORE_BRIDGE_CLASSES@ and @STORE_BRIDGE_INTERFACES@ stand for the two lists.
#
#   cmake -DHEADER=<StoreBridge.h> -DTEMPLATE=<.md.in> -DOUTPUT=<.md> -P GenerateBridgeContract.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/HeaderTable.cmake)
store_require_script_vars(GenerateBridgeContract.cmake HEADER TEMPLATE OUTPUT)

file(READ ${HEADER} text)
# Literals split over lines ("a" "b") are one literal.
string(REGEX REPLACE "\"[ \t\r\n]*\"" "" text "${text}")

set(ws "[ \t\r\n]*")
string(REGEX MATCHALL "constexpr std::string_view k[A-Za-z0-9_]+${ws}=${ws}\"[^\"]*\"" constants
       "${text}")
set(names)
foreach(constant IN LISTS constants)
    string(REGEX REPLACE "^.*string_view (k[A-Za-z0-9_]+)${ws}=${ws}\"([^\"]*)\"$" "\\1" key
           "${constant}")
    string(REGEX REPLACE "^.*string_view (k[A-Za-z0-9_]+)${ws}=${ws}\"([^\"]*)\"$" "\\2" value
           "${constant}")
    set(class_of_${key} ${value})
    list(APPEND names ${key})
endforeach()

store_read_header_table(${HEADER} kJavaDeclarations "kJavaDeclarations[] = {" "};"
                        "{${ws}k[A-Za-z0-9_]+,${ws}\"[^\"]*\"${ws}}" entries)

set(declared)
foreach(entry IN LISTS entries)
    string(REGEX REPLACE "^{${ws}(k[A-Za-z0-9_]+),.*$" "\\1" key "${entry}")
    string(REGEX REPLACE "^.*\"([^\"]*)\"${ws}}$" "\\1" declaration "${entry}")
    if(NOT DEFINED class_of_${key})
        message(FATAL_ERROR "kJavaDeclarations names ${key}, which ${HEADER} does not define")
    endif()
    if(NOT key IN_LIST declared)
        list(APPEND declared ${key})
    endif()
    string(APPEND lines_of_${key} "    ${declaration};\n")
endforeach()

set(STORE_BRIDGE_CLASSES "")
foreach(key IN LISTS declared)
    string(APPEND STORE_BRIDGE_CLASSES "### `${class_of_${key}}`\n\n${lines_of_${key}}\n")
endforeach()
string(STRIP "${STORE_BRIDGE_CLASSES}" STORE_BRIDGE_CLASSES)

set(STORE_BRIDGE_INTERFACES "")
foreach(key IN LISTS names)
    if(NOT key IN_LIST declared)
        string(APPEND STORE_BRIDGE_INTERFACES "- `${class_of_${key}}`\n")
    endif()
endforeach()
string(STRIP "${STORE_BRIDGE_INTERFACES}" STORE_BRIDGE_INTERFACES)

configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
