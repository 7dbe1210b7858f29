# A unity build compiles a target's sources a few at a time as one file, so
# the headers they share are parsed once per batch.
#
# Test suites always build this way (FARLOOK_UNITY_BUILD_TESTS): most of their
# compile was GoogleTest's and Qt's headers parsed again for every file. The
# files of one suite then share a namespace: a helper or constant at file
# level needs a name of its own, or comes from a shared header, and a source
# that cannot join a batch (one including its own .moc, say) is marked with
# SKIP_UNITY_BUILD_INCLUSION beside a note why.
#
# The libraries under src/ batch too (FARLOOK_UNITY_BUILD): on two cores the
# release build took 16 minutes with one object per source and 10 in batches.
# The batches are the same wherever the tree is built, so what the tests pass
# is what a person builds; a source that does not include what it uses shows
# only in a build with the option off (or when the batches change).
# A target with a single source gains nothing and keeps its plain compile.
option(FARLOOK_UNITY_BUILD "Compile the libraries' sources in batches" ON)
option(FARLOOK_UNITY_BUILD_TESTS "Compile each test suite's sources in batches" ON)

function(farlook_apply_unity_build)
  farlook_collect_targets(${PROJECT_SOURCE_DIR} targets)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(dir ${target} SOURCE_DIR)
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${dir})
    if(NOT ((FARLOOK_UNITY_BUILD AND relative MATCHES "^src(/|$)")
        OR (FARLOOK_UNITY_BUILD_TESTS AND relative MATCHES "^tests(/|$)")))
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    list(LENGTH sources count)
    if(count GREATER 1)
      set_target_properties(${target} PROPERTIES UNITY_BUILD ON)
      # A source included into a batch counts as a header to GCC, which then
      # warns about a class of it using a type from its anonymous namespace
      # (a private implementation's members, a test case's fixture). Each
      # source still lands in exactly one object, so the warning's concern
      # does not arise.
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
  endforeach()
endfunction()
