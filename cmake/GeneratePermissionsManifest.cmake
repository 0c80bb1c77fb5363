# Writes the manifest fragment of the permissions the layer's permission requester asks for,
# read from its own list (kPermissions of storelayer/launch/OPermissionHandler.h), so that the
# fragment and the requester cannot differ. The app merges it into its AndroidManifest.xml.
#
#   cmake -DHEADER=<OPermissionHandler.h> -DMIN_API=<level> -DOUTPUT=<.xml>
#         -P GeneratePermissionsManifest.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/HeaderTable.cmake)
store_require_script_vars(GeneratePermissionsManifest.cmake HEADER MIN_API OUTPUT)
store_read_header_table(${HEADER} kPermissions "kPermissions{{" "}};"
                        "{[ \t\r\n]*\"android\\.permission\\.[A-Z_]+\"" entries)

set(lines "")
foreach(entry IN LISTS entries)
    string(REGEX REPLACE "^.*\"(android\\.permission\\.[A-Z_]+)\"$" "\\1" permission "${entry}")
    string(APPEND lines "    <uses-permission android:name=\"${permission}\" />\n")
endforeach()

file(WRITE ${OUTPUT} "<?xml version=\"1.0\" encoding=\"utf-8\"?>
<!-- The permissions the store-platform layer's permission requester (OPermissionHandler)
     asks the player for, in its order; generated from its list when the layer is built.
     Merge them into the app's AndroidManifest.xml: a permission the manifest does not declare
     is refused without a dialog. The layer needs Android ${MIN_API} (minSdk ${MIN_API}) or
     later. -->
<manifest xmlns:android=\"http://schemas.android.com/apk/res/android\">
${lines}</manifest>
")
