# Build time. Most of a translation unit's time goes to the Qt, QCoro and standard headers and to the
# templates they instantiate, so every target is compiled in unity batches and every Qt target reads
# one precompiled header of those headers (built once per preset). Both can be turned off for a
# quicker edit-compile loop on one file: -DTOLVERA_UNITY_BUILD=OFF -DTOLVERA_PRECOMPILED_HEADERS=OFF.
option(TOLVERA_UNITY_BUILD "Compile each target's sources in batches" ON)
option(TOLVERA_PRECOMPILED_HEADERS "Share one precompiled header of the Qt and standard headers" ON)

# GNU ld spends most of a debug test program's link on its debug information; lld links the same
# program several times faster (scripts/setup installs it).
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld TOLVERA_HAS_LLD)
if(TOLVERA_HAS_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# One code model for every target (Qt asks for it anyway), so that one precompiled header fits all.
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

if(TOLVERA_UNITY_BUILD)
  set(CMAKE_UNITY_BUILD ON)
  # Sixteen files a batch: a twentieth less processor time than eight, and the build keeps every
  # core busy to its end.
  set(CMAKE_UNITY_BUILD_BATCH_SIZE 16)
  # A batch includes our .cpp files, so GCC takes their anonymous-namespace types for a header's and
  # warns when a coroutine frame holds one; in a file of its own the same code is silent.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(tolvera_warnings INTERFACE -Wno-subobject-linkage)
  endif()
endif()

# The headers in the shared precompiled header: only outside headers, so that editing our own never
# rebuilds it. Qt's test header stays out: it reads per-target macros.
set(tolvera_pch_headers
  <algorithm> <array> <chrono> <cmath> <cstdint> <functional> <map> <memory> <optional> <set>
  <string> <string_view> <utility> <variant> <vector>
  <QByteArray> <QCoreApplication> <QDateTime> <QDir> <QFile> <QHash> <QJsonArray> <QJsonDocument>
  <QJsonObject> <QList> <QMap> <QObject> <QPointer> <QSet> <QString> <QStringList> <QTimer> <QUrl>
  <QVariant> <QVariantList> <QVariantMap>
  <QtQml/qqmlregistration.h> <QtQml/qqml.h> <QtQml/qqmlengine.h> <QtQml/qqmlcomponent.h>
  <QtQml/qqmlcontext.h> <QtQml/qjsengine.h> <QtQml/qjsvalue.h> <QtQml/qjsprimitivevalue.h>
  <QtQml/qqmlprivate.h>
  <QCoroTask>)
# The tests' one adds the test framework.
set(tolvera_test_pch_headers ${tolvera_pch_headers} <gtest/gtest.h>)

# Collects every target defined under a directory.
function(tolvera_targets_under dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    tolvera_targets_under(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Whether a target can read the shared precompiled header: it builds on Qt (links a Qt or QCoro
# library or one of ours other than the Qt-free core, directly) with our warning flags, which
# change what the compiler predefines, or it is one of the plugin, plugin start-up and compiled QML
# targets Qt adds to a QML module (each read Qt's plugin and QML headers, 1.5-2 s without it).
function(tolvera_takes_pch target out)
  get_target_property(libs ${target} LINK_LIBRARIES)
  set(qt OFF)
  foreach(lib IN LISTS libs)
    if(lib MATCHES "^(Qt6|QCoro6)::" OR (lib MATCHES "^tolvera_" AND NOT lib MATCHES
        "^tolvera_(core|native|warnings|test_main_qt|test_main_gui)$"))
      set(qt ON)
    endif()
  endforeach()
  if(NOT "tolvera_warnings" IN_LIST libs AND NOT target MATCHES "(plugin|plugin_init|_qmlcache|_compiled_qml)$")
    set(qt OFF)
  endif()
  set(${out} ${qt} PARENT_SCOPE)
endfunction()

# Called once every target exists. The precompiled header is built by a small target of its own with
# the include folders of the Qt modules it reads and none of their macros: a precompiled header is
# refused where a macro it was built with is missing, and each target defines a different set.
function(tolvera_speed_up_build)
  # Hand-tuned hot paths keep their own flags and stay out of batches.
  foreach(target tolvera_core tolvera_native)
    if(TARGET ${target})
      set_target_properties(${target} PROPERTIES UNITY_BUILD OFF)
    endif()
  endforeach()
  # Test code's own speed hardly matters (the libraries it calls keep theirs), and unoptimised it
  # compiles a fifth faster; the test precompiled header must be built the same way. Its debug
  # information is line tables only (-g1), a sixth less again: backtraces through a test still name
  # every function, file and line; the libraries keep full -g for stepping and locals.
  set(tolvera_test_optimisation "$<$<CONFIG:Debug>:-O0;-g1>")
  # A test program is one or two files of cases with file-local fixtures, often of the same name,
  # and the precompiled header already saves most of what a batch would.
  tolvera_targets_under(${PROJECT_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      get_target_property(libs ${target} LINK_LIBRARIES)
      if("GTest::gtest" IN_LIST libs)
        set_target_properties(${target} PROPERTIES UNITY_BUILD OFF)
        target_compile_options(${target} PRIVATE ${tolvera_test_optimisation})
      endif()
    endif()
  endforeach()
  # qmlcachegen writes each QML file's bindings out as C++ (about 180 generated files, a large part
  # of the app's compile, and four times its own time per file). Every build takes the byte code
  # alone, which the engine runs as it is: the app's first frame and memory measured the same.
  foreach(target IN LISTS targets)
    get_target_property(uri ${target} QT_QML_MODULE_URI)
    if(uri)
      set_property(TARGET ${target} APPEND PROPERTY QT_QMLCACHEGEN_ARGUMENTS --only-bytecode)
    endif()
  endforeach()
  # The targets Qt adds beside a QML module (resources, plugin start-up, compiled QML) inherit
  # CMAKE_AUTOMOC but hold no meta-object class: each paid a moc scan and an empty compile, about
  # 1.5 s of a cold build apiece.
  foreach(target IN LISTS targets)
    if(target MATCHES "(_resources_[0-9]+|plugin_init|_qmlcache|_compiled_qml)$")
      set_target_properties(${target} PROPERTIES AUTOMOC OFF)
    endif()
  endforeach()
  tolvera_moc_without_system_headers("${targets}")
  if(NOT TOLVERA_PRECOMPILED_HEADERS OR TOLVERA_CORE_ONLY)
    return()
  endif()
  set(pch_source ${PROJECT_BINARY_DIR}/tolvera_pch.cpp)
  file(CONFIGURE OUTPUT ${pch_source} CONTENT "// The precompiled header's own translation unit.\n")
  foreach(host tolvera_pch tolvera_test_pch)
    add_library(${host} OBJECT ${pch_source})
    foreach(lib Qt6::Core Qt6::Qml QCoro6::Core)
      target_include_directories(${host} SYSTEM PRIVATE $<TARGET_PROPERTY:${lib},INTERFACE_INCLUDE_DIRECTORIES>)
    endforeach()
    # Qt defines this for every target outside Debug, and its headers read it.
    target_compile_definitions(${host} PRIVATE $<$<NOT:$<CONFIG:Debug>>:QT_NO_DEBUG>)
    target_link_libraries(${host} PRIVATE tolvera_warnings)
    set_target_properties(${host} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF UNITY_BUILD OFF)
    # Without a timestamp inside, ccache can serve the compiles that read it.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
      target_compile_options(${host} PRIVATE -Xclang -fno-pch-timestamp)
    endif()
  endforeach()
  target_precompile_headers(tolvera_pch PRIVATE ${tolvera_pch_headers})
  # Ninja starts ready jobs in the order its build file lists them, so the moc runs of the
  # libraries listed last waited behind the compiles of the first, and with them the app's type
  # description, its compiled QML and its own sources: the build's longest chain. Every compile
  # that reads the precompiled header waits for the libraries' moc runs instead: they run beside
  # the precompiled header at the start.
  add_custom_target(tolvera_moc_first)
  tolvera_targets_under(${PROJECT_SOURCE_DIR}/src library_targets)
  tolvera_automoc_targets("${library_targets}" library_targets)
  list(TRANSFORM library_targets APPEND _autogen)
  add_dependencies(tolvera_moc_first ${library_targets})
  target_link_libraries(tolvera_test_pch PRIVATE GTest::gtest)
  target_compile_options(tolvera_test_pch PRIVATE ${tolvera_test_optimisation})
  target_precompile_headers(tolvera_test_pch PRIVATE ${tolvera_test_pch_headers})

  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$"
        OR target MATCHES "^(tolvera_pch|tolvera_test_pch|tolvera_core|tolvera_native)$"
        # Qt's generated resource files read none of these headers.
        OR target MATCHES "_resources_[0-9]+$")
      continue()
    endif()
    get_target_property(imported ${target} IMPORTED)
    if(imported)
      continue()
    endif()
    tolvera_takes_pch(${target} qt)
    if(NOT qt)
      continue()
    endif()
    get_target_property(libs ${target} LINK_LIBRARIES)
    if("GTest::gtest" IN_LIST libs)
      target_precompile_headers(${target} REUSE_FROM tolvera_test_pch)
    else()
      target_precompile_headers(${target} REUSE_FROM tolvera_pch)
    endif()
    add_dependencies(${target} tolvera_moc_first)
    tolvera_skip_pch_for_empty_moc_unit(${target})
  endforeach()
endfunction()

# A target without meta-object classes still gets moc's one generated file, empty; loading the
# precompiled header for it costs more than a second, so that file goes without. A class added
# later only makes its file compile without the header, never wrongly.
function(tolvera_skip_pch_for_empty_moc_unit target)
  get_target_property(automoc ${target} AUTOMOC)
  if(NOT automoc)
    return()
  endif()
  get_target_property(source_dir ${target} SOURCE_DIR)
  get_target_property(sources ${target} SOURCES)
  foreach(source IN LISTS sources)
    if(source MATCHES "\\$<")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir})
    cmake_path(REPLACE_EXTENSION source LAST_ONLY .h OUTPUT_VARIABLE header)
    foreach(file IN ITEMS ${source} ${header})
      if(EXISTS ${file} AND NOT IS_DIRECTORY ${file})
        file(STRINGS ${file} meta REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE|Q_PLUGIN_METADATA" LIMIT_COUNT 1)
        if(meta)
          return()
        endif()
      endif()
    endforeach()
  endforeach()
  get_target_property(binary_dir ${target} BINARY_DIR)
  set_source_files_properties(${binary_dir}/${target}_autogen/mocs_compilation.cpp
    TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# moc reads every header it can find to learn the macros in force, and the standard library's were
# four fifths of its time. A class declaration for moc never depends on them, so moc runs through a
# wrapper that drops the compiler's own include folders from its command line; Qt's and ours stay,
# since Q_INTERFACES and the QML registration macros need Qt's declarations. The output is the same.
function(tolvera_moc_without_system_headers targets)
  if(NOT TARGET Qt6::moc)
    return()
  endif()
  set(patterns "")
  foreach(dir IN LISTS CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES)
    string(APPEND patterns "    '-I${dir}') ;;\n")
  endforeach()
  get_target_property(moc Qt6::moc LOCATION)
  set(wrapper ${PROJECT_BINARY_DIR}/moc_without_system_headers)
  file(CONFIGURE OUTPUT ${wrapper} @ONLY CONTENT [[#!/usr/bin/env bash
# Runs moc without the compiler's own include folders (cmake/BuildSpeed.cmake).
args=()
for arg; do
  case "$arg" in
@patterns@    *) args+=("$arg") ;;
  esac
done
exec '@moc@' "${args[@]}"
]])
  file(CHMOD ${wrapper} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)
  tolvera_automoc_targets("${targets}" targets)
  set_target_properties(${targets} PROPERTIES AUTOMOC_EXECUTABLE ${wrapper})
endfunction()

# The targets of ours, among those given, that run moc.
function(tolvera_automoc_targets targets out)
  set(found "")
  foreach(target IN LISTS targets)
    get_target_property(automoc ${target} AUTOMOC)
    get_target_property(imported ${target} IMPORTED)
    if(automoc AND NOT imported)
      list(APPEND found ${target})
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()
