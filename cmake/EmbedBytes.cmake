# cmake -DINPUT=file -DOUTPUT=file.cpp -DNAME=kName -P EmbedBytes.cmake: a C++ source that
# defines cli::kName, a std::string_view of the input's bytes.
file(READ ${INPUT} hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
string(REGEX REPLACE "(([^,]*,){16})" "\\1\n" bytes "${bytes}")
file(WRITE ${OUTPUT} "#include <string_view>\n\nnamespace cli {\nnamespace {\nconst char kBytes[] = {\n${bytes}'\\0'};\n}  // namespace\nextern const std::string_view ${NAME};\nconst std::string_view ${NAME}(kBytes, sizeof kBytes - 1);\n}  // namespace cli\n")
