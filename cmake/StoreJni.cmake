# Where the layer finds jni.h. Its public headers include <jni.h>, so whoever compiles against
# them needs one; the layer does not force a JDK's headers on a build that brings its own.
#
#  - STORE_JNI_INCLUDE_DIRS set: these directories build the layer and are not passed on (the
#    game's build has them already, e.g. Android's own jni.h).
#  - Android (NDK toolchain): the sysroot's jni.h, nothing to add.
#  - Otherwise the JDK's include directories, passed on inside this build tree only; an
#    installed package never names them.
#
# Result: store_jni_includes(<target>) adds what the layer needs to <target>.
set(STORE_JNI_INCLUDE_DIRS "" CACHE STRING
    "Directories holding jni.h (and jni_md.h) to build the layer with; empty: found as above")

if(NOT STORE_JNI_INCLUDE_DIRS AND NOT ANDROID AND NOT JNI_INCLUDE_DIRS)
    include(StoreJdkHome)
    find_package(JNI REQUIRED)  # headers suffice here; libjvm is only for the desktop host
endif()

function(store_jni_includes target)
    if(STORE_JNI_INCLUDE_DIRS)
        target_include_directories(${target} SYSTEM PRIVATE ${STORE_JNI_INCLUDE_DIRS})
    elseif(NOT ANDROID)
        target_include_directories(${target} SYSTEM PUBLIC
                                   "$<BUILD_INTERFACE:${JNI_INCLUDE_DIRS}>")
    endif()
endfunction()
