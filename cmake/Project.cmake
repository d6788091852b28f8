# Build settings and test helpers shared by both programs.
include(GoogleTest)

if(WIN32)
  enable_language(RC)
  # The runtime goes into every program, so each .exe runs alone on Windows and under Wine.
  add_link_options(-static -static-libgcc -static-libstdc++)
  # Shipped programs carry no symbol tables (a package carries the installer's programs).
  add_link_options($<$<CONFIG:Release>:-s>)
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

# The host build with clang fuzzes: every layer library carries libFuzzer's coverage hooks, so
# the fuzz targets that link them learn from the code under test and not from their harness
# alone, and is optimised as libFuzzer and the sanitizers expect (unoptimised, a long run takes
# five to eight times as long).
if(NOT WIN32 AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(PROJECT_FUZZING ON)
  set(PROJECT_FUZZ_COVERAGE -fsanitize=fuzzer-no-link -O1)
else()
  set(PROJECT_FUZZING OFF)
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
  if(PROJECT_FUZZING)
    target_compile_options(${target} PRIVATE ${PROJECT_FUZZ_COVERAGE})
  endif()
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

# The manifest of a Windows program, which tells the system what the program needs: the
# Windows versions it is built for, the execution level it runs at (asInvoker for a program
# that does not change the machine's settings, requireAdministrator for one that must), and,
# with DPI_AWARE, that it lays out its windows at the screen's resolution itself, so the system
# does not stretch them. A test per program (manifest.<target>) reads the manifest back as the
# system reads it and checks each of these.
#   project_manifest(<target> EXECUTION_LEVEL <level> [DPI_AWARE])
function(project_manifest target)
  cmake_parse_arguments(M "DPI_AWARE" "EXECUTION_LEVEL" "" ${ARGN})
  if(NOT M_EXECUTION_LEVEL MATCHES "^(asInvoker|highestAvailable|requireAdministrator)$")
    message(FATAL_ERROR "project_manifest(${target}): EXECUTION_LEVEL asInvoker, highestAvailable or requireAdministrator")
  endif()
  set(MANIFEST_PROGRAM ${target})
  set(MANIFEST_EXECUTION_LEVEL ${M_EXECUTION_LEVEL})
  set(MANIFEST_SETTINGS "")
  set(dpi_aware "-")
  if(M_DPI_AWARE)
    set(dpi_aware "true")
    string(CONCAT MANIFEST_SETTINGS
      "  <application xmlns=\"urn:schemas-microsoft-com:asm.v3\">\n"
      "    <windowsSettings>\n"
      "      <dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">true</dpiAware>\n"
      "    </windowsSettings>\n"
      "  </application>\n")
  endif()
  set(MANIFEST_FILE ${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/manifest/program.manifest.in ${MANIFEST_FILE} @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/manifest/manifest.rc.in ${CMAKE_CURRENT_BINARY_DIR}/${target}_manifest.rc
    @ONLY)
  target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${target}_manifest.rc)
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}_manifest.rc PROPERTIES OBJECT_DEPENDS
    ${MANIFEST_FILE})
  add_test(NAME manifest.${target} COMMAND manifest_check $<TARGET_FILE:${target}> ${M_EXECUTION_LEVEL} ${dpi_aware})
  set_tests_properties(manifest.${target} PROPERTIES LABELS unit TIMEOUT 60)
endfunction()

# The Windows path of a file in the build tree, as a program under Wine sees it (drive Z: is /).
function(wine_path out unix_path)
  string(REPLACE "/" "\\" p "${unix_path}")
  set(${out} "Z:${p}" PARENT_SCOPE)
endfunction()

