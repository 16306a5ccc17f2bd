# The program as a web page. Under emcmake: the program compiled to WebAssembly, zlib built from
# its sources, the site (the page, its scripts, the terminal widget and the font) put together in
# <build>/site, and the same page as one file, <build>/minpath.html. In a native build: the page's
# end-to-end tests in three browser engines, when a built site is given.

if(EMSCRIPTEN)
  set(MINPATH_TESTS OFF)
  set(MINPATH_BENCH OFF)
  set(MINPATH_FUZZ OFF)
  add_compile_options(-fexceptions)  # the program ends from any depth by throwing
  add_link_options(-fexceptions)

  # zlib's own sources (the emscripten port would be downloaded): unpacked by scripts/web.
  set(MINPATH_ZLIB_SOURCE "" CACHE PATH "zlib's source folder, for the web build")
  if(NOT EXISTS "${MINPATH_ZLIB_SOURCE}/deflate.c")
    message(FATAL_ERROR "MINPATH_ZLIB_SOURCE must name zlib's source folder (scripts/web unpacks it)")
  endif()
  enable_language(C)
  add_library(minpath_zlib STATIC)
  foreach(file adler32 compress crc32 deflate trees zutil)
    target_sources(minpath_zlib PRIVATE ${MINPATH_ZLIB_SOURCE}/${file}.c)
  endforeach()
  target_include_directories(minpath_zlib SYSTEM PUBLIC ${MINPATH_ZLIB_SOURCE})
  target_compile_options(minpath_zlib PRIVATE -w)
  add_library(ZLIB::ZLIB ALIAS minpath_zlib)

  # Once the program's targets exist: its link options and the site around it.
  function(minpath_web_site)
    set(web ${CMAKE_CURRENT_SOURCE_DIR}/web)
    set(modules ${web}/node_modules)
    target_sources(minpath PRIVATE ${web}/utf8_only.cpp ${web}/page_picture.cpp ${web}/page_graph.cpp
                                   ${web}/page_data.cpp)
    target_link_options(minpath PRIVATE
      -sMODULARIZE=1 -sEXPORT_NAME=createMinpath -sENVIRONMENT=web
      -sINVOKE_RUN=0 -sEXIT_RUNTIME=0 -sEXPORTED_FUNCTIONS=_main,_minpath_main_graph -sEXPORTED_RUNTIME_METHODS=ccall
      -sASYNCIFY -sALLOW_MEMORY_GROWTH=1)
    set(site ${CMAKE_BINARY_DIR}/site)
    # The page's own modules (web/page.js puts them together).
    set(scripts page widget widget_internals box_layer run input keys reader picture passes ending link offline)
    list(TRANSFORM scripts PREPEND ${web}/)
    list(TRANSFORM scripts APPEND .js)
    find_program(MINPATH_GZIP gzip REQUIRED)
    find_program(MINPATH_BROTLI brotli REQUIRED)  # Debian's brotli
    find_program(MINPATH_NODE node REQUIRED)
    find_program(MINPATH_PIGZ pigz REQUIRED)  # zopfli's deflate, for the page as one file
    # The font, its box-drawing and block glyphs made to reach the rows' edges (web/box_glyphs.py),
    # cut down to the glyphs the program can show (code page 866, the "×" of its messages): a
    # fifteenth of its size. Debian's python3 holds fontTools.
    set(font /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf)
    set(row_font ${CMAKE_CURRENT_BINARY_DIR}/DejaVuSansMono.ttf)
    set(blank_font ${CMAKE_CURRENT_BINARY_DIR}/BlankBoxes.ttf)  # box drawing blank, for the DOM renderer
    set(glyphs U+0020-007E U+00A0-00FF U+0400-045F U+2010-2027 U+203C U+207F U+2116 U+2190-21A8 U+2219-221F
        U+2229 U+2248 U+2261-2265 U+2302 U+2310 U+2320-2321 U+2500-25FF U+263A-266B)
    list(JOIN glyphs "," glyphs)
    add_custom_target(site ALL
      COMMAND ${CMAKE_COMMAND} -E rm -rf ${site}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${site}
      COMMAND ${CMAKE_COMMAND} -E copy ${web}/index.html ${web}/minpath.webmanifest ${web}/icon.svg ${scripts}
              $<TARGET_FILE:minpath> $<TARGET_FILE_DIR:minpath>/minpath.wasm ${site}
      # The widget's ES module builds: a third smaller than its other builds.
      COMMAND ${CMAKE_COMMAND} -E copy ${modules}/@xterm/xterm/lib/xterm.mjs ${modules}/@xterm/xterm/css/xterm.css
              ${modules}/@xterm/addon-image/lib/addon-image.mjs ${modules}/@xterm/addon-webgl/lib/addon-webgl.mjs
              ${site}
      COMMAND ${CMAKE_COMMAND} -E copy ${modules}/@xterm/xterm/LICENSE ${site}/xterm.LICENSE
      COMMAND ${CMAKE_COMMAND} -E copy ${modules}/@xterm/addon-image/LICENSE ${site}/addon-image.LICENSE
      COMMAND ${CMAKE_COMMAND} -E copy ${modules}/@xterm/addon-webgl/LICENSE ${site}/addon-webgl.LICENSE
      COMMAND /usr/bin/python3 ${web}/box_glyphs.py ${font} ${row_font} ${blank_font}
      COMMAND /usr/bin/python3 -m fontTools.subset ${row_font} --unicodes=${glyphs} --no-hinting --drop-tables+=FFTM --flavor=woff2
              --output-file=${site}/DejaVuSansMono.woff2
      COMMAND /usr/bin/python3 -m fontTools.subset ${blank_font} --unicodes=U+2500-257F --notdef-outline --no-hinting --drop-tables+=FFTM
              --flavor=woff2 --output-file=${site}/BlankBoxes.woff2
      COMMAND ${CMAKE_COMMAND} -E copy /usr/share/doc/fonts-dejavu-core/copyright ${site}/DejaVuSansMono.LICENSE
      COMMAND ${CMAKE_COMMAND} -DSITE=${site} -DWORKER=${web}/sw.js -DGZIP=${MINPATH_GZIP} -DBROTLI=${MINPATH_BROTLI}
              -P ${web}/finish_site.cmake
      # The whole page in one file, beside the site, for opening from disk (web/one_file.mjs).
      COMMAND ${MINPATH_NODE} ${web}/one_file.mjs ${site} ${CMAKE_BINARY_DIR}/minpath.html ${MINPATH_PIGZ}
      DEPENDS minpath
      COMMENT "Putting the site together in ${site}"
      VERBATIM)
  endfunction()
  cmake_language(DEFER CALL minpath_web_site)
