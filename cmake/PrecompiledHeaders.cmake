# Precompiled headers: a few small host targets each precompile one set of
# headers, and every other target reuses the set that fits what it links, so
# the headers are parsed once per set rather than once per file. Sets:
#   core:  the standard library and QtCore;
#   quick: core with QtGui, QtQml and QtQuick (targets reaching QtQuick);
# each also as *_test with GoogleTest and GoogleMock (targets reaching GTest).
# A reused header must be compiled with the consumer's flags: the hosts get the
# project's options and Qt's position-independent code like everyone else, and
# no set holds a header that tests a macro differing between targets (QtTest's
# headers test QT_*_LIB and QT_TESTCASE_BUILDDIR; qplugin.h tests QT_PLUGIN),
# so GCC accepts each set in every target (-Winvalid-pch, an error here, would
# say otherwise). Qt's generated plugin and resource targets keep no set.
# Off by default: measured back to back on this project, a compile with a set
# loaded took no less CPU than one without, at -O2 (the optimiser's work
# dominates) and at -O0 alike (the sets are 180-270 MB with debug information,
# and mapping one costs about what parsing the few headers a source includes
# does). Kept as an option for machines where that balance differs.
option(FARLOOK_PRECOMPILED_HEADERS "Precompile the Qt and standard headers" OFF)

set(farlook_pch_core_headers
  <algorithm> <array> <chrono> <cmath> <functional> <limits> <memory> <optional>
  <utility> <vector>
  <QtCore/QByteArray> <QtCore/QCoreApplication> <QtCore/QDateTime> <QtCore/QDeadlineTimer>
  <QtCore/QDir> <QtCore/QFile> <QtCore/QFileInfo> <QtCore/QFuture> <QtCore/QHash>
  <QtCore/QList> <QtCore/QLoggingCategory> <QtCore/QMetaEnum> <QtCore/QObject>
  <QtCore/QPointer> <QtCore/QSet> <QtCore/QStandardPaths> <QtCore/QString>
  <QtCore/QStringList> <QtCore/QTemporaryDir> <QtCore/QTimer> <QtCore/QUrl>
  <QtCore/QVariant> <QtCore/QVariantList> <QtCore/QVariantMap>)
set(farlook_pch_quick_headers ${farlook_pch_core_headers}
  <QtGui/QColor> <QtGui/QGuiApplication> <QtGui/QImage> <QtGui/QWindow>
  <QtQml/QJSEngine> <QtQml/QJSValue> <QtQml/QQmlComponent> <QtQml/QQmlEngine>
  <QtQml/qqml.h> <QtQml/qqmlprivate.h> <QtQml/qqmlregistration.h>
  <QtQuick/QQuickItem> <QtQuick/QQuickWindow>)
set(farlook_pch_test_headers <gtest/gtest.h> <gmock/gmock.h>)

# The host of one set: an empty source compiled only to produce the header.
function(farlook_add_pch_host name)
  cmake_parse_arguments(ARG "" "" "HEADERS;LIBS" ${ARGN})
  set(source ${CMAKE_BINARY_DIR}/pch/${name}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "// Hosts the precompiled headers of ${name}.\n")
  add_library(${name} OBJECT ${source})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
endfunction()

# Every target this target's compile sees the usage requirements of: its own
# link libraries and, through them, their public ones. Link-only entries
# (a static library's private dependencies) add nothing to a compile.
function(farlook_compile_closure target out)
  set(seen)
  get_target_property(queue ${target} LINK_LIBRARIES)
  if(NOT queue)
    set(queue)
  endif()
  while(queue)
    list(POP_FRONT queue item)
    if(item MATCHES "^\\$<")
      continue()
    endif()
    if(NOT TARGET ${item})
      # Kept when namespaced: an imported target of a subdirectory.
      if(item MATCHES "::")
        list(APPEND seen ${item})
      endif()
      continue()
    endif()
    get_target_property(aliased ${item} ALIASED_TARGET)
    if(aliased)
      set(item ${aliased})
    endif()
    if(item IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${item})
    get_target_property(interface ${item} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND queue ${interface})
    endif()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

function(farlook_collect_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    farlook_collect_targets(${sub} sub_targets)
    list(APPEND targets ${sub_targets})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Called once every target exists: gives each compiled target of ours the set
# that fits it.
function(farlook_apply_precompiled_headers)
  if(NOT FARLOOK_PRECOMPILED_HEADERS)
    return()
  endif()
  farlook_collect_targets(${PROJECT_SOURCE_DIR} targets)
  set(gtest_libs)
  if(TARGET GTest::gtest)
    set(gtest_libs GTest::gtest GTest::gmock)
  endif()
  foreach(pch_set core quick)
    if(pch_set STREQUAL "core")
      set(libs Qt6::Core)
    else()
      set(libs Qt6::Quick)
    endif()
    farlook_add_pch_host(farlook_pch_${pch_set} HEADERS ${farlook_pch_${pch_set}_headers} LIBS ${libs})
    if(gtest_libs)
      farlook_add_pch_host(farlook_pch_${pch_set}_test
        HEADERS ${farlook_pch_${pch_set}_headers} ${farlook_pch_test_headers}
        LIBS ${libs} ${gtest_libs})
    endif()
  endforeach()

  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$"
        OR target MATCHES "(plugin|plugin_init|_resources_[0-9]+)$")
      continue()
    endif()
    get_target_property(imported ${target} IMPORTED)
    if(imported)
      continue()
    endif()
    farlook_compile_closure(${target} closure)
    if(NOT "Qt6::Core" IN_LIST closure)
      continue()
    endif()
    # A target must define every macro its set was compiled with (GCC refuses
    # a header made with QT_OPENGL_LIB where that is undefined): the quick set
    # only where QtQuick, and so all of its dependencies, is linked.
    set(pch_set core)
    if("Qt6::Quick" IN_LIST closure)
      set(pch_set quick)
    endif()
    if(gtest_libs AND ("GTest::gtest" IN_LIST closure OR "GTest::gmock" IN_LIST closure))
      string(APPEND pch_set _test)
    endif()
    # A macro set on the command line by a dependency (libpulse's -D_REENTRANT)
    # may change what the headers declare: GCC refuses the set there. Qt's and
    # GoogleTest's own options (-DGTEST_HAS_PTHREAD=1) are the hosts' too. A
    # pkg-config target imported in a subdirectory cannot be looked into from
    # here, so a target using one keeps its plain compiles.
    set(defines_macro FALSE)
    foreach(item ${target} ${closure})
      if(item MATCHES "^PkgConfig::")
        set(defines_macro TRUE)
      elseif(TARGET ${item} AND NOT item MATCHES "^(Qt6|GTest|Threads)::")
        get_target_property(options ${item} INTERFACE_COMPILE_OPTIONS)
        if(item STREQUAL target)
          get_target_property(options ${item} COMPILE_OPTIONS)
        endif()
        if(options MATCHES "(^|;)(-D|-U|-pthread)")
          set(defines_macro TRUE)
        endif()
      endif()
    endforeach()
    if(defines_macro)
      continue()
    endif()
    # The sets are C++ only: a target with generated C sources (a Wayland
    # protocol) keeps its plain compiles.
    get_target_property(sources ${target} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.c$")
    if(sources)
      continue()
    endif()
    target_precompile_headers(${target} REUSE_FROM farlook_pch_${pch_set})
  endforeach()
endfunction()
