# Release builds optimise across files when they link: the stripped client comes out about a
# fifth smaller. Tests and benchmarks are linked the same way, so they run the code that ships.
if(CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo)$" AND NOT TAVIX_SANITIZE
   AND NOT TAVIX_BUILD_FUZZERS)
  include(CheckIPOSupported)
  check_ipo_supported(RESULT tavix_ipo_supported OUTPUT tavix_ipo_reason LANGUAGES CXX)
  if(tavix_ipo_supported)
    set(CMAKE_INTERPROCEDURAL_OPTIMIZATION ON)
    # GCC 12 takes string_view::find inlined across files for a read past any object's size,
    # a false report of that version.
    add_link_options(-Wno-stringop-overread)
    # The pointers in the compiled-in tables (every stored file's and hash source's address)
    # are relative relocations, 24 bytes each in the classic form; packed (glibc 2.36, Debian
    # 12) they take a few bytes, a tenth of the stripped client less.
    add_link_options(-Wl,-z,pack-relative-relocs)
    # Every symbol is bound at start (Debian's -z now): calls into the shared libraries can go
    # through the read-only GOT at once, without a 16-byte PLT entry for each.
    add_compile_options(-fno-plt)
  else()
    message(STATUS "Linking without optimisation across files: ${tavix_ipo_reason}")
  endif()
endif()
