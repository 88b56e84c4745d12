# Project-wide build settings and the helpers every component uses.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
# One visibility rule for every library, package and program: hidden, and what a shared object
# must export is marked in its code (sdk/Exporta.h) or its package family's export map.
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "Build type" FORCE)
endif()

# ON: AddressSanitizer and UndefinedBehaviorSanitizer; "thread": ThreadSanitizer (a build of its own).
set(DRAVIK_SANITIZE OFF CACHE STRING "Sanitizers: OFF, ON (address and undefined behaviour) or thread")
option(DRAVIK_WERROR "Treat warnings as errors" OFF)
option(DRAVIK_TESTS "Build the tests" ON)
option(DRAVIK_BENCHMARKS "Build the benchmarks" ON)

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_C_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
  set(CMAKE_CXX_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
endif()

add_compile_options(-Wall -Wextra)
# An optimised build leaves out the code and data that nothing references: the program and every
# package map less at each start.
set(_otimizada "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
add_compile_options("$<${_otimizada}:-ffunction-sections;-fdata-sections>")
add_link_options("$<${_otimizada}:LINKER:--gc-sections>")
if(DRAVIK_WERROR)
  add_compile_options(-Werror)
endif()
if(DRAVIK_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  # Asio's fenced blocks use atomic_thread_fence, which the sanitizer does not model; GCC says so
  # at every use (clang does not, and knows no such option).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-Wno-tsan)
  endif()
  add_link_options(-fsanitize=thread)
elseif(DRAVIK_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# What runs a test program of the AddressSanitizer build (scripts/rodar-teste.sh): empty otherwise.
set(DRAVIK_RODAR_TESTE "")
if(DRAVIK_SANITIZE AND NOT DRAVIK_SANITIZE STREQUAL "thread")
  set(DRAVIK_RODAR_TESTE "${PROJECT_SOURCE_DIR}/scripts/rodar-teste.sh")
endif()

# The runnable installation: program and runtime libraries at the top, packages in their folders.
set(DRAVIK_DIST_DIR "${CMAKE_BINARY_DIR}/dist")
set(DRAVIK_TEST_DIR "${CMAKE_BINARY_DIR}/tests")
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${DRAVIK_DIST_DIR}")
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY "${DRAVIK_DIST_DIR}")
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)
set(CMAKE_INSTALL_RPATH "$ORIGIN")

# A binary of the installation loads libraries from the installation (`rpath`, relative to its own
# folder) and the system only. dist/ is an installation that runs as it lies, so its binaries are
# linked with that path alone: the build tree's path of a target that is installed is padded with
# empty entries, room for `cmake --install` to write the other in place, and the loader takes an
# empty entry for the folder the user starts the program from.
function(dravik_rpath_instalado target rpath)
  set_target_properties(${target} PROPERTIES
    INSTALL_RPATH "${rpath}"
    BUILD_WITH_INSTALL_RPATH ON
    INSTALL_RPATH_USE_LINK_PATH OFF)
endfunction()

if(DRAVIK_TESTS)
  enable_testing()
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(DRAVIK_BENCHMARKS)
  find_package(benchmark REQUIRED)
endif()

# A runtime library of the program (KyCompiler, KyLinker, KyVMProtocol): exports only what is marked.
function(dravik_runtime_library target)
  dravik_rpath_instalado(${target} "$ORIGIN")
  install(TARGETS ${target} LIBRARY DESTINATION . RUNTIME DESTINATION .)
endfunction()

# A plug-in package loaded by file name from a folder beside the program: "Interfaces",
# "Equipamentos" or "Modulos", with its family's export map: only the contract's
# names leave the package, whatever the libraries it links instantiate.
#   dravik_plugin(<target> <folder> [OUTPUT_DIRECTORY <dir>])
# OUTPUT_DIRECTORY puts a test package elsewhere than the installation tree (and out of install).
function(dravik_plugin target folder)
  cmake_parse_arguments(P "" "OUTPUT_DIRECTORY" "" ${ARGN})
  set(mapa "${PROJECT_SOURCE_DIR}/sdk/exports/${folder}.map")
  if(NOT EXISTS "${mapa}")
    message(FATAL_ERROR "dravik_plugin(${target}): no export map for the folder '${folder}'")
  endif()
  if(P_OUTPUT_DIRECTORY)
    set(saida "${P_OUTPUT_DIRECTORY}")
  else()
    set(saida "${DRAVIK_DIST_DIR}/${folder}")
    install(TARGETS ${target} LIBRARY DESTINATION ${folder})
  endif()
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    LIBRARY_OUTPUT_DIRECTORY "${saida}")
  # Test packages too: the tests copy them into program folders of their own.
  dravik_rpath_instalado(${target} "$ORIGIN/..")
  target_link_options(${target} PRIVATE "LINKER:--version-script=${mapa}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${mapa}")
endfunction()

# A GoogleTest executable registered with CTest, test by test.
#   dravik_test(<target> SOURCES ... [LIBS ...] [INCLUDES ...] [LABELS ...])
# The label "threads" marks the tests whose code runs on several threads (build, download, debug,
# reader): the ThreadSanitizer build runs those (ctest -L threads). The discovery keeps one value
# per property, so labels after the first go on the program's folder, and so on every test of it.
function(dravik_test target)
  if(NOT DRAVIK_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;INCLUDES;LABELS" ${ARGN})
  add_executable(${target} ${T_SOURCES})
  set_property(GLOBAL APPEND PROPERTY DRAVIK_TESTES ${target})
  set_property(TARGET ${target} PROPERTY DRAVIK_ROTULOS ${T_LABELS})
  set(rotulo "")
  if(T_LABELS)
    list(POP_FRONT T_LABELS rotulo)
    if(T_LABELS)
      set_property(DIRECTORY APPEND PROPERTY LABELS ${T_LABELS})
    endif()
  endif()
  target_include_directories(${target} PRIVATE ${T_INCLUDES})
  target_link_libraries(${target} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main)
  # Tests find the built installation tree (packages to load by file name) through DRAVIK_DIST_DIR.
  target_compile_definitions(${target} PRIVATE DRAVIK_DIST_DIR="${DRAVIK_DIST_DIR}")
  set_target_properties(${target} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY "${DRAVIK_TEST_DIR}"
    BUILD_RPATH "${DRAVIK_DIST_DIR}")
  # Under AddressSanitizer each test runs through the script that runs it once more when only the
  # leak sanitizer's own tracer crashed (the discovery and every test use it).
  if(DRAVIK_SANITIZE AND NOT DRAVIK_SANITIZE STREQUAL "thread")
    set_property(TARGET ${target} PROPERTY CROSSCOMPILING_EMULATOR "${DRAVIK_RODAR_TESTE}")
  endif()
  # One environment entry only: the discovery script splits list values.
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 300 ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS "${rotulo}")
endfunction()

# "testes_threads" builds every test program labelled "threads" (by itself or by its folder) and
# nothing else, for the ThreadSanitizer build.
function(dravik_alvo_testes_threads)
  get_property(testes GLOBAL PROPERTY DRAVIK_TESTES)
  set(alvos "")
  foreach(t IN LISTS testes)
    get_target_property(rotulos ${t} DRAVIK_ROTULOS)
    get_target_property(pasta ${t} SOURCE_DIR)
    get_property(daPasta DIRECTORY "${pasta}" PROPERTY LABELS)
    if("threads" IN_LIST rotulos OR "threads" IN_LIST daPasta)
      list(APPEND alvos ${t})
    endif()
  endforeach()
  if(alvos)
    add_custom_target(testes_threads)
    add_dependencies(testes_threads ${alvos})
  endif()
endfunction()
if(DRAVIK_TESTS)
  cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL dravik_alvo_testes_threads)
