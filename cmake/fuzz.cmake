# Fuzz harnesses: each tests/fuzz/<name>_fuzz.cc becomes the target fuzz_<name> when the compiler
# links libFuzzer (clang; `make fuzz` configures build-fuzz with clang++-14). They build only the
# sources they read, built once into two libraries, so they stay quick to make.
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

set(fuzz_flags -gline-tables-only -O1 -fsanitize=fuzzer,address,undefined,float-cast-overflow -fno-sanitize-recover=all)
# The sources under test are built once, with coverage, into two libraries the harnesses share.
set(fuzz_library_flags -gline-tables-only -O1 -fsanitize=fuzzer-no-link,address,undefined,float-cast-overflow -fno-sanitize-recover=all)
file(GLOB garden_sources ${CMAKE_SOURCE_DIR}/src/garden/*.cpp)
set(services_sources)
foreach(name wallet_record wallet_store reward track looks_catalogue palette calendar day_key seasons_file builtin_seasons
             sync_rules player_key)
  list(APPEND services_sources ${CMAKE_SOURCE_DIR}/src/services/${name}.cpp)
endforeach()
list(APPEND services_sources ${CMAKE_SOURCE_DIR}/src/host/local_time.cpp ${CMAKE_SOURCE_DIR}/src/host/memory_store.cpp)
add_library(fuzzed_garden STATIC EXCLUDE_FROM_ALL ${garden_sources} ${CMAKE_SOURCE_DIR}/src/app/save_record.cpp)
add_library(fuzzed_services STATIC EXCLUDE_FROM_ALL ${services_sources})
foreach(library fuzzed_garden fuzzed_services)
  target_include_directories(${library} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_compile_options(${library} PRIVATE ${fuzz_library_flags})
  target_link_libraries(${library} PUBLIC nlohmann_json::nlohmann_json)
endforeach()

file(GLOB harnesses ${CMAKE_SOURCE_DIR}/tests/fuzz/*_fuzz.cc)
foreach(harness ${harnesses})
  get_filename_component(name ${harness} NAME_WE)
  string(REGEX REPLACE "_fuzz$" "" name ${name})
  add_executable(fuzz_${name} EXCLUDE_FROM_ALL ${harness})
  target_compile_options(fuzz_${name} PRIVATE ${fuzz_flags})
  target_link_options(fuzz_${name} PRIVATE ${fuzz_flags})
  if(name STREQUAL "save_record")
    target_link_libraries(fuzz_${name} PRIVATE fuzzed_garden)
  else()
    target_link_libraries(fuzz_${name} PRIVATE fuzzed_services)
  endif()
  set_target_properties(fuzz_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
endforeach()
