# Makes a static library that carries a shared library's bytes inside the program, read back
# with EmbeddedLibraryImage() (viewer/app/EmbeddedLibrary.h). The bytes are linked in as they
# are (the assembler's .incbin), and the object is rebuilt whenever the shared library changes.
function(ondra_embed_library target library_target)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_image.cpp)
  set(library_file ${CMAKE_LIBRARY_OUTPUT_DIRECTORY}/lib${library_target}.so)
  file(GENERATE OUTPUT ${out} CONTENT
"// Generated: the bytes of ${library_target}.
#include \"app/EmbeddedLibrary.h\"

asm(\".section .rodata.ondra_library,\\\"a\\\"\\n\"
    \".balign 64\\n\"
    \"ondra_library_begin:\\n\"
    \".incbin \\\"$<TARGET_FILE:${library_target}>\\\"\\n\"
    \"ondra_library_end:\\n\"
    \".previous\\n\");

extern \"C\" const uint8_t ondra_library_begin[];
extern \"C\" const uint8_t ondra_library_end[];

EmbeddedLibrary EmbeddedLibraryImage()
{
    return {ondra_library_begin, static_cast<size_t>(ondra_library_end - ondra_library_begin)};
}
")
  add_library(${target} STATIC ${out})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/viewer)
  set_source_files_properties(${out} PROPERTIES OBJECT_DEPENDS ${library_file})
  add_dependencies(${target} ${library_target})
endfunction()
