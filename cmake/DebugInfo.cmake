# How much debug information a build with any carries. Full information
# (variables, types) is what a debugger needs; line tables alone still give
# every backtrace its functions, files and lines, and take a good part less
# to compile and link. The test command asks for line tables in both of its
# builds; a developer's own build keeps the full set.
option(FARLOOK_DEBUG_LINE_TABLES_ONLY "Limit debug information to line tables" OFF)

if(FARLOOK_DEBUG_LINE_TABLES_ONLY)
  # After the configuration's own -g on the command line, so this level wins.
  add_compile_options($<$<CONFIG:Debug,RelWithDebInfo>:-g1>)
endif()
