# The browser build takes the header-only libraries it shares with the desktop (nlohmann/json,
# Debian's stb) from the host. Their packages point at /usr/include, and putting that folder on
# Emscripten's search path would pull the host's libc headers in ahead of the wasm ones, so only
# the libraries' own folders are linked into one folder of the build and that is searched.
find_path(GRILLFIELD_JSON_INCLUDE nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH
          NO_DEFAULT_PATH REQUIRED)
find_path(GRILLFIELD_STB_INCLUDE stb/stb_truetype.h PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH
          NO_DEFAULT_PATH REQUIRED)
set(GRILLFIELD_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${GRILLFIELD_HOST_HEADERS})
file(CREATE_LINK ${GRILLFIELD_JSON_INCLUDE}/nlohmann ${GRILLFIELD_HOST_HEADERS}/nlohmann SYMBOLIC)
file(CREATE_LINK ${GRILLFIELD_STB_INCLUDE}/stb ${GRILLFIELD_HOST_HEADERS}/stb SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${GRILLFIELD_HOST_HEADERS})
