# The Windows builds: the Windows libraries, the two programs in the program
# folder, and (x86_64) the test programs that run under Wine and the
# benchmarks.
enable_language(RC)
set(WIN32_LIBS user32 gdi32 comdlg32 comctl32 shell32 winmm advapi32 ole32 oleaut32 msimg32 uuid)
# Everything statically linked, so the programs need no MinGW DLL beside
# them; a generous stack, since scripts and stored lines nest the interpreter.
set(WIN_LINK_OPTIONS -static -static-libgcc -static-libstdc++ -Wl,--stack,16777216)
# The program folder, as it is shipped.
set(DIST_DIR ${CMAKE_BINARY_DIR}/dist)
target_compile_definitions(corvane_runtime PUBLIC WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)

file(GLOB RUNTIME_WIN_SOURCES CONFIGURE_DEPENDS platform/win32/*.cpp)
add_library(corvane_runtime_win STATIC ${RUNTIME_WIN_SOURCES})
# ntdll names a handle however long its name (NtQueryObject).
target_link_libraries(corvane_runtime_win PUBLIC corvane_runtime ${WIN32_LIBS} ntdll)

file(GLOB SKIN_SOURCES CONFIGURE_DEPENDS skin/*.cpp)
add_library(corvane_skin STATIC ${SKIN_SOURCES})
target_link_libraries(corvane_skin PUBLIC corvane_runtime_win)

file(GLOB WINDOWS_SOURCES CONFIGURE_DEPENDS console/win32/*.cpp scripteditor/win32/*.cpp)
list(FILTER WINDOWS_SOURCES EXCLUDE REGEX ".*/console/win32/main\\.cpp$")
add_library(corvane_windows STATIC ${WINDOWS_SOURCES})
target_link_libraries(corvane_windows PUBLIC corvane_core scripteditor_core corvane_skin corvane_runtime_win)

set(RESOURCE_SCRIPT ${CMAKE_SOURCE_DIR}/resources/corvane.rc)

add_executable(Corvane WIN32 console/win32/main.cpp ${RESOURCE_SCRIPT})
target_link_libraries(Corvane PRIVATE corvane_windows)
target_link_options(Corvane PRIVATE ${WIN_LINK_OPTIONS})
set_target_properties(Corvane PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${DIST_DIR})
target_include_directories(Corvane PRIVATE ${CMAKE_SOURCE_DIR})

# Quorvet, in the program folder's System folder.
add_executable(quorvet WIN32 batcheditor/win32/main.cpp batcheditor/win32/form1.cpp resources/quorvet.rc)
target_link_libraries(quorvet PRIVATE quorvet_core corvane_runtime_win)
target_link_options(quorvet PRIVATE ${WIN_LINK_OPTIONS})
set_target_properties(quorvet PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${DIST_DIR}/System)

# The rest of the program folder, with its default settings.
add_custom_command(TARGET Corvane POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/resources/dist ${DIST_DIR}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${DIST_DIR}/System/Logs
  COMMAND ${CMAKE_COMMAND} -E make_directory ${DIST_DIR}/System/extcommands)

if(CORVANE_TESTS AND CMAKE_SIZEOF_VOID_P EQUAL 8)
  file(GLOB WINE_TESTS CONFIGURE_DEPENDS tests/wine/*_test.cpp)
  # The page heap replaces the test program's operator new and delete.
  add_executable(corvane_wine_tests ${WINE_TESTS} tests/wine/page_heap.cpp ${RESOURCE_SCRIPT})
  target_link_libraries(corvane_wine_tests PRIVATE corvane_windows GTest::gtest_main)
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
  add_dependencies(corvane_e2e_tests Corvane quorvet)
  gtest_discover_tests(corvane_e2e_tests
    DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 180
    PROPERTIES RUN_SERIAL TRUE TIMEOUT 180 LABELS e2e)
endif()

# A small tool for run.sh: waits until the console window is up.
add_executable(corvane_waitwindow tools/waitwindow.cpp)
target_include_directories(corvane_waitwindow PRIVATE ${CMAKE_SOURCE_DIR})
target_link_options(corvane_waitwindow PRIVATE ${WIN_LINK_OPTIONS})

# What run.sh needs: the whole program folder and the waiting tool.
add_custom_target(distributable)
add_dependencies(distributable Corvane quorvet corvane_waitwindow)

# Benchmarks: programs that print their figures, run on demand by bench.sh.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  foreach(bench console frame skin script deletion)
    add_executable(corvane_${bench}_bench bench/${bench}_bench.cpp ${RESOURCE_SCRIPT})
    target_link_libraries(corvane_${bench}_bench PRIVATE corvane_windows)
    target_link_options(corvane_${bench}_bench PRIVATE ${WIN_LINK_OPTIONS})
  endforeach()
endif()

# The 32-bit build is the release a user downloads: its programs are shipped
# stripped (their symbols are kept outside the program folder, in symbols/,
# each linked from its program), and the program folder is packed as one zip.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(SYMBOLS_DIR ${CMAKE_BINARY_DIR}/symbols)
  set(RELEASE_ZIP ${CMAKE_BINARY_DIR}/Corvane-win32.zip)
  set(SHIPPED_PROGRAMS Corvane quorvet)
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
