# Sources and tests of this window family.
target_sources(dravik_shell PRIVATE "${CMAKE_CURRENT_LIST_DIR}/../TFrameBiblioteca.cpp")

if(DRAVIK_TESTS)
  find_package(Qt6 REQUIRED COMPONENTS Test Widgets)
  dravik_test(shell_biblioteca_tests
    SOURCES "${CMAKE_CURRENT_LIST_DIR}/../tests/TFrameBibliotecaTest.cpp"
    LIBS dravik_shell dravik_teste_qt dravik_teste_ambiente_qt Qt6::Widgets Qt6::Test
    INCLUDES "${PROJECT_SOURCE_DIR}/ide/model/tests")
endif()
