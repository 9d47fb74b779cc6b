/*
 * Checks glob matching by itself, then patterns anchored at a folder, then whole walks over real
 * trees on disk. Each disk test writes its files under root_, and its Walk runs FilesUnder on two
 * workers and gives back paths relative to that root. The expected lists are compared in order, so
 * they also check that subfolders walked side by side come back in their sorted places.
 */
#include "cli/Walk.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace cli {
namespace {

namespace fs = std::filesystem;

TEST(GlobMatches, MatchesAsGitignorePatternsDo) {
  const struct {
    const char* glob;
    const char* path;
    bool matches;
  } cases[] = {
      {"*.md", "a.md", true},
      {"*.md", "docs/a.md", false},
      {"docs/*.md", "docs/a.md", true},
      {"docs/*.md", "docs/sub/a.md", false},
      {"docs/**", "docs/sub/a.md", true},
      {"**/draft.md", "draft.md", true},
      {"**/draft.md", "a/b/draft.md", true},
      {"**/draft.md", "a/b/final.md", false},
      {"a/**/b", "a/b", true},
      {"a/**/b", "a/x/y/b", true},
      {"?.txt", "я.txt", true},
      {"?.txt", "ab.txt", false},
      {"[a-c]*.log", "b1.log", true},
      {"[!a-c]*.log", "b1.log", false},
      {"[!a-c]*.log", "d1.log", true},
      {"\\*.md", "*.md", true},
      {"\\*.md", "a.md", false},
      {"глоссарий.md", "глоссарий.md", true},
      {"", "", true},
      {"*", "", true},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(GlobMatches(test.glob, test.path), test.matches) << test.glob << " " << test.path;
  }
}

TEST(Globs, MatchNamesAtAnyDepthAndPathsFromTheirFolder) {
  // One pattern for each way of matching: a bare name at any depth, a leading slash that anchors,
  // a trailing slash that asks for a folder, and a slash inside that makes it a path from /repo.
  const Globs globs("/repo", {"*.min.js", "/build", "vendor/", "docs/old/**"});
  EXPECT_TRUE(globs.Match("/repo/a.min.js", false));
  EXPECT_TRUE(globs.Match("/repo/web/app.min.js", false));
  EXPECT_TRUE(globs.Match("/repo/build", true));
  // The pattern loses its leading slash but is still held against the whole relative path,
  // "src/build", not against its last name.
  EXPECT_FALSE(globs.Match("/repo/src/build", true)) << "anchored at the folder";
  EXPECT_TRUE(globs.Match("/repo/lib/vendor", true));
  EXPECT_FALSE(globs.Match("/repo/lib/vendor", false)) << "vendor/ names folders only";
  EXPECT_TRUE(globs.Match("/repo/docs/old/a.md", false));
  EXPECT_FALSE(globs.Match("/repo/docs/new/a.md", false));
  EXPECT_FALSE(globs.Match("/elsewhere/a.min.js", false)) << "outside the folder";
}

// A tree on disk, removed at the end, in a folder of a Cyrillic name: the walk and git's library
// take paths in UTF-8 whatever the system's code page.
class Tree : public testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the folder's, so that tests run side by side do not share a tree.
    root_ = fs::temp_directory_path() /
            PathOf("lookalike-walk-" +
                   std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-дерево");
    // Files left by a run that was cut short would otherwise turn up in the walk.
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  static fs::path PathOf(const std::string& utf8) {
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
  }
  // Forward slashes on every system, so that the expected lists can be written one way.
  static std::string Utf8(const fs::path& path) {
    const std::u8string utf8 = path.generic_u8string();
    return std::string(utf8.begin(), utf8.end());
  }

  // A stream does not create folders, so the parents come first. Binary mode keeps "\n" one byte
  // on Windows, and the unnamed stream closes the file at the end of the statement, before any
  // walk reads it.
  void Write(const std::string& path, const std::string& text = "текст\n") {
    const fs::path file = root_ / PathOf(path);
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
  // A repository as libgit2 opens one: HEAD, objects and refs.
  void MakeRepository() {
    Write(".git/HEAD", "ref: refs/heads/main\n");
    fs::create_directories(root_ / ".git/objects");
    fs::create_directories(root_ / ".git/refs/heads");
  }
  std::vector<std::string> Walk(const WalkSettings& settings = {}) {
    std::vector<std::string> relative;
    Workers workers(2);
    // The loop keeps the whole returned Walked alive, though it goes over its files alone.
    for (const std::string& file : FilesUnder(Utf8(root_), settings, workers).files) {
      relative.push_back(Utf8(PathOf(file).lexically_relative(root_)));
    }
    return relative;
  }

  fs::path root_;
};

// Folders and files are sorted together by name, so what is in a/ comes before b.md.
TEST_F(Tree, SkipsHiddenOnesAndGitWhateverTheirDepth) {
  Write("b.md");
  Write("a/z.md");
  Write("a/b.md");
  Write(".hidden/c.md");
  Write("a/.dotfile");
  Write(".git/config");
  using Files = std::vector<std::string>;
  EXPECT_EQ(Walk(), (Files{"a/b.md", "a/z.md", "b.md"}));
  WalkSettings hidden;
  hidden.hidden = true;
  EXPECT_EQ(Walk(hidden), (Files{".hidden/c.md", "a/.dotfile", "a/b.md", "a/z.md", "b.md"}))
      << ".git never, even with hidden ones";
}

TEST_F(Tree, LeavesOutWhatTheExcludesName) {
  Write("keep.md");
  Write("vendor/lib.md");
  Write("docs/old/a.md");
  Write("docs/new/a.md");
  WalkSettings settings;
  settings.excludes = Globs(AbsolutePath(Utf8(root_)), {"vendor/", "docs/old/**"});
  EXPECT_EQ(Walk(settings), (std::vector<std::string>{"docs/new/a.md", "keep.md"}));
  // Turns off the excludes as well as the ignore files, so all four files come back.
  settings.noIgnore = true;
  EXPECT_EQ(Walk(settings).size(), 4u);
}

#ifndef _WIN32
// Links need rights of their own on Windows.
TEST_F(Tree, FollowsNoLinkToAFolderButTakesALinkToAFile) {
  Write("b.md");
  Write("outside/d.md");
  fs::create_directory_symlink(root_ / "outside", root_ / "link");
  fs::create_symlink(root_ / "b.md", root_ / "file-link.md");
  // The file d.md is listed once, under its real folder, while the link to b.md counts as a file
  // by its own name.
  EXPECT_EQ(Walk(), (std::vector<std::string>{"b.md", "file-link.md", "outside/d.md"}));
}
#endif

// A rule holds from the folder of its file down: draft*.md in docs spares other/draft1.md, and a
// later line with ! takes draft-keep.md back. The leading slash in «/лишнее.md» ties it to
// «заметки», so the one in «глава» stays.
TEST_F(Tree, HonoursGitignoreFilesNestedAndInfoExcludeAndIgnoreFiles) {
  MakeRepository();
  Write(".gitignore", "*.log\nbuild/\n");
  Write(".git/info/exclude", "secret.md\n");
  Write("docs/.gitignore", "draft*.md\n!draft-keep.md\n");
  Write("docs/.ignore", "generated.md\n");
  Write("заметки/.gitignore", "черновик*\n");
  Write("заметки/.ignore", "/лишнее.md\n");
  for (const char* file :
       {"a.md", "x.log", "build/out.md", "secret.md", "docs/draft1.md", "docs/draft-keep.md",
        "docs/generated.md", "docs/sub/generated.md", "docs/b.md", "other/draft1.md",
        "заметки/черновик 1.md", "заметки/лишнее.md", "заметки/глава/лишнее.md"}) {
    Write(file);
  }
  EXPECT_EQ(Walk(), (std::vector<std::string>{"a.md", "docs/b.md", "docs/draft-keep.md",
                                              "other/draft1.md", "заметки/глава/лишнее.md"}));
  WalkSettings everything;
  everything.noIgnore = true;
  // The 13 files of the loop; the ignore files themselves are still left out, as hidden ones.
  EXPECT_EQ(Walk(everything).size(), 13u);
}

// libgit2 is asked only of names that a rule may match: patterns of paths, classes of
// characters and case ignored as the repository's configuration says must still leave out all
// that git leaves out. Each rule on its own, so that none makes every name one to ask of.
TEST_F(Tree, LeavesOutWhatGitIgnoresByPathsClassesAndCase) {
  // The files that must remain under the rule, in the walk's order.
  struct Case {
    const char* rule;
    std::vector<std::string> kept;
  };
  const Case cases[] = {
      {"docs/**/draft.md\n", {"a.md", "build.md", "other/draft.md", "src.c"}},
      {"*.[ch]\n", {"a.md", "build.md", "docs/draft.md", "docs/x/draft.md", "other/draft.md"}},
      {"BUILD.md\n", {"a.md", "docs/draft.md", "docs/x/draft.md", "other/draft.md", "src.c"}},
      {"x/\n", {"a.md", "build.md", "docs/draft.md", "other/draft.md", "src.c"}},
  };
  for (const Case& test : cases) {
    // MakeRepository brings the root back, since Write creates the missing parents.
    fs::remove_all(root_);
    MakeRepository();
    // This is what lets the rule BUILD.md leave out build.md.
    Write(".git/config", "[core]\n\tignorecase = true\n");
    Write(".gitignore", test.rule);
    for (const char* file :
         {"a.md", "docs/x/draft.md", "docs/draft.md", "src.c", "build.md", "other/draft.md"}) {
      Write(file);
    }
    EXPECT_EQ(Walk(), test.kept) << test.rule;
  }
}

}  // namespace
}  // namespace cli
