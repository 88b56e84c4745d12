# Sources and tests of this window family.
target_sources(dravik_shell PRIVATE "${CMAKE_CURRENT_LIST_DIR}/../TFormStatusDownload.cpp")

if(DRAVIK_TESTS)
  find_package(Qt6 REQUIRED COMPONENTS Test)
  # The download status dialog against the simulated controller on loopback.
  dravik_test(shell_comandos_tests
    SOURCES "${CMAKE_CURRENT_LIST_DIR}/../tests/TFormStatusDownloadTest.cpp"
    LIBS dravik_shell KyCompiler KyLinker dravik_simcontroller dravik_comm_udpmodbus dravik_comm_gatewaymodbustcp
         dravik_comm_serialmodbus dravik_comm_bacnetudp dravik_teste_qt dravik_teste_ambiente_qt Qt6::Test
    INCLUDES "${PROJECT_SOURCE_DIR}/comm/tests" "${PROJECT_SOURCE_DIR}/ide/model/tests"
             "${PROJECT_SOURCE_DIR}/ide/session/tests")
  if(TARGET shell_comandos_tests)
    add_dependencies(shell_comandos_tests UdpModbus)
  endif()
endif()
