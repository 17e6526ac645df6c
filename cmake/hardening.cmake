# Release builds take the flags Debian builds its packages with, every hardening feature on:
# stack protector, fortified libc calls, read-only relocations bound at start, format checks,
# and the debug information the package's symbols are split from. Sanitizer and fuzzing builds
# keep their own instrumentation instead.
if(CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo)$" AND NOT TAVIX_SANITIZE
   AND NOT TAVIX_BUILD_FUZZERS)
  find_program(DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
  # Run from the source tree, so that the file-prefix map names sources relative to it.
  macro(tavix_deb_buildflags kind out)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
              ${DPKG_BUILDFLAGS} --get ${kind}
      WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
      OUTPUT_VARIABLE ${out} OUTPUT_STRIP_TRAILING_WHITESPACE
      COMMAND_ERROR_IS_FATAL ANY)
  endmacro()
  tavix_deb_buildflags(CPPFLAGS deb_cppflags)
  tavix_deb_buildflags(CFLAGS deb_cflags)
  tavix_deb_buildflags(CXXFLAGS deb_cxxflags)
  tavix_deb_buildflags(LDFLAGS deb_ldflags)
  string(APPEND CMAKE_C_FLAGS " ${deb_cppflags} ${deb_cflags}")
  string(APPEND CMAKE_CXX_FLAGS " ${deb_cppflags} ${deb_cxxflags}")
  foreach(kind EXE SHARED MODULE)
    string(APPEND CMAKE_${kind}_LINKER_FLAGS " ${deb_ldflags}")
  endforeach()
endif()
