#include "cli/TextReader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace cli {
namespace {

// Chunks of a line of 2 MB without a space, each a mixed word and a comma: none may end inside
// a word, or the halves of one would be decided apart.
TEST(TextReader, ALongLineWithoutSpacesIsCutOnlyBetweenWords) {
  std::string line;
  while (line.size() < (2u << 20)) line += "кoмпaнии,";
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::tmpfile(), &std::fclose);
  ASSERT_TRUE(file);
  std::fwrite(line.data(), 1, line.size(), file.get());
  std::rewind(file.get());
  TextReader reader(file.get(), "long.txt", Encoding::Utf8());
  std::string read;
  std::size_t chunks = 0;
  while (reader.Next()) {
    read += reader.Bytes();
    ++chunks;
    EXPECT_EQ(reader.Bytes().back(), ',') << "chunk " << chunks << " ends inside a word";
  }
  EXPECT_GT(chunks, 1u);
  EXPECT_EQ(read, line);
}

}  // namespace
}  // namespace cli
