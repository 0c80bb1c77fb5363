# What the app takes from the layer besides the library and the bridge jar, written into
# STORE_APP_DIR:
#   storelayer-host.pro          keep rules for the host's player class, from HOST_PLAYER_CLASS
#                                and HOST_PLAYER_ACTIVITY_FIELD (at configure time)
#   storelayer-permissions.xml   the manifest fragment of the permissions the requester asks
#                                for, from its list (at build time)
#   store-bridge-contract.md     the Java contract of the app's bridge classes, from
#                                storelayer/javabridge/StoreBridge.h (at build time)
# The last two are made by the target storelayer_app_files, which the layer depends on.

# The lowest Android API level the layer supports (the app's minSdk); scripts/android-check.sh
# reads it from this line and compiles for it.
set(STORE_ANDROID_MIN_API 24)

set(STORE_APP_DIR ${PROJECT_BINARY_DIR}/app)
set(STORE_HOST_KEEP_RULES ${STORE_APP_DIR}/storelayer-host.pro)
set(STORE_PERMISSIONS_MANIFEST ${STORE_APP_DIR}/storelayer-permissions.xml)
set(STORE_BRIDGE_CONTRACT ${STORE_APP_DIR}/store-bridge-contract.md)

configure_file(${CMAKE_CURRENT_LIST_DIR}/storelayer-host.pro.in ${STORE_HOST_KEEP_RULES} @ONLY)

set(_store_permissions_header ${PROJECT_SOURCE_DIR}/storelayer/launch/OPermissionHandler.h)
add_custom_command(
    OUTPUT ${STORE_PERMISSIONS_MANIFEST}
    COMMAND ${CMAKE_COMMAND} -DHEADER=${_store_permissions_header}
            -DMIN_API=${STORE_ANDROID_MIN_API} -DOUTPUT=${STORE_PERMISSIONS_MANIFEST}
            -P ${CMAKE_CURRENT_LIST_DIR}/GeneratePermissionsManifest.cmake
    DEPENDS ${_store_permissions_header}
            ${CMAKE_CURRENT_LIST_DIR}/GeneratePermissionsManifest.cmake
            ${CMAKE_CURRENT_LIST_DIR}/HeaderTable.cmake
    COMMENT "Writing the app's permissions manifest fragment"
    VERBATIM)

set(_store_bridge_header ${PROJECT_SOURCE_DIR}/storelayer/javabridge/StoreBridge.h)
set(_store_contract_template ${PROJECT_SOURCE_DIR}/docs/store-bridge-contract.md.in)
add_custom_command(
    OUTPUT ${STORE_BRIDGE_CONTRACT}
    COMMAND ${CMAKE_COMMAND} -DHEADER=${_store_bridge_header}
            -DTEMPLATE=${_store_contract_template} -DOUTPUT=${STORE_BRIDGE_CONTRACT}
            -P ${CMAKE_CURRENT_LIST_DIR}/GenerateBridgeContract.cmake
    DEPENDS ${_store_bridge_header} ${_store_contract_template}
            ${CMAKE_CURRENT_LIST_DIR}/GenerateBridgeContract.cmake
            ${CMAKE_CURRENT_LIST_DIR}/HeaderTable.cmake
    COMMENT "Writing the app's store bridge contract"
    VERBATIM)

add_custom_target(storelayer_app_files DEPENDS ${STORE_PERMISSIONS_MANIFEST}
                                               ${STORE_BRIDGE_CONTRACT})
