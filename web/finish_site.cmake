# Finishes the site folder (cmake -DSITE=<folder> -DWORKER=<web/sw.js> -DGZIP=<gzip>
# -DBROTLI=<brotli> -P finish_site.cmake): the service worker given the site's files and a version
# drawn from their contents, then every text file precompressed beside itself, as static hosts
# and web/serve.py expect: name.gz (gzip -9) and name.br (brotli at its best).

file(GLOB files RELATIVE ${SITE} ${SITE}/*)
list(FILTER files EXCLUDE REGEX "\\.LICENSE$")
list(SORT files)
set(hashes "")
foreach(file IN LISTS files)
  file(SHA256 ${SITE}/${file} hash)
  string(APPEND hashes "${file} ${hash}\n")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING ${version} 0 16 MINPATH_SITE_VERSION)
list(TRANSFORM files REPLACE "^index\\.html$" "./")  # the page is asked for by its folder
list(JOIN files " " MINPATH_SITE_FILES)
configure_file(${WORKER} ${SITE}/sw.js @ONLY)

file(GLOB texts ${SITE}/*.html ${SITE}/*.js ${SITE}/*.mjs ${SITE}/*.css ${SITE}/*.wasm ${SITE}/*.svg
     ${SITE}/*.webmanifest)
foreach(text IN LISTS texts)
  execute_process(COMMAND ${GZIP} -9 -n -k -f ${text} COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${BROTLI} -q 11 -k -f ${text} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
