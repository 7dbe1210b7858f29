# LLVM's linker, when the compiler can use it: it links this project's
# binaries with their debug information several times faster than the GNU
# default, and a build links some sixty of them. Without it the default stays.
option(FARLOOK_USE_LLD "Link with lld when it is installed" ON)

if(FARLOOK_USE_LLD)
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-fuse-ld=lld" FARLOOK_HAVE_LLD)
  if(FARLOOK_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()
