# cmake -DOUT=file.cpp -DTABLES="a.json|b.json" -P EmbedTables.cmake: writes the translation table files as byte
# arrays of a C++ source, so the tables are built into the game and no file has to be found at run time.
string(REPLACE "|" ";" TABLES "${TABLES}")
set(body "")
set(cases "")
foreach(table ${TABLES})
  get_filename_component(id ${table} NAME_WE)
  file(READ ${table} hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND body "const unsigned char ${id}[] = {${bytes}};\n")
  string(APPEND cases "  if (id == \"${id}\")\n    return {reinterpret_cast<const char*>(${id}), sizeof ${id}};\n")
endforeach()
file(WRITE ${OUT} "// Generated from src/texts/tables/ by cmake/EmbedTables.cmake.\n#include \"texts/TranslationTable.h\"\n\n"
                      "namespace {\n${body}} // namespace\n\n"
                      "std::string_view translationTableFile(std::string_view id) {\n${cases}  return {};\n}\n")
