# The first-volume image that a card format writes at the start of the card, generated from
# its field list into a small library (kFirstVolumeTemplate in "FirstVolumeTemplate.h").
add_executable(make_first_volume_template ${CMAKE_CURRENT_LIST_DIR}/generators/MakeFirstVolumeTemplate.cpp)
set_target_properties(make_first_volume_template PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/generators)

set(first_volume_dir ${CMAKE_BINARY_DIR}/generated/first_volume)
add_custom_command(
  OUTPUT ${first_volume_dir}/FirstVolumeTemplate.cpp ${first_volume_dir}/FirstVolumeTemplate.h
  COMMAND ${CMAKE_COMMAND} -E make_directory ${first_volume_dir}
  COMMAND make_first_volume_template ${first_volume_dir}/FirstVolumeTemplate.cpp ${first_volume_dir}/FirstVolumeTemplate.h
  DEPENDS make_first_volume_template
  COMMENT "Generating the first-volume template")
add_library(ondra_first_volume STATIC ${first_volume_dir}/FirstVolumeTemplate.cpp)
target_include_directories(ondra_first_volume PUBLIC ${first_volume_dir})
