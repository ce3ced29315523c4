# cmake -DTEST=<test executable> -DLISTED=<functions...> -P CheckTestFunctions.cmake
# A test split into one CTest entry per function runs only the functions
# listed for it: this fails when the executable has one the list leaves out,
# or the list names one it does not have. A function listed row by row
# ("<function>:<row>") must have every one of its rows listed, and no other.

# Fails unless the listed items are the ones found: names the ones left out
# and the ones listed that the test does not have.
function(require_listed what found listed)
  set(missing ${found})
  list(REMOVE_ITEM missing ${listed})
  set(unknown ${listed})
  list(REMOVE_ITEM unknown ${found})
  if(missing OR unknown OR NOT found)
    message(FATAL_ERROR "${what} not listed for their own entries: ${missing}; listed but not in the test: ${unknown}")
  endif()
endfunction()

execute_process(COMMAND "${TEST}" -functions OUTPUT_VARIABLE out RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${TEST} -functions failed (${result})")
endif()
string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_]*\\(\\)" found "${out}")
list(TRANSFORM found REPLACE "\\(\\)$" "")

set(listedFunctions)
set(byRows)
foreach(item IN LISTS LISTED)
  string(FIND "${item}" ":" colon)
  if(colon EQUAL -1)
    list(APPEND listedFunctions "${item}")
  else()
    string(SUBSTRING "${item}" 0 ${colon} function)
    list(APPEND listedFunctions "${function}")
    list(APPEND byRows "${function}")
  endif()
endforeach()
list(REMOVE_DUPLICATES listedFunctions)
list(REMOVE_DUPLICATES byRows)

require_listed("functions" "${found}" "${listedFunctions}")

if(byRows)
  # -datatags prints "<test class> <function> <row>" a row.
  execute_process(COMMAND "${TEST}" -datatags OUTPUT_VARIABLE tags RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${TEST} -datatags failed (${result})")
  endif()
  string(REPLACE ";" "\\;" tags "${tags}")
  string(REPLACE "\n" ";" lines "${tags}")
  foreach(function IN LISTS byRows)
    set(rows)
    foreach(line IN LISTS lines)
      if(line MATCHES "^[^ ]+ ${function} (.+)$")
        list(APPEND rows "${function}:${CMAKE_MATCH_1}")
      endif()
    endforeach()
    set(listedRows)
    foreach(item IN LISTS LISTED)
      if(item MATCHES "^${function}:")
        list(APPEND listedRows "${item}")
      endif()
    endforeach()
    require_listed("rows of ${function}" "${rows}" "${listedRows}")
  endforeach()
endif()
