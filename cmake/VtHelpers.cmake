# Helpers shared by the folder CMakeLists files.

# vt_add_library(NAME SOURCES a.cpp ... [LIBS dep ...])
# A static library of the core; its headers are included as "folder/File.h" from the source root.
function(vt_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
endfunction()

# vt_add_test(NAME SOURCES a.cpp ... [LIBS dep ...] [ENVIRONMENT VAR=value ...] [LAUNCHER command ...])
# One GoogleTest executable; each test case becomes a CTest test. Test programs are named vt_tests_TOPIC.
# Every one links the leak checker's suppressions for the font matcher's process-lifetime allocations.
# A LAUNCHER runs the program (to list its tests too), after the environment has been set.
function(vt_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;ENVIRONMENT;LAUNCHER" ${ARGN})
  add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/LeakSuppressions.cpp)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE VT_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")
  # The environment goes through a launcher: a list given as the ENVIRONMENT property of discovered
  # tests would be split at its semicolons and keep only the first variable.
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR
    "${CMAKE_COMMAND};-E;env;QT_QPA_PLATFORM=offscreen;${ARG_ENVIRONMENT};--;${ARG_LAUNCHER}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
endfunction()

# vt_add_bench(TOPIC [SOURCES more.cpp ...] [LIBS dep ...]): bench/TOPIC.cpp (and more sources)
# becomes the program bench_TOPIC. Link benchmark::benchmark_main in LIBS when no source defines main().
function(vt_add_bench topic)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(bench_${topic} ${topic}.cpp ${ARG_SOURCES})
  target_include_directories(bench_${topic} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(bench_${topic} PRIVATE ${ARG_LIBS} benchmark::benchmark)
endfunction()

# vt_add_fuzz(NAME SOURCE file.cpp [LIBS dep ...] [CORPUS dir])
# With clang: a libFuzzer binary. With other compilers: the same entry point behind a small driver that
# runs every file of the corpus folder once, registered as a CTest test so the corpus stays a regression suite.
# Every target links the leak checker's suppressions, as the tests do.
function(vt_add_fuzz name)
  cmake_parse_arguments(ARG "" "SOURCE;CORPUS" "LIBS" ${ARGN})
  add_executable(fuzz_${name} ${ARG_SOURCE} ${PROJECT_SOURCE_DIR}/tests/support/LeakSuppressions.cpp)
  target_include_directories(fuzz_${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(fuzz_${name} PRIVATE ${ARG_LIBS})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  else()
    target_sources(fuzz_${name} PRIVATE ${PROJECT_SOURCE_DIR}/fuzz/CorpusRunner.cpp)
    if(ARG_CORPUS AND VT_BUILD_TESTS)
      add_test(NAME fuzz_corpus_${name} COMMAND fuzz_${name} ${ARG_CORPUS})
    endif()
  endif()
endfunction()
