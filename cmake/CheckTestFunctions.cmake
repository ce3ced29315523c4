# cmake -DTEST=<test executable> -DLISTED=<functions...> -P CheckTestFunctions.cmake
# A test split into one CTest entry per function runs only the functions
# listed for it: this fails when the executable has one the list leaves out,
# or the list names one it does not have.
execute_process(COMMAND "${TEST}" -functions OUTPUT_VARIABLE out RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${TEST} -functions failed (${result})")
endif()
string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_]*\\(\\)" found "${out}")
list(TRANSFORM found REPLACE "\\(\\)$" "")
set(missing ${found})
list(REMOVE_ITEM missing ${LISTED})
set(unknown ${LISTED})
list(REMOVE_ITEM unknown ${found})
if(missing OR unknown)
  message(FATAL_ERROR "functions not listed for their own entries: ${missing}; listed but not in the test: ${unknown}")
endif()
