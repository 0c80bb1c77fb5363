# Warnings for the project's own targets only; third-party headers come in as system includes
# and are not affected. They are errors when STORE_WARNINGS_AS_ERRORS is on (the presets).
function(store_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                             -Wno-sign-conversion)
    if(STORE_WARNINGS_AS_ERRORS)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
    # GCC 12 reports -Wrestrict inside libstdc++'s char_traits.h for plain std::string
    # concatenation ("..." + std::string) once -O3 inlines it: a known false positive of that
    # compiler's restrict checker on the library's own memcpy, gone in GCC 13. Only that
    # warning, only for GCC 12 and only in optimised builds; every other warning stays an
    # error.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
       AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
        target_compile_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-Wno-restrict>)
    endif()
endfunction()

# javac's counterpart, for the jars the project builds.
set(STORE_JAVA_WARNING_FLAGS -Xlint:all,-options)
if(STORE_WARNINGS_AS_ERRORS)
    list(APPEND STORE_JAVA_WARNING_FLAGS -Werror)
endif()
