# qx_add_test(<name> SOURCES <files...> [LIBS <targets...>] [WILL_FAIL]
#             [FUNCTIONS <test functions...>])
# One QtTest executable, one CTest entry, headless. The time limit only
# catches a test that hangs: each takes under 30 s on a quiet machine, and
# several times that on one loaded far beyond its processors. With
# FUNCTIONS, one CTest entry per test function instead, <name>_<function>,
# each with a time limit of its own, and an entry that checks the list
# names every function of the test. A heavy data-driven function may be
# listed row by row instead, as "<function>:<row>", one entry a row
# (<name>_<function>:<row>, spaces as _); the check then wants every row
# of it listed. 120 s is the most any test may take.
# qx_test_entries(<out> <name> <functions...>): the CTest entries that
# qx_add_test makes for the functions (or "<function>:<row>" items) of
# the test <name>.
function(qx_test_entries out name)
  set(entries)
  foreach(function IN LISTS ARGN)
    string(REPLACE " " "_" entry "${name}_${function}")
    list(APPEND entries "${entry}")
  endforeach()
  set(${out} ${entries} PARENT_SCOPE)
endfunction()

function(qx_add_test name)
  cmake_parse_arguments(T "WILL_FAIL" "" "SOURCES;LIBS;FUNCTIONS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  set(entries)
  if(T_FUNCTIONS)
    foreach(function IN LISTS T_FUNCTIONS)
      qx_test_entries(entry ${name} "${function}")
      add_test(NAME ${entry} COMMAND ${name} "${function}")
      list(APPEND entries ${entry})
    endforeach()
  else()
    add_test(NAME ${name} COMMAND ${name})
    set(entries ${name})
  endif()
  if(T_FUNCTIONS)
    # The list holds every function of the test: a function left out of it
    # would never run.
    add_test(NAME ${name}_functions_listed
             COMMAND ${CMAKE_COMMAND} -DTEST=$<TARGET_FILE:${name}> "-DLISTED=${T_FUNCTIONS}"
                     -P ${PROJECT_SOURCE_DIR}/cmake/CheckTestFunctions.cmake)
    list(APPEND entries ${name}_functions_listed)
  endif()
  set_tests_properties(${entries} PROPERTIES
    TIMEOUT 120
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QX_TEST_DATA_DIR=${PROJECT_SOURCE_DIR}/tests/data;ASAN_OPTIONS=detect_leaks=1:abort_on_error=1;UBSAN_OPTIONS=print_stacktrace=1")
  if(T_WILL_FAIL)
    set_tests_properties(${entries} PROPERTIES WILL_FAIL TRUE)
  endif()
endfunction()

# qx_add_subdirectory_if_present(<dir>): subsystems land one by one.
macro(qx_add_subdirectory_if_present dir)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${dir})
  endif()
endmacro()
