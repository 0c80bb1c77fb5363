# Build settings of the app: the identifiers the store issues for it, and the host's Java
# player class whose static field holds the current activity. The defaults are
# placeholders of the right form; a release build passes the real values with -D. A value of
# the wrong form stops the configure step with a message naming the setting.

function(store_setting name default pattern form doc)
    set(${name} "${default}" CACHE STRING "${doc}")
    if(NOT "${${name}}" MATCHES "${pattern}")
        message(FATAL_ERROR "${name} must be ${form}; got '${${name}}'")
    endif()
endfunction()

set(_hex32 "^[0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f]$")
set(_hex32_form "32 lowercase hexadecimal characters")

store_setting(VIVO_MEDIA_ID "0123456789abcdef0123456789abcdef" "${_hex32}" "${_hex32_form}"
              "Media id of the app, handed to the ad SDK")
store_setting(VIVO_SPLASH_AD "5f0a1b2c3d4e5f60718293a4b5c6d7e8" "${_hex32}" "${_hex32_form}"
              "Placement id of the splash ad")
store_setting(VIVO_BANNER_AD "a1b2c3d4e5f60718293a4b5c6d7e8f90" "${_hex32}" "${_hex32_form}"
              "Placement id of the banner ad")
store_setting(VIVO_INTER_AD "0f1e2d3c4b5a69788796a5b4c3d2e1f0" "${_hex32}" "${_hex32_form}"
              "Placement id of the interstitial ad")
store_setting(VIVO_INTER_VIDEO_AD "1234567" "^[0-9][0-9][0-9][0-9][0-9][0-9][0-9]$"
              "7 decimal digits" "Placement id of the interstitial video ad")
store_setting(VIVO_REWARD_VIDEO_AD "fedcba9876543210fedcba9876543210" "${_hex32}" "${_hex32_form}"
              "Placement id of the rewarded video ad")
store_setting(VIVO_NATIVE_TEMPLATE_AD "00112233445566778899aabbccddeeff" "${_hex32}"
              "${_hex32_form}" "Placement id of the native template ad")
store_setting(PRIVACY_POLICY_URL "https://example.com/privacy-policy.html" "^https?://[^ \"\\\\]+$"
              "an http or https address without spaces or quotes"
              "Web address of the app's privacy-policy page")

# The host's player class and its static field holding the current activity; a host passes
# its own (for example -DHOST_PLAYER_CLASS=com.example.game.MainActivity).
set(_java_name "[A-Za-z_][A-Za-z0-9_]*")
store_setting(HOST_PLAYER_CLASS "com.storelayer.host.HostActivity"
              "^${_java_name}(\\.[A-Za-z_$][A-Za-z0-9_$]*)+$"
              "a fully qualified Java class name (package and class, dot-separated)"
              "The host's Java class with the static field holding the current activity")
store_setting(HOST_PLAYER_ACTIVITY_FIELD "currentActivity" "^${_java_name}$" "a Java identifier"
              "The static field of HOST_PLAYER_CLASS that holds the current activity")
