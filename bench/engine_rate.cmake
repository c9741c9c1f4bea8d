# The engine once more on its plain 64-bit arithmetic, in a namespace of its
# own, for timing it beside the unsigned __int128 build in one program; and
# engine_rate, which times both with no benchmark library, natively and in
# WebAssembly alike.
set(plain64_definitions DUNMERE_NO_INT128 dunmere=dunmere_plain64)
get_target_property(engine_sources dunmere_convert SOURCES)
list(TRANSFORM engine_sources PREPEND ${PROJECT_SOURCE_DIR}/convert/)
add_library(dunmere_convert_plain64 STATIC ${engine_sources})
target_include_directories(dunmere_convert_plain64 PUBLIC ${PROJECT_SOURCE_DIR}/convert)
target_compile_definitions(dunmere_convert_plain64 PRIVATE ${plain64_definitions})

add_executable(engine_rate engine_rate.cpp plain_64_bit_conversion.cpp)
set_source_files_properties(plain_64_bit_conversion.cpp PROPERTIES
  COMPILE_DEFINITIONS "${plain64_definitions}")
target_link_libraries(engine_rate PRIVATE dunmere_convert dunmere_convert_plain64)
