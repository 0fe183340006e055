# Maps, routes and replays must come out identical on every machine:
# no fused multiply-add contraction, no fast-math, no host-specific tuning.
add_compile_options(-Wall -Wextra -ffp-contract=off -fno-fast-math)
if(VANDREL_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "VANDREL_FUZZ needs clang (configure with CXX=clang++ CC=clang)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g)
  add_link_options(-fsanitize=address,undefined)
endif()
# GCC 12 reports a false -Wrestrict overlap inside std::string for `"text" + std::string`
# (a known compiler fault, fixed in later releases).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-restrict>)
endif()
# Windows programs carry libgcc, libstdc++ and winpthread inside, so each .exe runs with
# nothing beside it but the pictures.
if(WIN32)
  add_link_options(-static)
endif()
