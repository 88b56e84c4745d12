# Sources and tests of this window family.
target_sources(dravik_shell PRIVATE "${CMAKE_CURRENT_LIST_DIR}/../TFormStatusDownload.cpp")

if(DRAVIK_TESTS)
  find_package(Qt6 REQUIRED COMPONENTS Test)
  # The download status dialog over a sequence the test drives.
  dravik_test(shell_comandos_tests
    SOURCES "${CMAKE_CURRENT_LIST_DIR}/../tests/TFormStatusDownloadTest.cpp"
    LIBS dravik_shell dravik_teste_qt dravik_teste_ambiente_qt Qt6::Test)
endif()
