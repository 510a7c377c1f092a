# Adds each listed subfolder that has a CMakeLists.txt, in order, so a library can land on its own.
function(tolvera_add_subdirectories)
  foreach(dir IN LISTS ARGN)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# tolvera_add_test(<name> SOURCES ... LIBS ... [MAIN plain|qt|gui] [LABELS ...] [TIMEOUT s] [DISCOVER filter])
# One gtest executable; every TEST becomes its own ctest case, run headless (with DISCOVER, only
# those the gtest filter names; the caller adds the rest with tolvera_add_test_group). MAIN qt runs the tests
# inside a QCoreApplication, MAIN gui inside a QGuiApplication (offscreen); plain is gtest's own main.
# The label "asan" puts the executable in the sanitizer suite that CI also runs.
function(tolvera_add_test name)
  cmake_parse_arguments(T "" "TIMEOUT;MAIN;DISCOVER" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  if(T_MAIN STREQUAL "qt")
    set(main tolvera_test_main_qt)
  elseif(T_MAIN STREQUAL "gui")
    set(main tolvera_test_main_gui)
  else()
    set(main GTest::gtest_main)
  endif()
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest ${main} tolvera_warnings)
  # Exported symbols let a crashing test's printed stack name our functions.
  set_target_properties(${name} PROPERTIES ENABLE_EXPORTS ON)
  target_compile_definitions(${name} PRIVATE
    TOLVERA_SOURCE_DIR="${PROJECT_SOURCE_DIR}" TOLVERA_BINARY_DIR="${PROJECT_BINARY_DIR}")
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  if("asan" IN_LIST T_LABELS)
    set_property(GLOBAL APPEND PROPERTY TOLVERA_ASAN_TESTS ${name})
  endif()
  if(NOT T_LABELS)
    set(T_LABELS unlabelled)
  endif()
  if(T_DISCOVER)
    set(filter TEST_FILTER "${T_DISCOVER}")
  endif()
  gtest_discover_tests(${name} ${filter}
    PROPERTIES LABELS "${T_LABELS}" TIMEOUT ${T_TIMEOUT}
               ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_QUICK_BACKEND=software"
    DISCOVERY_TIMEOUT 60)
endfunction()

# tolvera_add_test_group(<ctest name> <executable> <gtest filter> [TIMEOUT s]): the cases the filter
# names as one ctest case, one process, for cases that share what is costly to set up. Started
# first, being long.
function(tolvera_add_test_group name executable filter)
  cmake_parse_arguments(T "" "TIMEOUT" "" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  add_test(NAME ${name} COMMAND ${executable} --gtest_filter=${filter})
  set_tests_properties(${name} PROPERTIES LABELS unlabelled TIMEOUT ${T_TIMEOUT} COST 1000
                       ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_QUICK_BACKEND=software")
endfunction()

# tolvera_app_qml(<files>): a feature folder's QML files for the Tolvera.App module. Qt 6.4 gives
# only the first folder that calls qt_target_qml_sources its compiled QML, so the folders list
# their files here and src/app adds them all in one call.
function(tolvera_app_qml)
  foreach(file IN LISTS ARGN)
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR}/src/app ${CMAKE_CURRENT_SOURCE_DIR}/${file})
    set_property(GLOBAL APPEND PROPERTY TOLVERA_APP_QML_FILES ${relative})
  endforeach()
endfunction()
