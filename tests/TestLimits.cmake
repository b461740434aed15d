# Read by ctest as it loads the tests (each test directory's include files include it), not by
# cmake: so the limits ctest keeps take the time factor of the run at hand, with no new configure.
# The including file sets tessary_build_time_scale, the build's own factor (1, or 3 with the
# sanitizers).

# The tests' time factor (support/TestTime.h) in hundredths: the build's factor times 1 plus the
# load per processor that ctest sees as it starts, or TESSARY_TEST_TIME_SCALE where that is more.
function(tessary_time_scale_hundredths out)
  math(EXPR scale "${tessary_build_time_scale} * 100")
  if(EXISTS /proc/loadavg)
    file(READ /proc/loadavg loadavg)
    cmake_host_system_information(RESULT processors QUERY NUMBER_OF_LOGICAL_CORES)
    if(loadavg MATCHES "^([0-9]+)\\.([0-9][0-9])" AND processors GREATER 0)
      math(EXPR scale "${scale} + ${tessary_build_time_scale} * (${CMAKE_MATCH_1}${CMAKE_MATCH_2}) / ${processors}")
    endif()
  endif()
  if("$ENV{TESSARY_TEST_TIME_SCALE}" MATCHES "^([0-9]+)(\\.([0-9]*))?$")
    set(whole "${CMAKE_MATCH_1}")
    string(SUBSTRING "${CMAKE_MATCH_3}00" 0 2 part)
    math(EXPR set "${whole} * 100 + 1${part} - 100")
    if(set GREATER scale)
      set(scale ${set})
    endif()
  endif()
  set(${out} ${scale} PARENT_SCOPE)
endfunction()

# tessary_test_timeout(<seconds> <test>...): ctest ends a test that runs longer than seconds times
# the tests' time factor. A limit only ends a test that hangs: seconds are generous, many times
# what the test takes on an idle machine.
function(tessary_test_timeout seconds)
  if(NOT ARGN)
    return()
  endif()
  tessary_time_scale_hundredths(scale)
  math(EXPR limit "(${seconds} * ${scale} + 99) / 100")
  set_tests_properties(${ARGN} PROPERTIES TIMEOUT ${limit})
endfunction()

# The tests run under the test command's xvfb-run share its one display with each other. One that
# needs the display to itself (it reads the screen, which another test's window could cover; it
# moves the display's pointer or presses its keys; it starts a window manager) takes all its places
# and so runs with no other test of the display, but beside the tests that use none (the walk
# brings its own). The file naming the places is the including file's tessary_display_resources.
set(CTEST_RESOURCE_SPEC_FILE "${tessary_display_resources}")
set(tessary_display_places 100)

# tessary_display(<test>... ALONE <test>...): each test takes one place of the display, each test
# named after ALONE all of them.
function(tessary_display)
  cmake_parse_arguments(D "" "" "ALONE" ${ARGN})
  set(shared ${D_UNPARSED_ARGUMENTS})
  if(D_ALONE)
    list(REMOVE_ITEM shared ${D_ALONE})
    set_tests_properties(${D_ALONE} PROPERTIES RESOURCE_GROUPS display:${tessary_display_places})
  endif()
  if(shared)
    set_tests_properties(${shared} PROPERTIES RESOURCE_GROUPS display:1)
  endif()
endfunction()
