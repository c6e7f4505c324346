# Test helpers shared by every test folder.
#
# qo_add_gtest(<name> SOURCES ... [LIBS ...] [LABELS ...] [ENV VAR=VALUE ...] [PRIVATE_NETWORK])
#   A GoogleTest executable whose tests are registered with CTest one by one; each test
#   process runs in a home folder of its own (tests/support/own_home.h).
function(qo_add_gtest name)
  cmake_parse_arguments(ARG "PRIVATE_NETWORK" "" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads
    qo_test_home)
  qo_target_warnings(${name})
  # Picked up by qo_use_pch().
  set_target_properties(${name} PROPERTIES QO_GTEST TRUE)
  if(NOT ARG_LABELS)
    set(ARG_LABELS unit)
  endif()
  # The environment goes on the command line through env(1): discovery passes only
  # one-value properties through intact.
  set(launcher env QT_QPA_PLATFORM=offscreen ${ARG_ENV})
  # PRIVATE_NETWORK: tests whose probes go out from every interface run in a network of their own.
  if(ARG_PRIVATE_NETWORK)
    list(PREPEND launcher ${PROJECT_SOURCE_DIR}/tests/private_network.sh)
  endif()
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${launcher}")
  gtest_discover_tests(${name}
    TEST_PREFIX "${name}."
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "${ARG_LABELS}" TIMEOUT 300)
endfunction()

# qo_add_export_check(<shared library target> <expected list file>)
#   Compares the dynamic symbols a library defines with a hand-kept list.
function(qo_add_export_check target expected)
  add_test(NAME exports.${target}
    COMMAND ${CMAKE_COMMAND}
      -DLIBRARY=$<TARGET_FILE:${target}>
      -DEXPECTED=${expected}
      -P ${PROJECT_SOURCE_DIR}/cmake/CheckExports.cmake)
  set_tests_properties(exports.${target} PROPERTIES LABELS unit)
endfunction()
