# The script editor. Its templates and file rules are portable and tested
# natively; its window is part of the console's Windows library.
add_library(scripteditor_core STATIC ${CMAKE_CURRENT_LIST_DIR}/script_editor.cpp)
target_link_libraries(scripteditor_core PUBLIC corvane_core)
list(APPEND NATIVE_TEST_LIBS scripteditor_core)

if(WIN32)
  # The console window opens the editor window and the editor uses the
  # console's run-time layer, so the window joins the console's library,
  # which is defined after this file. (A deferred call reads its variables
  # when it runs.)
  set(SCRIPTEDITOR_WIN_SOURCES ${CMAKE_CURRENT_LIST_DIR}/win32/form4.cpp)
  cmake_language(DEFER CALL target_sources corvane_win PRIVATE ${SCRIPTEDITOR_WIN_SOURCES})
  cmake_language(DEFER CALL target_link_libraries corvane_win PUBLIC scripteditor_core)
endif()
