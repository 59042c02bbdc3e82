# Menu templates written as text (.menu files), compiled at build time into the binary menu
# form. ondra_menu_templates(target dir) makes a static library from the folder's .menu files
# whose function RegisterMenus_<target>() (declared in "<target>.h") registers them by id.
add_executable(make_menu_templates ${CMAKE_CURRENT_LIST_DIR}/generators/MakeMenuTemplates.cpp)
set_target_properties(make_menu_templates PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/generators)

function(ondra_menu_templates target dir)
  file(GLOB menus CONFIGURE_DEPENDS "${dir}/*.menu")
  list(SORT menus)
  set(out_dir "${CMAKE_CURRENT_BINARY_DIR}/${target}_generated")
  add_custom_command(
    OUTPUT ${out_dir}/${target}.cpp ${out_dir}/${target}.h
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
    COMMAND make_menu_templates ${out_dir}/${target}.cpp ${out_dir}/${target}.h RegisterMenus_${target} ${menus}
    DEPENDS make_menu_templates ${menus}
    COMMENT "Compiling the menu templates of ${target}")
  add_library(${target} STATIC ${out_dir}/${target}.cpp)
  target_include_directories(${target} PUBLIC ${out_dir})
  target_link_libraries(${target} PUBLIC ondra_platform)
endfunction()
