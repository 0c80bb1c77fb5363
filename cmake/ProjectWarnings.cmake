# Warnings as errors for the project's own targets only; third-party headers come in as
# system includes and are not affected.
function(store_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                             -Wno-sign-conversion -Werror)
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
