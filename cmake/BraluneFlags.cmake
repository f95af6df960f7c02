# Compiler warnings and Debian's hardening, for every target of the project.
#
# BRALUNE_WERROR turns warnings into errors; the CI sets it, so a warning is
# caught there without breaking a build on a newer compiler elsewhere.
option(BRALUNE_WERROR "Treat compiler warnings as errors (set by the CI)" OFF)
# Debian's hardening flags from dpkg-buildflags (fortified functions, stack
# protector, full RELRO, immediate binding), as a Debian package is built.
option(BRALUNE_HARDENING "Build with Debian's hardening flags (dpkg-buildflags)" ON)

add_compile_options(-Wall -Wextra)
# Members left out of a brace initializer take their default member
# initializers ("WindowContext context{&tag, ...}"), as intended.
add_compile_options(-Wno-missing-field-initializers)
# GCC 12 warns wrongly about std::string assignments inlined at -O2 and above
# (GCC bug 105329, fixed in GCC 13).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options(-Wno-restrict)
endif()
if(BRALUNE_WERROR)
  add_compile_options(-Werror)
endif()

# 64-bit Windows keeps the stack 16-byte aligned, yet GCC spills AVX vectors
# with aligned moves as if it were 32 or 64 (GCC bug 54412): the assembler
# turns them into unaligned ones, as fast on any processor with AVX.
if(MINGW)
  add_compile_options(-Wa,-muse-unaligned-vector-move)
endif()

# The hardening of an ELF program; a Windows build has ASLR and DEP by default.
if(BRALUNE_HARDENING AND NOT WIN32 AND NOT EMSCRIPTEN)
  find_program(DPKG_BUILDFLAGS dpkg-buildflags)
  if(DPKG_BUILDFLAGS)
    # Only the hardening part: optimisation and debug information stay the build type's.
    function(bralune_buildflags var out)
      execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                              ${DPKG_BUILDFLAGS} --get ${var}
                      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE)
      separate_arguments(flags UNIX_COMMAND "${flags}")
      list(FILTER flags EXCLUDE REGEX "^(-g|-O[0-9s]?|-ffile-prefix-map=.*|-fdebug-prefix-map=.*)$")
      set(${out} ${flags} PARENT_SCOPE)
    endfunction()
    bralune_buildflags(CPPFLAGS cppflags)
    bralune_buildflags(CXXFLAGS cxxflags)
    bralune_buildflags(LDFLAGS ldflags)
    add_compile_options(${cppflags} ${cxxflags})
    add_link_options(${ldflags})
    message(STATUS "Hardening flags: ${cppflags} ${cxxflags} ${ldflags}")
  else()
    message(STATUS "dpkg-buildflags not found: built without Debian's hardening flags")
  endif()
endif()
