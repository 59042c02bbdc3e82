# Dialog templates written as text (one .dlg file per dialog; the format is described in
# generators/dialogs/DialogText.h), compiled at build time into their binary form.
add_executable(make_dialog_templates
  ${CMAKE_CURRENT_LIST_DIR}/generators/MakeDialogTemplates.cpp
  ${CMAKE_CURRENT_LIST_DIR}/generators/dialogs/DialogText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/generators/dialogs/StyleNames.cpp
  ${PROJECT_SOURCE_DIR}/platform/ui/DialogTemplate.cpp)
target_include_directories(make_dialog_templates PRIVATE ${CMAKE_CURRENT_LIST_DIR}/generators ${PROJECT_SOURCE_DIR})
set_target_properties(make_dialog_templates PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/generators)

# ondra_dialog_templates(target dir): a static library `target` of the .dlg files in `dir`.
# Its header "<target>.h" declares Register_<target>(), which registers every template as a
# dialog resource under its id.
function(ondra_dialog_templates target dir)
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.dlg)
  string(MAKE_C_IDENTIFIER ${target} name)
  set(out ${CMAKE_BINARY_DIR}/generated/dialogs/${target})
  add_custom_command(
    OUTPUT ${out}/${target}.cpp ${out}/${target}.h
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out}
    COMMAND make_dialog_templates ${out}/${target}.cpp ${out}/${target}.h Register_${name} ${sources}
    DEPENDS make_dialog_templates ${sources}
    COMMENT "Compiling the dialog templates of ${target}")
  add_library(${target} STATIC ${out}/${target}.cpp)
  target_include_directories(${target} PUBLIC ${out})
  target_link_libraries(${target} PUBLIC ondra_platform)
endfunction()
