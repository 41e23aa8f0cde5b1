# Libraries compiled from Debian's source packages into every build, so the desktop and the
# browser run the same code: musl's maths (the simulation's transcendental functions) and Box2D.
# The sources are unpacked once per machine into a cache outside the tree.
set(VELMARO_SOURCE_CACHE "" CACHE PATH
  "Where Debian's sources are unpacked (default: $XDG_CACHE_HOME or ~/.cache, then velmaro-src)")
if(VELMARO_SOURCE_CACHE)
  set(velmaro_sources ${VELMARO_SOURCE_CACHE})
elseif(DEFINED ENV{XDG_CACHE_HOME})
  set(velmaro_sources $ENV{XDG_CACHE_HOME}/velmaro-src)
else()
  set(velmaro_sources $ENV{HOME}/.cache/velmaro-src)
endif()
execute_process(COMMAND ${CMAKE_SOURCE_DIR}/tools/debian_sources.sh ${velmaro_sources} box2d musl
  RESULT_VARIABLE fetched)
if(NOT fetched EQUAL 0)
  message(FATAL_ERROR "Debian's sources of box2d and musl could not be unpacked into "
    "${velmaro_sources} (tools/debian_sources.sh; it needs dpkg-dev and a deb-src entry)")
endif()
# The Debian descriptions name each source's version and checksums: part of what decides a run.
set(VELMARO_DEBIAN_SOURCE_DESCRIPTIONS ${velmaro_sources}/box2d.dsc ${velmaro_sources}/musl.dsc)

# Their own warnings are their authors' business.
set(velmaro_third_party_flags -w)
