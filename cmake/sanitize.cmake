# `make test-sanitize`: the unit suites built with AddressSanitizer and UndefinedBehaviorSanitizer
# (float-to-integer overflow included), in their own build folder. Any report ends the test.
option(SPROUTLE_SANITIZE "build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(SPROUTLE_SANITIZE)
  set(sanitizers -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${sanitizers})
  add_link_options(${sanitizers})
endif()
