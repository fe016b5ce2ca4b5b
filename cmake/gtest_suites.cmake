# SPDX-FileCopyrightText: 2026 The fangzhi developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Run after each link of the test program (cmake -P): writes OUT, the CTest file that
# registers one test per gtest suite, `SUITE` running `BIN --gtest_filter=SUITE.*`, and one
# per case of the long suites.
#   BIN   the test program
#   OUT   the file to write
#   DIR   the working directory of the tests
#   LONG  suites (a list) labelled long, which `ctest -LE long` leaves out; each of their
#         cases is a test of its own
#   SPLIT suites (a list of SUITE=N) run as N tests, `SUITE#1` to `SUITE#N`, each a shard
#         of the cases (gtest's own GTEST_TOTAL_SHARDS and GTEST_SHARD_INDEX): the suites
#         that take many seconds, so that the quick loop's side-by-side run never waits on one
# One process a suite, not one a case: under the sanitizers a process costs a tenth of a
# second to start and end, as much as most cases take to run, and there are hundreds of them.
cmake_policy(SET CMP0057 NEW)  # if(IN_LIST)
execute_process(COMMAND "${BIN}" --gtest_list_tests
  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE rc TIMEOUT 60)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${BIN} --gtest_list_tests failed (${rc}):\n${errors}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(text "")
set(count 0)
# Registers a test NAME running the cases FILTER.
macro(fz_add name filter)
  string(APPEND text "add_test([==[${name}]==] [==[${BIN}]==] [==[--gtest_filter=${filter}]==])\n")
  string(APPEND text "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${DIR}]==] ${props})\n")
  math(EXPR count "${count} + 1")
endmacro()
set(split_names "")
foreach(entry IN LISTS SPLIT)
  string(REPLACE "=" ";" pair "${entry}")
  list(GET pair 0 split_name)
  list(GET pair 1 split_count)
  list(APPEND split_names "${split_name}")
  set("shards_${split_name}" "${split_count}")
endforeach()
set(suite "")
foreach(line IN LISTS lines)
  # A suite's line starts in the first column and ends its name with a dot; its cases are
  # indented below it. Parameterised ones carry a comment after the name.
  if(line MATCHES "^([^ #][^ ]*)\\.( |$)")
    set(suite "${CMAKE_MATCH_1}")
    if(suite IN_LIST LONG)
      set(props "TIMEOUT 1800 LABELS long")
    elseif(suite IN_LIST split_names)
      set(n "${shards_${suite}}")
      math(EXPR last "${n} - 1")
      foreach(i RANGE 0 ${last})
        math(EXPR shown "${i} + 1")
        set(props "TIMEOUT 600 ENVIRONMENT [==[GTEST_TOTAL_SHARDS=${n};GTEST_SHARD_INDEX=${i}]==]")
        fz_add("${suite}#${shown}" "${suite}.*")
      endforeach()
    else()
      set(props "TIMEOUT 600")
      fz_add("${suite}" "${suite}.*")
    endif()
  elseif(line MATCHES "^  ([^ ]+)" AND suite IN_LIST LONG)
    # The long suites' cases run one a process, side by side.
    fz_add("${suite}.${CMAKE_MATCH_1}" "${suite}.${CMAKE_MATCH_1}")
  endif()
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "${BIN} lists no test suite")
endif()
file(WRITE "${OUT}" "${text}")
