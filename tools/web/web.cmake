# The browser build, included by the top CMakeLists.txt under emscripten's
# toolchain (tools/web/build.sh configures it). The game's sources compile with
# the same options and warnings as natively; only SDL and the page differ.

# Emscripten's port of SDL 1.2 with its SDL_image and SDL_mixer. STB decodes
# the pictures inside the program, byte for byte as natively, and leaves the
# sounds to Web Audio, which waits for the page's first tap.
add_library(palletto_sdl INTERFACE)
target_compile_options(palletto_sdl INTERFACE -sUSE_SDL=1)
target_link_options(palletto_sdl INTERFACE -sUSE_SDL=1 -sSTB_IMAGE=1)

# The folder of static files a web server serves: the page and what it loads.
set(PALLETTO_WEB_SITE ${CMAKE_BINARY_DIR}/site)
set(PALLETTO_WEB_PAGE_FILES index.html manifest.json sw.js icons/palletto-32.png icons/palletto-180.png
  icons/palletto-192.png icons/palletto-512.png icons/palletto-maskable-192.png icons/palletto-maskable-512.png)

# Makes the program the script and WebAssembly of the site, with the media,
# levels and demo packed beside them (palletto.data), the music tracks as
# files of their own and the page's own files copied there.
function(palletto_web_site target)
  # The first picture waits for the packed data alone. The browser plays the
  # Ogg Vorbis copies of the sounds (media/web/), not the WAV files, and
  # fetches the music once the first picture shows (BrowserPlatform.cpp).
  set(excluded "*.wav" "*/music_*")
  set(data_files)
  set(options -g0 -sALLOW_MEMORY_GROWTH=1 -sFORCE_FILESYSTEM=1 -lidbfs.js
      "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/tools/web/pre.js")
  foreach(dir media levels demo)
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*)
    list(APPEND data_files ${files})
    list(APPEND options "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/${dir}@/${dir}")
  endforeach()
  foreach(pattern ${excluded})
    list(APPEND options "SHELL:--exclude-file ${pattern}")
  endforeach()
  # The debugging information of the compiled objects stays out of the
  # download (-g0): the page needs none of it.
  target_link_options(${target} PRIVATE ${options})
  list(APPEND data_files ${CMAKE_SOURCE_DIR}/tools/web/pre.js)
  string(REPLACE ";" "\;" depends "${data_files}")
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PALLETTO_WEB_SITE} LINK_DEPENDS "${depends}")

  set(page_outputs)
  foreach(file ${PALLETTO_WEB_PAGE_FILES})
    add_custom_command(OUTPUT ${PALLETTO_WEB_SITE}/${file}
      COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/tools/web/${file} ${PALLETTO_WEB_SITE}/${file}
      DEPENDS ${CMAKE_SOURCE_DIR}/tools/web/${file})
    list(APPEND page_outputs ${PALLETTO_WEB_SITE}/${file})
  endforeach()
  # Served as files of their own: the music, and the splash screen's backdrop
  # that the page shows until the game draws.
  file(GLOB music RELATIVE ${CMAKE_SOURCE_DIR} CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/media/web/music_*.ogg)
  foreach(file ${music} media/bg_splash.png)
    add_custom_command(OUTPUT ${PALLETTO_WEB_SITE}/${file}
      COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/${file} ${PALLETTO_WEB_SITE}/${file}
      DEPENDS ${CMAKE_SOURCE_DIR}/${file})
    list(APPEND page_outputs ${PALLETTO_WEB_SITE}/${file})
  endforeach()
  add_custom_target(web_page ALL DEPENDS ${page_outputs})
endfunction()
