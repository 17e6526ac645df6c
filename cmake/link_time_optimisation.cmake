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
  else()
    message(STATUS "Linking without optimisation across files: ${tavix_ipo_reason}")
  endif()
endif()
