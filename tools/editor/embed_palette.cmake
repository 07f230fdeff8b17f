# Writes the palette text as a C++ string: cmake -DIN=palette.txt -DOUT=file.cpp -P this file.
file(READ ${IN} text)
file(WRITE ${OUT} "// Generated from content/palette.txt by embed_palette.cmake.\n"
  "namespace vk::editor {\nextern const char* const EDITOR_PALETTE;\n"
  "const char* const EDITOR_PALETTE = R\"vkpalette(${text})vkpalette\";\n}\n")
