# Quorvet, the batch file editor. What it does with texts and files is
# portable and tested natively; the window and the program are built for
# Windows, into the program folder's System folder.
add_library(quorvet_core STATIC ${CMAKE_CURRENT_LIST_DIR}/batch_editor.cpp)
target_link_libraries(quorvet_core PUBLIC corvane_core)
list(APPEND NATIVE_TEST_LIBS quorvet_core)

if(WIN32)
  add_executable(quorvet WIN32
    ${CMAKE_CURRENT_LIST_DIR}/win32/main.cpp
    ${CMAKE_CURRENT_LIST_DIR}/win32/form1.cpp
    ${CMAKE_SOURCE_DIR}/resources/quorvet.rc)
  # corvane_win is defined later, with the console's Windows build; only the
  # run-time layer's pieces are taken from it.
  target_link_libraries(quorvet PRIVATE quorvet_core corvane_win)
  target_link_options(quorvet PRIVATE ${WIN_LINK_OPTIONS})
  set_target_properties(quorvet PROPERTIES
    OUTPUT_NAME quorvet
    RUNTIME_OUTPUT_DIRECTORY ${DIST_DIR}/System)
endif()
