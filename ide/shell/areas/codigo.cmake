# Sources and tests of this window family: the code editor, the block order dialog and the block
# variables editor.
list(APPEND CMAKE_MODULE_PATH "${PROJECT_SOURCE_DIR}/cmake")
find_package(QScintilla REQUIRED)

target_sources(dravik_shell PRIVATE
  "${CMAKE_CURRENT_LIST_DIR}/../LexerKy.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/../TFormAddEditVariavel.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/../TFormCodigo.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/../TFormOrdemBlocos.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/../TFormVarsConfig.cpp")
target_link_libraries(dravik_shell PRIVATE QScintilla::QScintilla)

if(DRAVIK_TESTS)
  find_package(Qt6 REQUIRED COMPONENTS Test)
endif()
dravik_test(shell_codigo_tests
  SOURCES
    "${CMAKE_CURRENT_LIST_DIR}/../tests/CapturasCodigoTest.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/../tests/TFormCodigoTest.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/../tests/TFormOrdemBlocosTest.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/../tests/TFormVarsConfigTest.cpp"
  LIBS dravik_shell dravik_teste_qt dravik_teste_ambiente_qt QScintilla::QScintilla Qt6::Test
  INCLUDES "${PROJECT_SOURCE_DIR}/ide/model/tests" "${PROJECT_SOURCE_DIR}/ide/projects/tests"
    "${CMAKE_CURRENT_LIST_DIR}/../tests")
if(TARGET shell_codigo_tests)
  target_compile_definitions(shell_codigo_tests PRIVATE DRAVIK_FIXTURES_MODEL="${DRAVIK_TEST_DIR}/fixtures/model")
endif()
