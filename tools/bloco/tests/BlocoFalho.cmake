# A block that does not build, or whose category is not the folder's, fails the tool and leaves
# the library untouched.
#   -DBLOCO=<tool> -DFONTE=<Falho.dvbloco> -DOBRA=<work folder> -DCASO=compilacao|categoria
file(REMOVE_RECURSE "${OBRA}")
file(MAKE_DIRECTORY "${OBRA}/programa")
if(CASO STREQUAL "compilacao")
  set(categoria Testes)
  set(esperado "Expressão 'naoexiste' não reconhecida")
else()
  set(categoria Outra)
  set(esperado "a categoria do bloco é 'Testes', não 'Outra'")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen
    "${BLOCO}" "${FONTE}" "${OBRA}/obra" "${OBRA}/programa" ${categoria}
  RESULT_VARIABLE r OUTPUT_VARIABLE saida ERROR_VARIABLE erro)
if(r EQUAL 0)
  message(FATAL_ERROR "the tool accepted a faulty block (${CASO})")
endif()
if(NOT erro MATCHES "${esperado}")
  message(FATAL_ERROR "no message '${esperado}': ${erro}")
endif()
file(GLOB_RECURSE instalados "${OBRA}/programa/Biblioteca/*")
if(instalados)
  message(FATAL_ERROR "something was installed: ${instalados}")
endif()
