# The Windows builds: the program folder with Corvane.exe, and (x86_64) the
# test programs that run under Wine.
file(GLOB WIN_SOURCES CONFIGURE_DEPENDS platform/win32/*.cpp console/win32/*.cpp)
list(FILTER WIN_SOURCES EXCLUDE REGEX ".*/console/win32/main\\.cpp$")
add_library(corvane_win STATIC ${WIN_SOURCES})
target_link_libraries(corvane_win PUBLIC corvane_core ${WIN32_LIBS})
if(TARGET corvane_skin)
  target_link_libraries(corvane_win PUBLIC corvane_skin)
endif()

set(RESOURCE_SCRIPT ${CMAKE_SOURCE_DIR}/resources/corvane.rc)

add_executable(Corvane WIN32 console/win32/main.cpp ${RESOURCE_SCRIPT})
target_link_libraries(Corvane PRIVATE corvane_win)
target_link_options(Corvane PRIVATE ${WIN_LINK_OPTIONS})
set_target_properties(Corvane PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${DIST_DIR})
target_include_directories(Corvane PRIVATE ${CMAKE_SOURCE_DIR})

# The rest of the program folder, with its default settings.
add_custom_command(TARGET Corvane POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/resources/dist ${DIST_DIR}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${DIST_DIR}/System/Logs
  COMMAND ${CMAKE_COMMAND} -E make_directory ${DIST_DIR}/System/extcommands)

if(CORVANE_TESTS AND CMAKE_SIZEOF_VOID_P EQUAL 8)
  file(GLOB WINE_TESTS CONFIGURE_DEPENDS tests/wine/*_test.cpp)
  add_executable(corvane_wine_tests ${WINE_TESTS} ${RESOURCE_SCRIPT})
  target_link_libraries(corvane_wine_tests PRIVATE corvane_win ${WINE_TEST_LIBS} GTest::gtest_main)
  target_link_options(corvane_wine_tests PRIVATE ${WIN_LINK_OPTIONS})
  gtest_discover_tests(corvane_wine_tests
    DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 180
    PROPERTIES RUN_SERIAL TRUE TIMEOUT 240 LABELS wine)

  # End to end: the program folder started as a user would, driven from outside.
  file(TO_NATIVE_PATH "${DIST_DIR}" DIST_DIR_NATIVE)
  string(REPLACE "/" "\\\\" DIST_DIR_WIN "Z:${DIST_DIR}")
  file(GLOB E2E_TESTS CONFIGURE_DEPENDS tests/e2e/*_test.cpp)
  add_executable(corvane_e2e_tests ${E2E_TESTS})
  target_link_libraries(corvane_e2e_tests PRIVATE GTest::gtest_main ${WIN32_LIBS})
  target_include_directories(corvane_e2e_tests PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_definitions(corvane_e2e_tests PRIVATE
    CORVANE_DIST_DIR="${DIST_DIR_WIN}" CORVANE_BUILD_DIR="${DIST_DIR_WIN}\\\\..")
  target_link_options(corvane_e2e_tests PRIVATE ${WIN_LINK_OPTIONS})
  add_dependencies(corvane_e2e_tests Corvane)
  if(TARGET quorvet)
    add_dependencies(corvane_e2e_tests quorvet)
  endif()
  gtest_discover_tests(corvane_e2e_tests
    DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 180
    PROPERTIES RUN_SERIAL TRUE TIMEOUT 180 LABELS e2e)
endif()

# A small tool for run.sh: waits until the console window is up.
add_executable(corvane_waitwindow tools/waitwindow.cpp)
target_include_directories(corvane_waitwindow PRIVATE ${CMAKE_SOURCE_DIR})
target_link_options(corvane_waitwindow PRIVATE ${WIN_LINK_OPTIONS})

# Benchmarks: programs that print their figures, run on demand.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  add_executable(corvane_console_bench bench/console_bench.cpp)
  target_link_libraries(corvane_console_bench PRIVATE corvane_win)
  target_link_options(corvane_console_bench PRIVATE ${WIN_LINK_OPTIONS})
  add_executable(corvane_frame_bench bench/frame_bench.cpp)
  target_link_libraries(corvane_frame_bench PRIVATE corvane_win)
  target_link_options(corvane_frame_bench PRIVATE ${WIN_LINK_OPTIONS})
  add_executable(corvane_skin_bench bench/skin_bench.cpp ${RESOURCE_SCRIPT})
  target_link_libraries(corvane_skin_bench PRIVATE corvane_win)
  target_link_options(corvane_skin_bench PRIVATE ${WIN_LINK_OPTIONS})
endif()

# What run.sh needs: the whole program folder and the waiting tool.
add_custom_target(distributable)
add_dependencies(distributable Corvane corvane_waitwindow)
if(TARGET quorvet)
  add_dependencies(distributable quorvet)
endif()
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  add_executable(corvane_script_bench bench/script_bench.cpp ${RESOURCE_SCRIPT})
  target_link_libraries(corvane_script_bench PRIVATE corvane_win)
  target_link_options(corvane_script_bench PRIVATE ${WIN_LINK_OPTIONS})
endif()

# The 32-bit build is the release a user downloads: its programs are shipped
# stripped (their symbols are kept outside the program folder, in symbols/,
# each linked from its program), and the program folder is packed as one zip.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(SYMBOLS_DIR ${CMAKE_BINARY_DIR}/symbols)
  set(RELEASE_ZIP ${CMAKE_BINARY_DIR}/Corvane-win32.zip)
  set(SHIPPED_PROGRAMS Corvane)
  if(TARGET quorvet)
    list(APPEND SHIPPED_PROGRAMS quorvet)
  endif()
  foreach(program IN LISTS SHIPPED_PROGRAMS)
    set(symbols ${SYMBOLS_DIR}/$<TARGET_FILE_NAME:${program}>.debug)
    add_custom_command(TARGET ${program} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E make_directory ${SYMBOLS_DIR}
      COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE:${program}> ${symbols}
      COMMAND ${CMAKE_OBJCOPY} --strip-all --add-gnu-debuglink=${symbols} $<TARGET_FILE:${program}>
      VERBATIM)
  endforeach()
  # Made anew on every build, so that it always holds the folder as it is.
  add_custom_target(release_zip ALL
    COMMAND ${CMAKE_COMMAND} -DDIST_DIR=${DIST_DIR} -DZIP=${RELEASE_ZIP}
            -P ${CMAKE_SOURCE_DIR}/cmake/pack_release.cmake
    VERBATIM)
  add_dependencies(release_zip ${SHIPPED_PROGRAMS})
endif()
