# Fuzz harnesses: each tests/fuzz/<name>_fuzz.cc becomes the target fuzz_<name> when the compiler
# links libFuzzer (clang; `make fuzz` configures build-fuzz with clang++-14). They build only the
# sources they read, so they stay quick to make.
include(CheckCXXSourceCompiles)
set(CMAKE_REQUIRED_LINK_OPTIONS -fsanitize=fuzzer)
check_cxx_source_compiles([[
  #include <cstddef>
  #include <cstdint>
  extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return 0; }
]] SPROUTLE_HAS_LIBFUZZER)
unset(CMAKE_REQUIRED_LINK_OPTIONS)
if(NOT SPROUTLE_HAS_LIBFUZZER)
  return()
endif()

set(fuzz_flags -g -O1 -fsanitize=fuzzer,address,undefined,float-cast-overflow -fno-sanitize-recover=all)
file(GLOB garden_sources ${CMAKE_SOURCE_DIR}/src/garden/*.cpp)
set(services_sources)
foreach(name wallet_record wallet_store reward track looks palette calendar day_key seasons_file builtin_seasons
             sync_rules player_key)
  list(APPEND services_sources ${CMAKE_SOURCE_DIR}/src/services/${name}.cpp)
endforeach()
list(APPEND services_sources ${CMAKE_SOURCE_DIR}/src/host/local_time.cpp ${CMAKE_SOURCE_DIR}/src/host/memory_store.cpp)

file(GLOB harnesses ${CMAKE_SOURCE_DIR}/tests/fuzz/*_fuzz.cc)
foreach(harness ${harnesses})
  get_filename_component(name ${harness} NAME_WE)
  string(REGEX REPLACE "_fuzz$" "" name ${name})
  if(name STREQUAL "save_record")
    set(sources ${garden_sources} ${CMAKE_SOURCE_DIR}/src/app/save_record.cpp)
  else()
    set(sources ${services_sources})
  endif()
  add_executable(fuzz_${name} ${harness} ${sources})
  target_include_directories(fuzz_${name} PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_compile_options(fuzz_${name} PRIVATE ${fuzz_flags})
  target_link_options(fuzz_${name} PRIVATE ${fuzz_flags})
  target_link_libraries(fuzz_${name} PRIVATE nlohmann_json::nlohmann_json)
  set_target_properties(fuzz_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
endforeach()
