# `make test-sanitize`: the unit suites built with AddressSanitizer and UndefinedBehaviorSanitizer
# (float-to-integer overflow included), in their own build folder. Any report ends the test.
# The build optimises lightly and keeps only line tables, which is what the reports need: it stays
# quick to compile and to run.
option(SPROUTLE_SANITIZE "build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(SPROUTLE_SANITIZE)
  set(sanitizers -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${sanitizers})
  add_link_options(${sanitizers})
  foreach(config RELWITHDEBINFO RELEASE DEBUG)
    set(CMAKE_C_FLAGS_${config} "-O1 -g1")
    set(CMAKE_CXX_FLAGS_${config} "-O1 -g1")
  endforeach()
endif()
