# Finds the Qt 6 build of QScintilla, which ships no CMake package.
#   QScintilla_FOUND, QScintilla::QScintilla (imported target).
# Headers are included as <Qsci/qsciscintilla.h>.

find_package(Qt6 QUIET COMPONENTS Core Widgets)

set(_qsci_dicas_inc "")
set(_qsci_dicas_lib "")
if(TARGET Qt6::Core)
  get_target_property(_qsci_qtinc Qt6::Core INTERFACE_INCLUDE_DIRECTORIES)
  foreach(_d IN LISTS _qsci_qtinc)
    # .../qt6/QtCore -> .../qt6
    get_filename_component(_pai "${_d}" DIRECTORY)
    list(APPEND _qsci_dicas_inc "${_d}" "${_pai}")
  endforeach()
  get_target_property(_qsci_qtlib Qt6::Core IMPORTED_LOCATION_RELEASE)
  if(NOT _qsci_qtlib)
    get_target_property(_qsci_qtlib Qt6::Core LOCATION)
  endif()
  if(_qsci_qtlib)
    get_filename_component(_qsci_qtlibdir "${_qsci_qtlib}" DIRECTORY)
    list(APPEND _qsci_dicas_lib "${_qsci_qtlibdir}")
  endif()
endif()

find_path(QScintilla_INCLUDE_DIR
  NAMES Qsci/qsciscintilla.h
  HINTS ${_qsci_dicas_inc}
  PATH_SUFFIXES qt6 x86_64-linux-gnu/qt6 aarch64-linux-gnu/qt6)

find_library(QScintilla_LIBRARY
  NAMES qscintilla2_qt6 qscintilla2-qt6
  HINTS ${_qsci_dicas_lib})

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(QScintilla REQUIRED_VARS QScintilla_LIBRARY QScintilla_INCLUDE_DIR)

if(QScintilla_FOUND AND NOT TARGET QScintilla::QScintilla)
  add_library(QScintilla::QScintilla UNKNOWN IMPORTED GLOBAL)
  set_target_properties(QScintilla::QScintilla PROPERTIES
    IMPORTED_LOCATION "${QScintilla_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${QScintilla_INCLUDE_DIR}"
    # The library's headers pick their export macro from this.
    INTERFACE_COMPILE_DEFINITIONS QSCINTILLA_DLL
    INTERFACE_LINK_LIBRARIES "Qt6::Widgets")
endif()
mark_as_advanced(QScintilla_INCLUDE_DIR QScintilla_LIBRARY)
