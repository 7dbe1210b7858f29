# A unity build compiles a target's sources a few at a time as one file, so
# the headers they share are parsed once per batch. The test command's Debug
# pass uses it for the libraries under src/; the release build keeps one
# object per source, which is what catches a source that does not include what
# it uses. Test suites keep one object per source: their files each hold the
# small helpers and constants of their own cases under the same names. A
# target with a single source gains nothing and keeps its plain compile.
option(FARLOOK_UNITY_BUILD "Compile each target's sources in batches" OFF)

function(farlook_apply_unity_build)
  if(NOT FARLOOK_UNITY_BUILD)
    return()
  endif()
  farlook_collect_targets(${PROJECT_SOURCE_DIR} targets)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(dir ${target} SOURCE_DIR)
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${dir})
    if(NOT relative MATCHES "^src(/|$)")
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    list(LENGTH sources count)
    if(count GREATER 1)
      set_target_properties(${target} PROPERTIES UNITY_BUILD ON)
      # A source included into a batch counts as a header to GCC, which then
      # warns about a class of it using a type from its anonymous namespace
      # (a private implementation's members). Each source still lands
      # in exactly one object, so the warning's concern does not arise.
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
  endforeach()
endfunction()
