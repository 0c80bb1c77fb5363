# cmake --install: the static library, its public headers under include/storelayer/, the
# bridge jar with its keep rules and the app's other files under share/storelayer/, and the
# package files that make
# find_package(StorePlatformLayer) give storelayer::storelayer and store_typed_listeners_jar().
include(CMakePackageConfigHelpers)

set(STORE_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/StorePlatformLayer)
set(STORE_INSTALL_JAVADIR ${CMAKE_INSTALL_DATADIR}/storelayer)

install(TARGETS storelayer EXPORT StorePlatformLayerTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})

# Public headers: every header of storelayer/ except the bridge's inside, and the generated ones.
get_target_property(_store_internal storelayer STORE_INTERNAL_HEADERS)
file(GLOB_RECURSE _store_headers RELATIVE ${PROJECT_SOURCE_DIR}/storelayer CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/storelayer/*.h ${PROJECT_SOURCE_DIR}/storelayer/*.inl)
if(_store_internal)
    list(REMOVE_ITEM _store_headers ${_store_internal})
endif()
foreach(_store_header IN LISTS _store_headers)
    cmake_path(GET _store_header PARENT_PATH _store_header_dir)
    install(FILES ${PROJECT_SOURCE_DIR}/storelayer/${_store_header}
            DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/storelayer/${_store_header_dir})
endforeach()
install(DIRECTORY ${STORE_GENERATED_DIR}/storelayer/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/storelayer)

# The Java half and its keep rules, shipped in the app, with the app's other files
# (cmake/StoreAppFiles.cmake).
get_target_property(_store_jar storelayer_bridge_jar JAR_FILE)
get_target_property(_store_rules storelayer_bridge_jar STORE_KEEP_RULES)
install(FILES ${_store_jar} ${_store_rules} ${STORE_HOST_KEEP_RULES} ${STORE_PERMISSIONS_MANIFEST}
              ${STORE_BRIDGE_CONTRACT}
        DESTINATION ${STORE_INSTALL_JAVADIR})
cmake_path(GET _store_jar FILENAME _store_jar_name)
cmake_path(GET _store_rules FILENAME _store_rules_name)
set(STORE_INSTALLED_JAR ${STORE_INSTALL_JAVADIR}/${_store_jar_name})
set(STORE_INSTALLED_RULES ${STORE_INSTALL_JAVADIR}/${_store_rules_name})
foreach(_store_file HOST_KEEP_RULES PERMISSIONS_MANIFEST BRIDGE_CONTRACT)
    cmake_path(GET STORE_${_store_file} FILENAME _store_name)
    set(STORE_INSTALLED_${_store_file} ${STORE_INSTALL_JAVADIR}/${_store_name})
endforeach()

# The generator of the typed listener classes, with the store's declaration and the classes'
# keep rules: a game builds its listener jar against its own store SDK jars.
install(FILES ${PROJECT_SOURCE_DIR}/java/gen/TypedListeners.cmake
              ${PROJECT_SOURCE_DIR}/java/gen/GenerateTypedListeners.cmake
              ${PROJECT_SOURCE_DIR}/java/gen/StoreListeners.txt
              ${PROJECT_SOURCE_DIR}/java/gen/typed-listeners.pro
        DESTINATION ${STORE_INSTALL_CMAKEDIR})

install(EXPORT StorePlatformLayerTargets NAMESPACE storelayer::
        DESTINATION ${STORE_INSTALL_CMAKEDIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/StorePlatformLayerConfig.cmake.in
    ${PROJECT_BINARY_DIR}/StorePlatformLayerConfig.cmake
    INSTALL_DESTINATION ${STORE_INSTALL_CMAKEDIR}
    PATH_VARS STORE_INSTALLED_JAR STORE_INSTALLED_RULES STORE_INSTALLED_HOST_KEEP_RULES
              STORE_INSTALLED_PERMISSIONS_MANIFEST STORE_INSTALLED_BRIDGE_CONTRACT)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/StorePlatformLayerConfigVersion.cmake
    COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/StorePlatformLayerConfig.cmake
              ${PROJECT_BINARY_DIR}/StorePlatformLayerConfigVersion.cmake
        DESTINATION ${STORE_INSTALL_CMAKEDIR})
