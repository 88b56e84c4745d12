# Sources and tests of this window family: the block property dialog and the module main editor
# window.
target_sources(dravik_shell PRIVATE
  "${CMAKE_CURRENT_LIST_DIR}/../TFormPropBlocoLib.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/../TFormModuloMain.cpp")

if(DRAVIK_TESTS)
  find_package(Qt6 REQUIRED COMPONENTS Test)
  # Module packages with property pages and main editors (or the flags without the exports).
  set(pacotes_bloco "${DRAVIK_TEST_DIR}/fixtures/shell_bloco/Modulos")
  set(fonte_pacote "${CMAKE_CURRENT_LIST_DIR}/../tests/pacotes/ModuloEditorTeste.cpp")
  # name id description flags definitions
  set(definicoes_pacotes
    "ModEdA|edta|Editor A|0x3|COM_PROPRIEDADES,COM_PRINCIPAL"
    "ModEdB|edtb|Editor B|0x83|COM_PROPRIEDADES,COM_PRINCIPAL,MOD_LARGURA=420,MOD_ALTURA=330"
    "ModFalha|falh|Falha|0x2|PROPRIEDADES_NULAS"
    "ModOculta|ocul|Oculta|0x62|COM_PROPRIEDADES"
    "ModSemEditor|semx|Sem editor|0x3|")
  set(pacotes_bloco_alvos)
  foreach(def ${definicoes_pacotes})
    string(REPLACE "|" ";" campos "${def}")
    list(GET campos 0 alvo)
    list(GET campos 1 id)
    list(GET campos 2 descricao)
    list(GET campos 3 flags)
    list(SUBLIST campos 4 -1 extras)
    string(REPLACE "," ";" extras "${extras}")
    add_library(${alvo} MODULE "${fonte_pacote}")
    dravik_plugin(${alvo} Modulos OUTPUT_DIRECTORY "${pacotes_bloco}")
    target_link_libraries(${alvo} PRIVATE dravik_sdk_modulo)
    target_compile_definitions(${alvo} PRIVATE MOD_ID="${id}" "MOD_DESC=\"${descricao}\"" MOD_FLAGS=${flags} ${extras})
    list(APPEND pacotes_bloco_alvos ${alvo})
  endforeach()

  dravik_test(shell_bloco_tests
    SOURCES "${CMAKE_CURRENT_LIST_DIR}/../tests/TFormPropBlocoLibTest.cpp"
      "${CMAKE_CURRENT_LIST_DIR}/../tests/TFormModuloMainTest.cpp"
    LIBS dravik_shell dravik_teste_qt dravik_teste_ambiente_qt Qt6::Test
    INCLUDES "${PROJECT_SOURCE_DIR}/ide/model/tests" "${CMAKE_CURRENT_LIST_DIR}/../tests")
  target_compile_definitions(shell_bloco_tests PRIVATE DRAVIK_FIXTURES_BLOCO="${pacotes_bloco}"
    DRAVIK_FIXTURES_MODEL="${DRAVIK_TEST_DIR}/fixtures/model")
  add_dependencies(shell_bloco_tests ${pacotes_bloco_alvos})
endif()
