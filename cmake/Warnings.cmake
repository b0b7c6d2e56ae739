# Shared compile settings for every target of the project.
add_library(kavorel_options INTERFACE)
target_compile_options(kavorel_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
  -Wunused -Woverloaded-virtual -Wformat=2 -Wimplicit-fallthrough)
# Left out: GCC 12's flow-based -Wnull-dereference and -Wrestrict, which only speak after -O2
# inlining and then mostly about the standard library's own internals. The sanitizers of the
# test build catch real null dereferences and overlapping copies instead.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(kavorel_options INTERFACE -Wno-restrict)
endif()
if(KAVOREL_WERROR)
  target_compile_options(kavorel_options INTERFACE -Werror)
endif()
if(KAVOREL_SANITIZE)
  target_compile_options(kavorel_options INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(kavorel_options INTERFACE -fsanitize=address,undefined)
endif()
target_compile_definitions(kavorel_options INTERFACE
  KAVOREL_VERSION="${PROJECT_VERSION}"
  KAVOREL_SOURCE_ASSETS="${PROJECT_SOURCE_DIR}/assets")
