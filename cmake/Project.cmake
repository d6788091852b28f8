# Build settings and test helpers shared by both programs.
include(GoogleTest)

if(WIN32)
  enable_language(RC)
  # The runtime goes into every program, so each .exe runs alone on Windows and under Wine.
  add_link_options(-static -static-libgcc -static-libstdc++)
  add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601 WINVER=0x0601)

  # GoogleTest from Debian's sources, built for the target.
  set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

  # Every Windows test runs inside the Wine session that ctest starts before the tests
  # (prefix, display and server made once per run) and stops after them.
  set(WINE_SESSION ${CMAKE_BINARY_DIR}/wine-session)
  set(WINE_RUN ${CMAKE_SOURCE_DIR}/cmake/wine/run ${WINE_SESSION})
  set(CMAKE_CROSSCOMPILING_EMULATOR ${WINE_RUN})
  file(WRITE ${CMAKE_BINARY_DIR}/CTestCustom.cmake
    "set(CTEST_CUSTOM_PRE_TEST \"${CMAKE_SOURCE_DIR}/cmake/wine/session start ${WINE_SESSION}\")\n"
    "set(CTEST_CUSTOM_POST_TEST \"${CMAKE_SOURCE_DIR}/cmake/wine/session stop ${WINE_SESSION}\")\n")
else()
  find_package(GTest REQUIRED)
  set(SANITIZE -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${SANITIZE})
  add_link_options(${SANITIZE})
endif()

# Our own code builds with every warning and no warning passes.
function(project_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow
    -Werror)
endfunction()

# One layer of a program: the library of one folder. It sees its own headers and those of the
# layers it links, and no others: each layer's headers are reached through an include folder
# of its own that holds only a link named after the layer, so an include that points up a
# layer does not compile.
#   project_layer(<target> [LINKS <lower layers and system libraries>...])
function(project_layer target)
  cmake_parse_arguments(L "" "" "LINKS" ${ARGN})
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set(root ${CMAKE_CURRENT_BINARY_DIR}/include)
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
  add_library(${target} STATIC)
  target_include_directories(${target} PUBLIC ${root})
  target_link_libraries(${target} PUBLIC ${L_LINKS})
  project_warnings(${target})
endfunction()

# Tests of one layer, compiled against that layer alone (so they too cannot reach up) and
# linked into the program's test executable.
#   project_layer_tests(<layer> <test executable> <sources>...)
function(project_layer_tests layer executable)
  set(target ${layer}_${executable})
  add_library(${target} OBJECT ${ARGN})
  target_link_libraries(${target} PRIVATE ${layer} GTest::gtest GTest::gmock)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  project_warnings(${target})
  target_link_libraries(${executable} PRIVATE ${target})
endfunction()

# A GoogleTest executable; each test case becomes one CTest test (under Wine on Windows).
function(project_unit_tests target)
  project_warnings(${target})
  target_link_libraries(${target} PRIVATE GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 60 LABELS unit)
endfunction()

# Tests of a program's real Win32 side that use the shared desktop (windows of their own, or
# the windows Program Manager opens under Wine): one at a time and alone, like the end-to-end
# scenarios.
function(project_desktop_tests target)
  project_warnings(${target})
  target_link_libraries(${target} PRIVATE GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 90 RESOURCE_LOCK desktop RUN_SERIAL TRUE LABELS unit)
endfunction()

# The Windows path of a file in the build tree, as a program under Wine sees it (drive Z: is /).
function(wine_path out unix_path)
  string(REPLACE "/" "\\" p "${unix_path}")
  set(${out} "Z:${p}" PARENT_SCOPE)
endfunction()

# A fuzz target for the host build (clang's libFuzzer); CI runs it for a bounded time.
function(project_fuzz_target name)
  if(WIN32 OR NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    return()
  endif()
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  project_warnings(${name})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  add_test(NAME fuzz.${name} COMMAND ${name} -max_total_time=15 -timeout=5 -rss_limit_mb=2048)
  set_tests_properties(fuzz.${name} PROPERTIES TIMEOUT 90 LABELS fuzz)
endfunction()

# End-to-end scenarios: GoogleTest cases that start the real programs under Wine and drive
# them from outside. They share one desktop and the keyboard and mouse, so they run one at a
# time and with no other test beside them (the programs a unit test starts can take the focus).
function(project_e2e_tests target)
  project_warnings(${target})
  target_link_libraries(${target} PRIVATE e2e_driver GTest::gtest_main)
  wine_path(build_dir "${CMAKE_BINARY_DIR}")
  wine_path(source_dir "${CMAKE_SOURCE_DIR}")
  string(REPLACE "\\" "\\\\" build_dir "${build_dir}")
  string(REPLACE "\\" "\\\\" source_dir "${source_dir}")
  target_compile_definitions(${target} PRIVATE E2E_BUILD_DIR="${build_dir}" E2E_SOURCE_DIR="${source_dir}")
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 120 RESOURCE_LOCK desktop RUN_SERIAL TRUE LABELS e2e)
endfunction()
