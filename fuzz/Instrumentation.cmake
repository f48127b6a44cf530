# Included by the top-level CMakeLists.txt before any target exists when BRENMO_FUZZ is on, so
# that the program's own libraries are built with coverage feedback and the sanitizers; only the
# targets in this folder link libFuzzer's driver.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "BRENMO_FUZZ needs clang and libFuzzer: configure with "
                        "CC=clang CXX=clang++ in a build directory of its own")
endif()
if(BRENMO_SANITIZE)
    message(FATAL_ERROR "BRENMO_FUZZ brings its own sanitizers; leave BRENMO_SANITIZE off")
endif()

set(BRENMO_FUZZ_SANITIZERS
    -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all
    -fno-omit-frame-pointer)
add_compile_options(-fsanitize=fuzzer-no-link ${BRENMO_FUZZ_SANITIZERS})
add_link_options(${BRENMO_FUZZ_SANITIZERS})
