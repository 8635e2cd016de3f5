# Writes the layouts and settings of site/ into one C++ source as raw strings,
# so the files a Markdown folder gets are kept and edited as files.
# Called with SOURCE (the site folder), OUTPUT and FILES ("|"-separated).
set(text "// Made by EmbedSiteFiles.cmake from formats/markdown/site/: edit those files.\n")
string(APPEND text "#include \"formats/markdown/MarkdownSiteFiles.h\"\n\nnamespace tavrin {\n\n")
string(APPEND text "std::span<const TSiteFile> EmbeddedSiteFiles() {\n  static const TSiteFile Files[] = {\n")
string(REPLACE "|" ";" FILES "${FILES}")
foreach(name IN LISTS FILES)
  file(READ "${SOURCE}/${name}" content)
  string(FIND "${content}" ")tavrin\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${name} holds the raw string's end mark")
  endif()
  string(APPEND text "      {\"${name}\", R\"tavrin(${content})tavrin\"},\n")
endforeach()
string(APPEND text "  };\n  return Files;\n}\n\n}  // namespace tavrin\n")
file(WRITE "${OUTPUT}.new" "${text}")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