# A fuzz target for the host build (clang's libFuzzer); ctest runs it for a bounded time and the
# target fuzz_long for a number of executions. Beside its first source, <source>_seeds/ is its
# seed corpus and <source>.dict its dictionary (unless DICT names another); what the runs find
# goes to the build tree. The layer libraries it links carry coverage hooks (see project_layer).
function(project_fuzz_target name)
  if(NOT PROJECT_FUZZING)
    return()
  endif()
  cmake_parse_arguments(F "" "DICT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  project_warnings(${name})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer -O1)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${F_LIBS})

  list(GET F_SOURCES 0 first)
  get_filename_component(first ${first} ABSOLUTE)
  string(REGEX REPLACE "\\.cpp$" "" stem ${first})
  set(seeds ${stem}_seeds)
  set(dict ${stem}.dict)
  if(F_DICT)
    get_filename_component(dict ${F_DICT} ABSOLUTE)
  endif()
  set(work ${CMAKE_BINARY_DIR}/fuzz/${name})
  file(MAKE_DIRECTORY ${work}/corpus)
  set(options -dict=${dict} -timeout=5 -rss_limit_mb=2048 -artifact_prefix=${work}/)
  add_test(NAME fuzz.${name} COMMAND ${name} -max_total_time=15 ${options} ${work}/corpus ${seeds})
  set_tests_properties(fuzz.${name} PROPERTIES TIMEOUT 90 LABELS fuzz)
  set_property(GLOBAL APPEND PROPERTY PROJECT_FUZZ_TARGETS ${name} ${dict} ${seeds})
endfunction()

# fuzz_long: every fuzz target for FUZZ_RUNS executions, several at once, with the figures of each.
function(project_fuzz_long)
  get_property(targets GLOBAL PROPERTY PROJECT_FUZZ_TARGETS)
  if(NOT targets)
    return()
  endif()
  set(arguments)
  set(names)
  while(targets)
    list(POP_FRONT targets name dict seeds)
    list(APPEND arguments ${name} $<TARGET_FILE:${name}> ${dict} ${seeds})
    list(APPEND names ${name})
  endwhile()
  add_custom_target(fuzz_long
    COMMAND sh ${PROJECT_SOURCE_DIR}/cmake/fuzz/long-run ${CMAKE_BINARY_DIR}/fuzz ${FUZZ_RUNS} ${arguments}
    DEPENDS ${names}
    USES_TERMINAL VERBATIM)
endfunction()
if(PROJECT_FUZZING)
  set(FUZZ_RUNS 10000000 CACHE STRING "Executions per fuzz target in fuzz_long (the environment's FUZZ_RUNS wins)")
  cmake_language(DEFER CALL project_fuzz_long)
endif()

# End-to-end scenarios: GoogleTest cases that start the real programs under Wine and drive
# them from outside. They share one desktop and the keyboard and mouse, so they run one at a
# time and with no other test beside them (the programs a unit test starts can take the focus).
#   project_e2e_tests(<target> [REQUIRES <fixtures>...])
function(project_e2e_tests target)
  cmake_parse_arguments(E "" "" "REQUIRES" ${ARGN})
  set(fixtures)
  if(E_REQUIRES)
    list(JOIN E_REQUIRES "\\;" required)
    set(fixtures FIXTURES_REQUIRED ${required})
  endif()
  project_warnings(${target})
  target_link_libraries(${target} PRIVATE e2e_driver GTest::gtest_main)
  wine_path(build_dir "${CMAKE_BINARY_DIR}")
  wine_path(source_dir "${CMAKE_SOURCE_DIR}")
  string(REPLACE "\\" "\\\\" build_dir "${build_dir}")
  string(REPLACE "\\" "\\\\" source_dir "${source_dir}")
  target_compile_definitions(${target} PRIVATE E2E_BUILD_DIR="${build_dir}" E2E_SOURCE_DIR="${source_dir}")
  # A disabled scenario is a long check run on demand, never one of ctest's.
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 TEST_FILTER "-*DISABLED_*"
    PROPERTIES TIMEOUT 120 RESOURCE_LOCK desktop RUN_SERIAL TRUE LABELS e2e ${fixtures})
endfunction()
