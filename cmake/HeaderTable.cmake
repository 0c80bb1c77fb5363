# Reading the layer's own C++ tables from their headers, for the generators run with
# `cmake -P` that turn a table into a file the app uses (so that the two cannot differ).

# Fails unless every named -D variable was given to the script.
function(store_require_script_vars script)
    foreach(var IN LISTS ARGN)
        if(NOT ${var})
            message(FATAL_ERROR "${script} needs -D${var}=...")
        endif()
    endforeach()
endfunction()

# Sets <out> to the entries matching <entry_regex> of the table of <header> that starts at the
# text <start> and ends at the first <end> after it. <what> names the table in the errors.
# Literals split over lines ("a" "b") are read as one literal.
function(store_read_header_table header what start end entry_regex out)
    file(READ ${header} text)
    string(REGEX REPLACE "\"[ \t\r\n]*\"" "" text "${text}")
    string(FIND "${text}" "${start}" table_start)
    if(table_start LESS 0)
        message(FATAL_ERROR "${header} declares no ${what}")
    endif()
    string(SUBSTRING "${text}" ${table_start} -1 table)
    string(FIND "${table}" "${end}" table_end)
    string(SUBSTRING "${table}" 0 ${table_end} table)
    string(REGEX MATCHALL "${entry_regex}" entries "${table}")
    if(NOT entries)
        message(FATAL_ERROR "nothing read from ${what} in ${header}")
    endif()
    set(${out} "${entries}" PARENT_SCOPE)
endfunction()
