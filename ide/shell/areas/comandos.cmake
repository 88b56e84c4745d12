# Sources and tests of this window family.
target_sources(dravik_shell PRIVATE "${CMAKE_CURRENT_LIST_DIR}/../TFormStatusDownload.cpp")
