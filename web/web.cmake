# The browser build (Emscripten): the same engine, game, renderer and input mapping as the desktop,
# with the page's own window, input, sound and storage from web/. Configured through emcmake by
# scripts/build-web.sh; the page goes to <build>/page.
enable_language(C)
set(WEB_PAGE_DIR ${CMAKE_BINARY_DIR}/page)
set(WEB_NODE_MODULES ${CMAKE_SOURCE_DIR}/web/node_modules)
set(SQLITE_AMALGAMATION ${WEB_NODE_MODULES}/better-sqlite3/deps/sqlite3)
if(NOT EXISTS ${SQLITE_AMALGAMATION}/sqlite3.c)
  message(FATAL_ERROR "SQLite's amalgamation is missing: run `npm ci --ignore-scripts` in web/ (scripts/build-web.sh does)")
endif()

# Header-only libraries from Debian's packages, seen through a folder of their own so that no host
# system header takes the place of Emscripten's.
set(WEB_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${WEB_HEADERS})
foreach(library nlohmann glm stb tiny_gltf.h)
  if(NOT EXISTS ${WEB_HEADERS}/${library})
    file(CREATE_LINK /usr/include/${library} ${WEB_HEADERS}/${library} SYMBOLIC)
  endif()
endforeach()

# Clang 14 warns that it finds the coroutine names in std::experimental, which is where this libc++
# keeps them (platform/coroutine.h)
set(SPIREGUARD_WARNINGS -Wall -Wextra -Werror -Wno-deprecated-experimental-coroutine)
# -O2: nearly -O3's speed in a smaller module
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG")
# exceptions carry the scene and store errors; the JS-based kind is the one Debian's libc++ has
set(WEB_FLAGS -fexceptions)
add_compile_options(${WEB_FLAGS})
add_link_options(${WEB_FLAGS})

add_library(web_sqlite STATIC ${SQLITE_AMALGAMATION}/sqlite3.c)
target_include_directories(web_sqlite SYSTEM PUBLIC ${SQLITE_AMALGAMATION})
# one thread, no extensions loaded at run time; the save needs nothing else
target_compile_definitions(web_sqlite PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION SQLITE_DQS=0
  SQLITE_DEFAULT_MEMSTATUS=0 SQLITE_OMIT_DEPRECATED SQLITE_OMIT_SHARED_CACHE)

# stb's implementations, which Debian's libstb carries on a desktop
add_library(web_stb STATIC web/stb_implementations.c)
target_include_directories(web_stb SYSTEM PUBLIC ${WEB_HEADERS}/stb)

add_library(web_headers INTERFACE)
target_include_directories(web_headers SYSTEM INTERFACE ${WEB_HEADERS})

set(WEB_GAME_DIRS engine ${GAME_DIRS} frontend render web)
set(WEB_SOURCES ${CMAKE_SOURCE_DIR}/game_registry.cpp)
foreach(dir ${WEB_GAME_DIRS})
  file(GLOB_RECURSE dir_sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  list(APPEND WEB_SOURCES ${dir_sources})
endforeach()
list(FILTER WEB_SOURCES EXCLUDE REGEX "/web/node_modules/")
# the tests' look into the running game is the headless runner's dump
list(APPEND WEB_SOURCES ${CMAKE_SOURCE_DIR}/app/Dump.cpp)

add_executable(spireguard_web ${WEB_SOURCES})
set_target_properties(spireguard_web PROPERTIES OUTPUT_NAME spireguard SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${WEB_PAGE_DIR})
target_include_directories(spireguard_web PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_options(spireguard_web PRIVATE ${SPIREGUARD_WARNINGS})
target_compile_definitions(spireguard_web PRIVATE GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL
  SPIREGUARD_ASSET_DIR="/assets")
target_link_libraries(spireguard_web PRIVATE web_sqlite web_stb web_headers)
# the assets are packed at link time: a changed scene, picture or sound links the module again
file(GLOB_RECURSE WEB_ASSET_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/scenes/*
  ${CMAKE_SOURCE_DIR}/assets/resources/* ${CMAKE_SOURCE_DIR}/assets/models/*)
set_property(TARGET spireguard_web PROPERTY LINK_DEPENDS ${WEB_ASSET_FILES} ${CMAKE_SOURCE_DIR}/assets/settings.json)
target_link_options(spireguard_web PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sEXPORTED_FUNCTIONS=_main,_spireguard_start,_spireguard_dump,_spireguard_where,_spireguard_camera,_spireguard_probe
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString
  -lidbfs.js -lopenal
  # (SHELL: keeps CMake from folding the repeated option into one)
  # the game's assets; the page's own icons (assets/web) are files of the page
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets/scenes@/assets/scenes"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets/resources@/assets/resources"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets/models@/assets/models"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets/settings.json@/assets/settings.json"
  "SHELL:--preload-file /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
  "SHELL:--exclude-file *.md")

# The page around the module: its HTML, the script that starts it, the offline cache, the manifest
# and the icons.
file(GLOB WEB_PAGE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/page/*)
foreach(page_file ${WEB_PAGE_FILES})
  get_filename_component(name ${page_file} NAME)
  configure_file(${page_file} ${WEB_PAGE_DIR}/${name} COPYONLY)
endforeach()
file(GLOB WEB_ICONS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/web/*.png)
foreach(icon ${WEB_ICONS})
  get_filename_component(name ${icon} NAME)
  configure_file(${icon} ${WEB_PAGE_DIR}/icons/${name} COPYONLY)
endforeach()
