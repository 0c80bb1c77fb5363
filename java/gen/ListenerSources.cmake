# Sources made at build time from the store's listener declaration (StoreListeners.txt beside
# this file), for the layer and for the simulated store. Each is written again when the
# declaration or its generator changes, and only replaced when its text changes.

# The layer's ad listener classes (GenerateAdListenerClasses.cmake), made before `target`
# compiles: the header <STORE_GENERATED_DIR>/storelayer/javabridge/AdListenerClasses.h, which
# is installed with the public headers, and the bindings `bindings_source` includes, kept
# in the build tree.
function(store_ad_listener_classes target bindings_source)
    set(gen_dir ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
    set(declaration ${gen_dir}/StoreListeners.txt)
    set(generator ${gen_dir}/GenerateAdListenerClasses.cmake)
    set(header ${STORE_GENERATED_DIR}/storelayer/javabridge/AdListenerClasses.h)
    set(bindings_dir ${CMAKE_CURRENT_BINARY_DIR}/ad-listener-bindings)
    set(bindings ${bindings_dir}/AdListenerBindings.inc)
    add_custom_command(
        OUTPUT ${header} ${bindings}
        COMMAND ${CMAKE_COMMAND} -DDECLARATION=${declaration}
                -DHEADER=${header} -DBINDINGS=${bindings} -P ${generator}
        DEPENDS ${declaration} ${generator}
                ${gen_dir}/GenerateTypedListeners.cmake
        COMMENT "Generating the ad listener classes from ${declaration}"
        VERBATIM)
    add_custom_target(${target}_ad_listener_classes DEPENDS ${header} ${bindings})
    add_dependencies(${target} ${target}_ad_listener_classes)
    set_source_files_properties(${bindings_source} TARGET_DIRECTORY ${target}
                                PROPERTIES INCLUDE_DIRECTORIES ${bindings_dir})
endfunction()

# The simulated store's listener interfaces and its table of ad listener events
# (GenerateSimulatedListeners.cmake), as Java sources for add_jar in the calling directory.
function(store_simulated_listener_sources out_var)
    set(gen_dir ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
    set(declaration ${gen_dir}/StoreListeners.txt)
    set(generator ${gen_dir}/GenerateSimulatedListeners.cmake)
    set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/simulated-listeners)
    # The file names follow from the interface lines: read them now, and again on a change.
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${declaration})
    file(STRINGS ${declaration} interface_lines REGEX "^[ \t]*interface[ \t]")
    set(sources ${out_dir}/com/storelayer/storesim/AdListenerEvents.java)
    foreach(line IN LISTS interface_lines)
        string(REGEX REPLACE "#.*$" "" line "${line}")
        string(REGEX REPLACE "^[ \t]*interface[ \t]+" "" iface "${line}")
        string(STRIP "${iface}" iface)
        string(REPLACE "." "/" path "${iface}")
        list(APPEND sources ${out_dir}/${path}.java)
    endforeach()
    add_custom_command(
        OUTPUT ${sources}
        COMMAND ${CMAKE_COMMAND} -DDECLARATION=${declaration}
                -DOUTPUT_DIR=${out_dir} -P ${generator}
        DEPENDS ${declaration} ${generator}
                ${gen_dir}/GenerateTypedListeners.cmake
                ${gen_dir}/AdListenerEvents.java.in
        COMMENT "Generating the simulated store's listener interfaces from ${declaration}"
        VERBATIM)
    set(${out_var} ${sources} PARENT_SCOPE)
endfunction()
