# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a function of the QtTest program TEST, or a row of one, is in none of
# the groups GROUPED ("|" between "function" or "function:row"): it would never run.
#   cmake -DTEST=program -DGROUPED=... -P CheckTestGroups.cmake
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${TEST} -datatags OUTPUT_VARIABLE listed RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${TEST} -datatags failed: ${result}")
endif()
string(REPLACE "|" ";" grouped "${GROUPED}")
string(REPLACE "\n" ";" lines "${listed}")
set(missing)
foreach(line IN LISTS lines)
    # "Class function" or "Class function row"
    if(NOT line MATCHES "^[^ ]+ ([^ ]+)( (.*))?$")
        continue()
    endif()
    set(function "${CMAKE_MATCH_1}")
    set(row "${CMAKE_MATCH_3}")
    if(NOT function IN_LIST grouped AND NOT "${function}:${row}" IN_LIST grouped)
        list(APPEND missing "${function}:${row}")
    endif()
endforeach()
if(missing)
    message(FATAL_ERROR "in no group of ${TEST}: ${missing}")
endif()
