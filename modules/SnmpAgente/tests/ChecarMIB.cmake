# Runs smilint on the MIB at every error level (1 to 3) and fails on any line it prints: smilint
# itself answers 0 even when it reports errors.
if(NOT EXISTS "${MIB}")
  message(FATAL_ERROR "no MIB at ${MIB}: run the SnmpAgente tests first")
endif()
set(ENV{SMIPATH} "${SMIPATH}")
execute_process(COMMAND "${SMILINT}" -c /dev/null -l 3 -s -m "${MIB}"
  OUTPUT_VARIABLE saida ERROR_VARIABLE erros RESULT_VARIABLE rc TIMEOUT 60)
if(NOT rc EQUAL 0 OR NOT "${saida}${erros}" STREQUAL "")
  message(FATAL_ERROR "smilint (${rc}):\n${saida}${erros}")
endif()
message(STATUS "smilint: no error in ${MIB}")
