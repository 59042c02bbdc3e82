# Builds files into the web view's library (Leaflet from Debian's libjs-leaflet), so that nothing
# is read from /usr/share when a page runs. The bytes are linked in as they are (the assembler's
# .incbin); each file's hash in the generated source makes a changed file rebuild it.
function(ondra_web_files target source_dir url_prefix)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}.cpp)
  set(asm "")
  set(declarations "")
  set(entries "")
  set(index 0)
  foreach(name IN LISTS ARGN)
    set(file ${source_dir}/${name})
    if(NOT EXISTS ${file})
      message(FATAL_ERROR "${file} is missing (Debian package libjs-leaflet)")
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
    file(MD5 ${file} hash)
    get_filename_component(extension ${name} LAST_EXT)
    if(extension STREQUAL ".js")
      set(mime "application/javascript")
    elseif(extension STREQUAL ".css")
      set(mime "text/css")
    elseif(extension STREQUAL ".png")
      set(mime "image/png")
    else()
      message(FATAL_ERROR "no type known for ${name}")
    endif()
    set(symbol ondra_web_file_${index})
    string(APPEND asm "    \".globl ${symbol}_begin\\n.hidden ${symbol}_begin\\n${symbol}_begin:\\n\"\n"
                      "    \".incbin \\\"${file}\\\"\\n\"  // md5 ${hash}\n"
                      "    \".globl ${symbol}_end\\n.hidden ${symbol}_end\\n${symbol}_end:\\n\"\n")
    string(APPEND declarations "extern \"C\" __attribute__((visibility(\"hidden\"))) const char ${symbol}_begin[];\n"
                             "extern \"C\" __attribute__((visibility(\"hidden\"))) const char ${symbol}_end[];\n")
    string(APPEND entries "    {\"${url_prefix}/${name}\", \"${mime}\", ${symbol}_begin, ${symbol}_end},\n")
    math(EXPR index "${index} + 1")
  endforeach()
  file(GENERATE OUTPUT ${out} CONTENT
"// Generated: files served by the web view, from ${source_dir}.
#include \"platform/web/BuiltInFiles.h\"

asm(\".section .rodata.ondra_web_files,\\\"a\\\"\\n\"
    \".balign 16\\n\"
${asm}    \".previous\\n\");

${declarations}
namespace platform::web {

namespace {

struct Entry {
    const char* path;
    const char* mimeType;
    const char* begin;
    const char* end;
};

const Entry kEntries[] = {
${entries}};

}  // namespace

std::optional<BuiltInFile> FindBuiltInFile(std::string_view path)
{
    for (const Entry& entry : kEntries)
        if (path == entry.path)
            return BuiltInFile{entry.path, entry.mimeType, entry.begin, static_cast<size_t>(entry.end - entry.begin)};
    return std::nullopt;
}

}  // namespace platform::web
")
  set(${target}_SOURCE ${out} PARENT_SCOPE)
endfunction()
