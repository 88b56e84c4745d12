# Sources and tests of this window family.
find_package(Qt6 REQUIRED COMPONENTS PrintSupport)
target_sources(dravik_shell PRIVATE
  "${CMAKE_CURRENT_LIST_DIR}/../TFormDiagramaBase.cpp" "${CMAKE_CURRENT_LIST_DIR}/../TFormDiagramaExe.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/../TFormDiagramaBloco.cpp" "${CMAKE_CURRENT_LIST_DIR}/../EditoresDiagrama.cpp")
target_link_libraries(dravik_shell PUBLIC Qt6::PrintSupport)

find_package(Qt6 REQUIRED COMPONENTS Test)
dravik_test(shell_diagrama_tests
  SOURCES "${CMAKE_CURRENT_LIST_DIR}/../tests/TFormDiagramaBaseTest.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/../tests/TFormDiagramaExeTest.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/../tests/TFormDiagramaBlocoTest.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/../tests/EditoresDiagramaTest.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/../tests/TMainFormUsoTest.cpp"
  LIBS dravik_shell dravik_teste_qt dravik_teste_ambiente_qt Qt6::Test
  INCLUDES "${PROJECT_SOURCE_DIR}/ide/model/tests" "${CMAKE_CURRENT_LIST_DIR}/../tests")
# The model's test helpers name its fixtures; a module package with a debug dialog serves the
# debug double-click.
if(TARGET shell_diagrama_tests)
  target_compile_definitions(shell_diagrama_tests PRIVATE DRAVIK_FIXTURES_MODEL="${DRAVIK_TEST_DIR}/fixtures/model")
  add_library(ModDebugTeste MODULE "${CMAKE_CURRENT_LIST_DIR}/../tests/ModuloDebugTeste.cpp")
  dravik_plugin(ModDebugTeste Modulos OUTPUT_DIRECTORY "${DRAVIK_TEST_DIR}/fixtures/shell")
  target_link_libraries(ModDebugTeste PRIVATE dravik_sdk_modulo)
  add_dependencies(shell_diagrama_tests ModDebugTeste)
  target_compile_definitions(shell_diagrama_tests PRIVATE DRAVIK_MODULO_DEBUG="$<TARGET_FILE:ModDebugTeste>")
endif()
