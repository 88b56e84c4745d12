# Runs the tool on a faulty source: it must answer non-zero, name the line and leave no object of
# the target's name, also where a good run wrote one before; a source named as its own target is
# never removed.
get_filename_component(pasta "${SAIDA}" DIRECTORY)
file(REMOVE "${SAIDA}")
file(GLOB restos "${SAIDA}.*")
if(restos)
  file(REMOVE ${restos})
endif()

# A good run first: the object a later failed run must not leave standing.
file(WRITE "${pasta}/bom.asm" ".export label x\nx:\n    .db 1\n")
execute_process(COMMAND "${MONTADOR}" "${pasta}/bom.asm" "${SAIDA}" RESULT_VARIABLE r ERROR_VARIABLE erro)
if(NOT r EQUAL 0 OR NOT EXISTS "${SAIDA}")
  message(FATAL_ERROR "the good source gave no object: ${erro}")
endif()

foreach(caso erro.asm fora.asm)
  if(caso STREQUAL "fora.asm")
    # A number too wide for its byte, after a good run.
    file(WRITE "${pasta}/fora.asm" ".export label x\nx:\n    .db 99999999999\n")
    set(fonte "${pasta}/fora.asm")
    set(linha 3)
  else()
    set(fonte "${FONTE}")
    set(linha 4)
  endif()
  execute_process(COMMAND "${MONTADOR}" "${pasta}/bom.asm" "${SAIDA}" RESULT_VARIABLE r)
  execute_process(COMMAND "${MONTADOR}" "${fonte}" "${SAIDA}" RESULT_VARIABLE r ERROR_VARIABLE erro)
  if(r EQUAL 0)
    message(FATAL_ERROR "${caso}: the tool accepted a faulty source")
  endif()
  if(NOT erro MATCHES "${caso}:${linha}: ")
    message(FATAL_ERROR "${caso}: no message on line ${linha}: ${erro}")
  endif()
  file(GLOB restos "${SAIDA}.*")
  if(EXISTS "${SAIDA}" OR restos)
    message(FATAL_ERROR "${caso}: an object was left behind: ${SAIDA} ${restos}")
  endif()
endforeach()

# A missing source fails the same way.
execute_process(COMMAND "${MONTADOR}" "${pasta}/bom.asm" "${SAIDA}" RESULT_VARIABLE r)
execute_process(COMMAND "${MONTADOR}" "${pasta}/nao_existe.asm" "${SAIDA}" RESULT_VARIABLE r ERROR_VARIABLE erro)
if(r EQUAL 0 OR EXISTS "${SAIDA}")
  message(FATAL_ERROR "a missing source left the old object: ${erro}")
endif()

# The faulty source named as its own target stays as it was.
file(WRITE "${pasta}/proprio.asm" ".export label x\nx:\n    nao_existe 1\n")
execute_process(COMMAND "${MONTADOR}" "${pasta}/proprio.asm" "${pasta}/proprio.asm" RESULT_VARIABLE r)
if(r EQUAL 0 OR NOT EXISTS "${pasta}/proprio.asm")
  message(FATAL_ERROR "the source named as its target was removed")
endif()
