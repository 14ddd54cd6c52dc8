# Writes the page's service worker (OUTPUT) from its template (TEMPLATE):
# the files to keep (FILES, in SITE) and a cache name made of their digest,
# so that it changes whenever one of them does.
#   cmake -DSITE=dir -DFILES="a;b" -DTEMPLATE=sw.js.in -DOUTPUT=sw.js -P make_service_worker.cmake
set(digests "")
set(quoted "")
foreach(file ${FILES})
  file(SHA256 ${SITE}/${file} digest)
  string(APPEND digests ${digest})
  list(APPEND quoted "'${file}'")
endforeach()
string(SHA256 build "${digests}")
string(SUBSTRING ${build} 0 16 BUILD)
list(JOIN quoted ", " FILES)
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