endif()

# Unity build (DRAVIK_UNITY, the test command's): a target's sources compile in batches, one
# translation unit each, so the headers they share (Qt, GoogleTest) are parsed once per batch rather
# than once per file. A file whose file-local names (anonymous namespace, static) meet another's of
# its target compiles on its own: its path goes in cmake/UnidadesAParte.txt (a folder's, ending in
# "/", for every source directly in it).
option(DRAVIK_UNITY "Compile each target's sources in batches" OFF)
if(DRAVIK_UNITY)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE 16)
  # A batch includes its sources as GCC includes headers: a class of one source with a member of
  # that source's anonymous namespace would be taken for one a header gives every includer.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/UnidadesAParte.txt")
endif()
function(dravik_unidades_a_parte pasta)
  file(STRINGS "${PROJECT_SOURCE_DIR}/cmake/UnidadesAParte.txt" linhas REGEX "^[^#]")
  list(TRANSFORM linhas PREPEND "${PROJECT_SOURCE_DIR}/")
  get_property(alvos DIRECTORY "${pasta}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t IN LISTS alvos)
    get_target_property(fontes ${t} SOURCES)
    if(NOT fontes)
      continue()
    endif()
    foreach(f IN LISTS fontes)
      cmake_path(ABSOLUTE_PATH f BASE_DIRECTORY "${pasta}" NORMALIZE OUTPUT_VARIABLE caminho)
      cmake_path(GET caminho PARENT_PATH pai)
      if(caminho IN_LIST linhas OR "${pai}/" IN_LIST linhas)
        set_source_files_properties("${caminho}" TARGET_DIRECTORY ${t} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
  endforeach()
  get_property(subpastas DIRECTORY "${pasta}" PROPERTY SUBDIRECTORIES)
  foreach(d IN LISTS subpastas)
    dravik_unidades_a_parte("${d}")
  endforeach()
endfunction()
if(DRAVIK_UNITY)
  cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL dravik_unidades_a_parte "${CMAKE_SOURCE_DIR}")
endif()

# One precompiled header for the whole tree (DRAVIK_PCH, the test command's clang build): the Qt and
# standard headers nearly every source includes are parsed once instead of once per translation unit,
# which was half of the build's time. The header is compiled once and every C++ target reuses it, so
# what shapes it must be the same everywhere: no definitions, and position independent code in
# executables too (those that use Qt need it already). Qt's test library and GoogleTest stay out: what
# they declare depends on each target's definitions.
option(DRAVIK_PCH "Share one precompiled header of the Qt and standard headers" OFF)
if(DRAVIK_PCH)
  add_compile_options(-fPIC)
endif()
function(dravik_pch_alvos pasta)
  get_property(alvos DIRECTORY "${pasta}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t IN LISTS alvos)
    get_target_property(tipo ${t} TYPE)
    if(NOT tipo MATCHES "^(EXECUTABLE|SHARED_LIBRARY|MODULE_LIBRARY|STATIC_LIBRARY|OBJECT_LIBRARY)$"
       OR t STREQUAL "dravik_pch")
      continue()
    endif()
    get_target_property(fontes ${t} SOURCES)
    list(FILTER fontes INCLUDE REGEX "\\.(cpp|cxx|cc)$")
    if(fontes)
      target_precompile_headers(${t} REUSE_FROM dravik_pch)
    endif()
  endforeach()
  get_property(subpastas DIRECTORY "${pasta}" PROPERTY SUBDIRECTORIES)
  foreach(d IN LISTS subpastas)
    dravik_pch_alvos("${d}")
  endforeach()
endfunction()
function(dravik_pch)
  set(vazio "${CMAKE_BINARY_DIR}/dravik_pch.cpp")
  file(WRITE "${vazio}" "")
  add_library(dravik_pch STATIC "${vazio}")
  find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets PrintSupport)
  foreach(q Core Gui Widgets PrintSupport)
    target_include_directories(dravik_pch SYSTEM PRIVATE
      $<TARGET_PROPERTY:Qt6::${q},INTERFACE_INCLUDE_DIRECTORIES>)
  endforeach()
  # The compiler cache keeps the units that use it only if it holds no time stamps.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_compile_options(dravik_pch PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
  endif()
  target_precompile_headers(dravik_pch PRIVATE
    "$<$<COMPILE_LANGUAGE:CXX>:${PROJECT_SOURCE_DIR}/cmake/CabecalhosComuns.h>")
  dravik_pch_alvos("${CMAKE_SOURCE_DIR}")
endfunction()
if(DRAVIK_PCH)
  cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL dravik_pch)
