# Warnings for the project's own targets only; third-party headers come in as system includes
# and are not affected. They are errors when STORE_WARNINGS_AS_ERRORS is on (the presets).
function(store_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                             -Wno-sign-conversion)
    if(STORE_WARNINGS_AS_ERRORS)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# javac's counterpart, for the jars the project builds.
set(STORE_JAVA_WARNING_FLAGS -Xlint:all,-options)
if(STORE_WARNINGS_AS_ERRORS)
    list(APPEND STORE_JAVA_WARNING_FLAGS -Werror)
endif()
