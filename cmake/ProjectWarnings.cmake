# Warnings as errors for the project's own targets only; third-party headers come in as
# system includes and are not affected.
function(store_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                             -Wno-sign-conversion -Werror)
endfunction()
