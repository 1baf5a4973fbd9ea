# Runs tavrosk sim a few ways and fails on the first surprise.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(sim expect_rc)
  execute_process(COMMAND ${TAVROSK} sim ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL ${expect_rc})
    message(FATAL_ERROR "tavrosk sim ${ARGN}: exit ${rc}, expected ${expect_rc}\n${out}\n${err}")
  endif()
  set(last_out "${out}" PARENT_SCOPE)
  set(last_err "${err}" PARENT_SCOPE)
endfunction()

# The same seed twice in fresh data folders: the same months.
sim(0 --data-dir ${WORK}/a --seed 11 --months 18 --level 3 --json ${WORK}/a.json --check)
sim(0 --data-dir ${WORK}/b --seed 11 --months 18 --level 3 --json ${WORK}/b.json --check)
file(READ ${WORK}/a.json a)
file(READ ${WORK}/b.json b)
if(NOT a STREQUAL b)
  message(FATAL_ERROR "the same seed gave two different runs")
endif()
string(REGEX MATCHALL "\n18[0-9]年[0-9]+月" lines "\n${last_out}")
list(LENGTH lines months)
if(NOT months EQUAL 18)
  message(FATAL_ERROR "expected one line per month, got ${months}:\n${last_out}")
endif()

# Another seed, another run.
sim(0 --data-dir ${WORK}/c --seed 12 --months 18 --level 3 --json ${WORK}/c.json)
file(READ ${WORK}/c.json c)
if(a STREQUAL c)
  message(FATAL_ERROR "two seeds gave the same run")
endif()

# --continue goes on from 181年7月; --months 0 only opens the store and keeps the campaign.
sim(0 --data-dir ${WORK}/a --seed 5 --months 0)
sim(0 --data-dir ${WORK}/a --seed 5 --months 2 --continue)
if(NOT last_out MATCHES "from 181年7月")
  message(FATAL_ERROR "--continue did not keep the campaign:\n${last_out}")
endif()

# Refusals.
sim(1 --data-dir ${WORK}/empty --months 3 --continue)
sim(2 --level 4)
sim(2 --lang en)
sim(2 --frobnicate)
# A bad option is one line, not the whole usage.
string(REGEX MATCHALL "\n" newlines "${last_err}")
list(LENGTH newlines count)
if(NOT count EQUAL 1 OR NOT last_err MATCHES "unknown option '--frobnicate'")
  message(FATAL_ERROR "--frobnicate: expected one line, got ${count}:\n${last_err}")
endif()

# --json is checked before the run, and never writes over the campaign's own files: the
# database, a save slot, or a link to one elsewhere.
file(SHA256 ${WORK}/a/TavroskDB.db campaign)
foreach(target ${WORK}/a/TavroskDB.db ${WORK}/a/history_2.json ${WORK}/nofolder/run.json ${WORK}/a)
  sim(2 --data-dir ${WORK}/a --seed 5 --months 1 --continue --json ${target})
  if(last_out MATCHES "年" OR NOT last_err MATCHES "--json")
    message(FATAL_ERROR "--json ${target}: the run went on, or no reason given:\n${last_out}\n${last_err}")
  endif()
endforeach()
file(CREATE_LINK ${WORK}/a/TavroskDB.db ${WORK}/linked.db)
sim(2 --data-dir ${WORK}/a --seed 5 --months 1 --continue --json ${WORK}/linked.db)
file(SHA256 ${WORK}/a/TavroskDB.db after)
if(NOT campaign STREQUAL after OR EXISTS ${WORK}/a/history_2.json)
  message(FATAL_ERROR "--json wrote over the campaign's files")
endif()

# The player's kingdom defends itself: battles are fought, the store holds, the same seed repeats.
sim(0 --data-dir ${WORK}/p1 --seed 3 --months 40 --level 2 --player 1 --json ${WORK}/p1.json --check)
if(NOT last_out MATCHES "player 1: [1-9][0-9]* battles fought")
  message(FATAL_ERROR "no battle was fought for the player:\n${last_out}")
endif()
sim(0 --data-dir ${WORK}/p2 --seed 3 --months 40 --level 2 --player 1 --json ${WORK}/p2.json --check)
file(READ ${WORK}/p1.json p1)
file(READ ${WORK}/p2.json p2)
if(NOT p1 STREQUAL p2)
  message(FATAL_ERROR "the same seed gave two different runs with a player")
endif()
sim(2 --player 0)

# An option is not the value of the one before it.
file(MAKE_DIRECTORY ${WORK}/cwd)
execute_process(COMMAND ${TAVROSK} sim --data-dir ${WORK}/d --months 1 --json --check
                WORKING_DIRECTORY ${WORK}/cwd RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
if(NOT rc EQUAL 2 OR NOT err MATCHES "--json needs a file" OR EXISTS ${WORK}/cwd/--check)
  message(FATAL_ERROR "--json --check: exit ${rc}\n${err}")
endif()
sim(2 --data-dir --continue)
if(NOT last_err MATCHES "--data-dir needs a folder" OR EXISTS ${WORK}/--continue)
  message(FATAL_ERROR "--data-dir --continue:\n${last_err}")
endif()

# A damaged database: one line with the file and the cause, not SQLite's statement.
file(MAKE_DIRECTORY ${WORK}/bad)
file(WRITE ${WORK}/bad/TavroskDB.db "")
sim(1 --data-dir ${WORK}/bad --months 1)
if(NOT last_err MATCHES "bad/TavroskDB.db: the file is empty" OR last_err MATCHES "\\[")
  message(FATAL_ERROR "an empty database:\n${last_err}")
endif()
file(WRITE ${WORK}/bad/TavroskDB.db "this is not a database, it is a note")
sim(1 --data-dir ${WORK}/bad --months 1)
if(NOT last_err MATCHES "bad/TavroskDB.db: not a game database")
  message(FATAL_ERROR "a file that is no database:\n${last_err}")
endif()
