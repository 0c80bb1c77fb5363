# Jars of generated listener classes (see GenerateTypedListeners.cmake).
#
#   store_typed_listeners_jar(<target>
#       [DECLARATION <file>]            interfaces and their methods; the store's listeners
#                                       (StoreListeners.txt beside this file) by default
#       OUTPUT_NAME <name>              of the jar
#       INCLUDE_JARS <jars or targets>  the jars declaring the interfaces (the store SDK's and
#                                       what they need, android.jar on a game's build); an
#                                       Android library (.aar), as store SDKs ship, stands for
#                                       its classes.jar, taken out of it at build time (jars
#                                       under its libs/ are listed on their own))
#
# The bridge jar is on the compile class path by itself: the target storelayer_bridge_jar with
# the layer built in the same tree, the installed jar with find_package(StorePlatformLayer).
#
# The classes are written into the build tree when the declaration or the generator changes
# and are never part of the sources. They belong to the bridge's package: ship the jar beside
# the bridge jar, in the same class loader, with the keep rules of typed-listeners.pro (inside
# the jar under META-INF/proguard/, and the jar target's STORE_KEEP_RULES).

function(store_typed_listeners_jar target)
    cmake_parse_arguments(ARG "" "DECLARATION;OUTPUT_NAME" "INCLUDE_JARS" ${ARGN})
    set(generator ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/GenerateTypedListeners.cmake)
    if(NOT ARG_DECLARATION)
        set(ARG_DECLARATION ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/StoreListeners.txt)
    endif()
    cmake_path(ABSOLUTE_PATH ARG_DECLARATION BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
    if(NOT ARG_OUTPUT_NAME)
        message(FATAL_ERROR "store_typed_listeners_jar needs OUTPUT_NAME")
    endif()
    if(TARGET storelayer_bridge_jar)
        list(APPEND ARG_INCLUDE_JARS storelayer_bridge_jar)
    elseif(StorePlatformLayer_JAR)
        list(APPEND ARG_INCLUDE_JARS ${StorePlatformLayer_JAR})
    else()
        message(FATAL_ERROR "store_typed_listeners_jar: no bridge jar; add the layer with "
                            "add_subdirectory or find_package(StorePlatformLayer) first")
    endif()
    list(REMOVE_DUPLICATES ARG_INCLUDE_JARS)
    set(include_jars)
    set(aar_index 0)
    foreach(jar IN LISTS ARG_INCLUDE_JARS)
        if(NOT TARGET ${jar} AND jar MATCHES "\\.aar$")
            cmake_path(ABSOLUTE_PATH jar BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
            math(EXPR aar_index "${aar_index} + 1")
            set(aar_dir ${CMAKE_CURRENT_BINARY_DIR}/${target}-aar/${aar_index})
            # An .aar without classes.jar fails here with "classes.jar: Not found in archive".
            add_custom_command(
                OUTPUT ${aar_dir}/classes.jar
                COMMAND ${CMAKE_COMMAND} -E rm -rf ${aar_dir}
                COMMAND ${CMAKE_COMMAND} -E make_directory ${aar_dir}
                COMMAND ${CMAKE_COMMAND} -E chdir ${aar_dir} ${CMAKE_COMMAND} -E tar xf ${jar}
                        classes.jar
                DEPENDS ${jar}
                COMMENT "Taking classes.jar out of ${jar}"
                VERBATIM)
            set(jar ${aar_dir}/classes.jar)
        endif()
        list(APPEND include_jars ${jar})
    endforeach()
    if(NOT Java_JAVAC_EXECUTABLE OR NOT Java_JAR_EXECUTABLE)
        find_package(Java 11 COMPONENTS Development)
        if(NOT Java_JAVAC_EXECUTABLE OR NOT Java_JAR_EXECUTABLE)
            message(FATAL_ERROR "store_typed_listeners_jar needs javac and jar of a JDK 11 or later")
        endif()
    endif()
    # In this function's scope: add_jar reads what UseJava sets, whichever directory calls.
    include(UseJava)
    # The file names follow from the interface lines; a change to them reconfigures.
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ARG_DECLARATION})
    file(STRINGS ${ARG_DECLARATION} interface_lines REGEX "^[ \t]*interface[ \t]")
    set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/${target}-sources)
    set(sources)
    foreach(line IN LISTS interface_lines)
        string(REGEX REPLACE "#.*$" "" line "${line}")
        string(REGEX REPLACE "^[ \t]*interface[ \t]+" "" iface "${line}")
        string(STRIP "${iface}" iface)
        string(REGEX REPLACE "^.*\\." "" simple "${iface}")
        string(REPLACE "$" "_" simple "${simple}")
        list(APPEND sources ${out_dir}/com/storelayer/bridge/Typed${simple}.java)
    endforeach()
    add_custom_command(
        OUTPUT ${sources}
        COMMAND ${CMAKE_COMMAND} -DDECLARATION=${ARG_DECLARATION} -DOUTPUT_DIR=${out_dir}
                -P ${generator}
        DEPENDS ${ARG_DECLARATION} ${generator}
        COMMENT "Generating typed listener classes from ${ARG_DECLARATION}"
        VERBATIM)
    set(CMAKE_JAVA_COMPILE_FLAGS --release 8 ${STORE_JAVA_WARNING_FLAGS})
    add_jar(${target}
        SOURCES ${sources}
        RESOURCES NAMESPACE META-INF/proguard ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/typed-listeners.pro
        INCLUDE_JARS ${include_jars}
        OUTPUT_NAME ${ARG_OUTPUT_NAME})
    set_property(TARGET ${target}
                 PROPERTY STORE_KEEP_RULES ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/typed-listeners.pro)
endfunction()
