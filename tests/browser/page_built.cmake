# Fails, saying what to do, when the web page or the wasm headless runner
# its tests compare with has not been built.
#   cmake -DSITE=<build/web> -DBUILD=<build/web-build> -P page_built.cmake
foreach(file ${SITE}/ifsdraw.wasm ${BUILD}/ifsdraw-headless.js)
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "the page is not built: run make web (${file} is missing)")
  endif()
endforeach()
message(STATUS "the page is built in ${SITE}")
