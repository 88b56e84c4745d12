# Sources and tests of this window family: the projects' options dialogs, the block help editor and
# the module reference dialog.
target_sources(dravik_shell PRIVATE
  "${CMAKE_CURRENT_LIST_DIR}/../DialogosProjeto.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/../TFormOpcoesProjetoExe.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/../TFormOpcoesProjetoBloco.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/../TFormEditDescricao.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/../TFormModulo.cpp")

if(DRAVIK_TESTS)
  find_package(Qt6 REQUIRED COMPONENTS Test)
  # Interface packages whose address dialog confirms, cancels, or that cannot format an address.
  set(pacotes_dialogos "${DRAVIK_TEST_DIR}/fixtures/shell/Interfaces")
  foreach(t EndTeste EndCancela EndSemFormato)
    add_library(${t} MODULE "${CMAKE_CURRENT_LIST_DIR}/../tests/pacotes/InterfaceEndereco.cpp")
    dravik_plugin(${t} Interfaces OUTPUT_DIRECTORY "${pacotes_dialogos}")
    target_link_libraries(${t} PRIVATE dravik_sdk)
  endforeach()
  target_compile_definitions(EndCancela PRIVATE CANCELA)
  target_compile_definitions(EndSemFormato PRIVATE SEM_FORMATO)

  dravik_test(shell_dialogos_projeto_tests
    SOURCES "${CMAKE_CURRENT_LIST_DIR}/../tests/DialogosProjetoOpcoesTest.cpp"
      "${CMAKE_CURRENT_LIST_DIR}/../tests/DialogosBlocoTest.cpp"
    LIBS dravik_shell dravik_teste_qt dravik_teste_ambiente_qt Qt6::Test
    INCLUDES "${PROJECT_SOURCE_DIR}/ide/model/tests" "${CMAKE_CURRENT_LIST_DIR}/../tests")
  target_compile_definitions(shell_dialogos_projeto_tests PRIVATE
    DRAVIK_FIXTURES_MODEL="${DRAVIK_TEST_DIR}/fixtures/model"
    DRAVIK_FIXTURES_SHELL="${DRAVIK_TEST_DIR}/fixtures/shell")
  add_dependencies(shell_dialogos_projeto_tests EquipTeste EquipVazio EndTeste EndCancela EndSemFormato)
endif()
