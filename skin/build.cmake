# The skin engine and the subclassing engine beneath it (Windows builds only).
if(WIN32)
  file(GLOB SKIN_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/skin/*.cpp)
  add_library(corvane_skin STATIC ${SKIN_SOURCES})
  # The drag runs the window's pending events through the program's own loop.
  target_link_libraries(corvane_skin PUBLIC corvane_core corvane_win ${WIN32_LIBS})
  target_include_directories(corvane_skin PUBLIC ${CMAKE_SOURCE_DIR})
  list(APPEND WINE_TEST_LIBS corvane_skin)
endif()