endif()

# A Google Benchmark program; CTest runs it once, briefly, so it stays in working order.
function(dravik_benchmark target)
  if(NOT DRAVIK_BENCHMARKS)
    return()
  endif()
  cmake_parse_arguments(B "" "" "SOURCES;LIBS;INCLUDES" ${ARGN})
  add_executable(${target} ${B_SOURCES})
  target_include_directories(${target} PRIVATE ${B_INCLUDES})
  target_link_libraries(${target} PRIVATE ${B_LIBS} benchmark::benchmark)
  set_target_properties(${target} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bench"
    BUILD_RPATH "${DRAVIK_DIST_DIR}")
  if(DRAVIK_TESTS)
    add_test(NAME ${target}.smoke COMMAND ${target} --benchmark_min_time=0.01)
    set_tests_properties(${target}.smoke PROPERTIES TIMEOUT 300)
  endif()
endfunction()

# A VM object image assembled at build time from an assembler source by our own compiler
# (tools/montador), e.g. the controller-side module objects and the library blocks' objects.
#   dravik_objeto_ky(<target> SOURCE <file.asm> OUTPUT <file.kyobj> [INCLUDES <folder>])
# <target> is built by default; the object is installed beside its output's folder name when
# that folder lies in the installation tree.
function(dravik_objeto_ky target)
  cmake_parse_arguments(K "" "SOURCE;OUTPUT;INCLUDES" "" ${ARGN})
  get_filename_component(fonte "${K_SOURCE}" ABSOLUTE)
  get_filename_component(pasta "${K_OUTPUT}" DIRECTORY)
  # Leaks of the tool are no reason to fail a build.
  add_custom_command(OUTPUT "${K_OUTPUT}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${pasta}"
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
      $<TARGET_FILE:dravik_montador> "${fonte}" "${K_OUTPUT}" ${K_INCLUDES}
    DEPENDS "${fonte}" dravik_montador
    COMMENT "Montando ${K_OUTPUT}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS "${K_OUTPUT}")
  file(RELATIVE_PATH relativo "${DRAVIK_DIST_DIR}" "${pasta}")
  if(NOT relativo MATCHES "^\\.\\.")
    install(FILES "${K_OUTPUT}" DESTINATION "${relativo}")
  endif()
endfunction()
