# The training runs of the profile-guided build, as a script:
#   cmake -DTRAINEE=... -DPROFILE_DIR=... -DWORK_DIR=... -DMAKE_SETTINGS=...
#         -DSTAMP=... -P TrainProfile.cmake
# The instrumented program exports the two benchmark settings files, the
# long walk alone and the walk among many other sections, in the C locale
# with "." as the separator. Counts add up over runs, so the profile left by
# an earlier training goes first.

file(REMOVE_RECURSE ${PROFILE_DIR} ${WORK_DIR})
file(MAKE_DIRECTORY ${PROFILE_DIR})
foreach(kind months sections)
  set(dir ${WORK_DIR}/${kind})
  file(MAKE_DIRECTORY ${dir})
  execute_process(COMMAND bash ${MAKE_SETTINGS} ${kind} ${dir}/A_Orvalek.orv . RESULT_VARIABLE made)
  if(NOT made EQUAL 0)
    message(FATAL_ERROR "The training settings file (${kind}) could not be made")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C ${TRAINEE} WORKING_DIRECTORY ${dir} RESULT_VARIABLE ran)
  if(NOT ran EQUAL 0)
    message(FATAL_ERROR "The training run of ${TRAINEE} (${kind}) ended with ${ran}")
  endif()
  # Every sum of the files lies between 10^4 and 10^5: a value read with
  # the wrong separator would be written as the missing value instead.
  file(SIZE ${dir}/OrvA.dat written)
  file(STRINGS ${dir}/OrvA.dat first LIMIT_COUNT 1)
  if(written LESS 1000000 OR NOT first MATCHES "E\\+0004$")
    message(FATAL_ERROR "The training run (${kind}) did not read the whole walk: ${written} bytes, first line ${first}")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK_DIR})

# The instrumented program names the profile file of each object it links;
# every one of them must have been written. Objects of orvcore that only
# orvcheck links are not among them and are compiled as without a profile.
file(STRINGS ${TRAINEE} expected REGEX "\\.gcda$")
set(named 0)
if(NOT expected)
  message(FATAL_ERROR "${TRAINEE} names no profile file: it was not built for training")
endif()
# A string may hold brackets of the bytes before a name (a table of "["
# the header search compares with), and an open bracket would keep a list
# from splitting at the semicolons after it: they stand in as control
# characters while the list is walked.
string(ASCII 1 open)
string(ASCII 2 close)
string(REPLACE "[" "${open}" expected "${expected}")
string(REPLACE "]" "${close}" expected "${expected}")
foreach(text IN LISTS expected)
  string(REPLACE "${open}" "[" text "${text}")
  string(REPLACE "${close}" "]" text "${text}")
  # The name may follow other bytes of the program in one string.
  string(FIND "${text}" "${PROFILE_DIR}/" start)
  if(start LESS 0)
    continue()
  endif()
  string(SUBSTRING "${text}" ${start} -1 count)
  if(NOT EXISTS ${count})
    message(FATAL_ERROR "The training runs left no profile ${count}")
  endif()
  math(EXPR named "${named} + 1")
endforeach()
if(named EQUAL 0)
  message(FATAL_ERROR "${TRAINEE} names no profile file in ${PROFILE_DIR}")
endif()
file(TOUCH ${STAMP})
