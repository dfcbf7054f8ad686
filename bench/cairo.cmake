# The renderer against cairo drawing the same scene (bench_cairo). Cairo is a benchmark-only
# dependency (Debian's libcairo2-dev, which ./scripts/bench installs): without it the comparison is
# left out with a message, and the game never links it.
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(SKYHOOK_CAIRO QUIET IMPORTED_TARGET cairo)
endif()
if(SKYHOOK_CAIRO_FOUND)
  skyhook_bench(cairo ${CMAKE_CURRENT_LIST_DIR}/cairo_bench.cpp engine_gfx PkgConfig::SKYHOOK_CAIRO)
else()
  message(STATUS "cairo not found (libcairo2-dev): the renderer's comparison with cairo is skipped")
endif()
