if(QO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(QO_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
# The fuzz build gives every library coverage counters, so a fuzzer learns from the code it
# tests and not only from its harness.
if(QO_BUILD_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# Shared libraries must resolve every symbol at link time, except where clang leaves the
# sanitizer runtime to the executable.
set(QO_NO_UNDEFINED_FLAG -Wl,--no-undefined)
if((QO_SANITIZE OR QO_TSAN) AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(QO_NO_UNDEFINED_FLAG "")
endif()