else()
  # The page's tests need a site built by emcmake (scripts/test builds one), node with the
  # packages of web/package.json (npm ci in web/) and the screens' texts from tests/web/texts.cpp.
  set(MINPATH_WEB_SITE "" CACHE PATH "A built site (build-web/site) to test in a headless browser")
  if(MINPATH_WEB_SITE)
    function(minpath_web_tests)
      if(NOT TARGET web_texts)  # built with the tests
        return()
      endif()
      set(tests ${CMAKE_CURRENT_SOURCE_DIR}/tests/web)
      add_test(NAME web_page COMMAND node ${tests}/page_test.mjs ${MINPATH_WEB_SITE} $<TARGET_FILE:web_texts>)
      add_test(NAME web_layout COMMAND node ${tests}/layout_test.mjs ${MINPATH_WEB_SITE} $<TARGET_FILE:web_texts>)
      set_tests_properties(web_page web_layout PROPERTIES TIMEOUT 120)
      add_test(NAME web_serve COMMAND node ${tests}/serve_test.mjs ${MINPATH_WEB_SITE})
      add_test(NAME web_link COMMAND node ${tests}/link_test.mjs)
      add_test(NAME web_input COMMAND node ${tests}/input_test.mjs)
      set_tests_properties(web_page web_layout web_serve web_link web_input PROPERTIES LABELS web)
      # A pass, a link and the page as one file in each engine. Debian keeps WebKitGTK's browser
      # among its libraries.
      find_program(MINPATH_MINIBROWSER MiniBrowser PATHS ${CMAKE_SYSTEM_PREFIX_PATH}
                   PATH_SUFFIXES lib/${CMAKE_LIBRARY_ARCHITECTURE}/webkit2gtk-4.1 REQUIRED)
      get_filename_component(one_file ${MINPATH_WEB_SITE}/../minpath.html ABSOLUTE)
      foreach(engine chromium firefox webkit)
        add_test(NAME web_${engine} COMMAND node ${tests}/engines_test.mjs ${MINPATH_WEB_SITE} $<TARGET_FILE:web_texts>
                 ${engine} ${one_file})
        set_tests_properties(web_${engine} PROPERTIES LABELS web TIMEOUT 120
                             ENVIRONMENT MINPATH_MINIBROWSER=${MINPATH_MINIBROWSER})
      endforeach()
    endfunction()
    cmake_language(DEFER CALL minpath_web_tests)
  endif()
endif()
