/*
 * Runs Replacement and Flush against real files and devices. The fixture gives each replacement
 * test a folder of its own; a test puts files there, replaces them, and reads back the contents
 * and often the list of names, where a temporary file left behind would show as an extra one.
 * Attributes and the read-only refusal are tested on Windows; special files, modes, owners,
 * symbolic links and a full device on the other systems.
 */
#include "cli/Files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/xattr.h>
#include <unistd.h>
#endif

namespace cli {
namespace {

namespace fs = std::filesystem;

std::string Contents(const fs::path& path) {
  // Binary, so that line breaks are compared as they are stored. A file that cannot be opened
  // reads as empty, so a caller that must tell a missing file from an empty one checks that it
  // exists first.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Put(const fs::path& path, std::string_view bytes) {
  // The unnamed stream closes at the end of this statement, so the bytes have reached the file
  // before a Replacement records its size and times.
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Read(std::FILE* file) {
  std::string bytes;
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
    bytes.append(buffer, got);
  }
  return bytes;
}

// A folder of its own for each test, gone afterwards.
class ReplacementTest : public testing::Test {
 protected:
  ReplacementTest() {
    std::random_device random;
    // The random number keeps test processes that run at the same time out of each other's
    // folders.
    folder_ = fs::temp_directory_path() / ("lookalike-files-test-" + std::to_string(random()));
    fs::create_directory(folder_);
  }
  ~ReplacementTest() override { fs::remove_all(folder_); }

  fs::path File(std::string_view name, std::string_view bytes) {
    const fs::path path = folder_ / name;
    Put(path, bytes);
    return path;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    // Names that begin with a dot are listed too, so a leftover .lookalike- file is not missed.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_)) {
      names.push_back(entry.path().filename().string());
    }
    // The iterator promises no order; sorted, the names can be compared with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path folder_;
};

TEST_F(ReplacementTest, CommittedTheNewContentTakesThePlaceDroppedTheOriginalStays) {
  const fs::path committed = File("committed.txt", "old");
  const fs::path dropped = File("dropped.txt", "old");
  {
    Replacement replacement(committed.string());
    EXPECT_EQ(Read(replacement.Original()), "old");
    replacement.Write("new ");
    // Write and Stream feed the same buffered stream, so the two pieces join in the order written,
    // and Commit flushes both.
    std::fputs("content", replacement.Stream());
    replacement.Commit();
  }
  {
    Replacement replacement(dropped.string());
    // Without Commit, the end of this block destroys the replacement and its temporary file,
    // before the checks below.
    replacement.Write("new");
  }
  EXPECT_EQ(Contents(committed), "new content");
  EXPECT_EQ(Contents(dropped), "old");
  EXPECT_EQ(Names(), (std::vector<std::string>{"committed.txt", "dropped.txt"}));
}

// What another program may do to the file while it is being fixed: its work is kept, the
// commit fails, and no temporary file stays. Windows lets no other program write, remove or
// replace the file while it is open to be read, so there each attempt fails and the commit
// goes on.
TEST_F(ReplacementTest, AFileChangedSinceItWasOpenedIsLeftAsTheOtherProgramLeftIt) {
#ifdef _WIN32
  constexpr bool kOthersMayChangeIt = false;
#else
  constexpr bool kOthersMayChangeIt = true;
#endif
  // Each writer trips a different part of the comparison. From the 8 bytes of "old text",
  // truncating leaves 2 and appending makes 13; the other file also has 8 bytes but is not the
  // same file; a removed one cannot be looked up at all.
  const std::vector<std::pair<const char*, std::function<void(const fs::path&)>>> writers = {
      {"truncated", [](const fs::path& path) { fs::resize_file(path, 2); }},
      {"appended to",
       [](const fs::path& path) {
         std::ofstream(path, std::ios::binary | std::ios::app) << " more";
       }},
      {"replaced by another file of the same size",
       [](const fs::path& path) {
         Put(path.string() + ".new", "OLD TEXT");
         fs::rename(path.string() + ".new", path);
       }},
      {"removed", [](const fs::path& path) { fs::remove(path); }},
  };
  for (const auto& [what, write] : writers) {
    SCOPED_TRACE(what);
    const fs::path path = File("changing.txt", "old text");
    std::string left;
    {
      Replacement replacement(path.string());
      replacement.Write("new text");
      // Where the open file is locked, resize_file, rename and remove throw, while the appending
      // stream fails silently. So what is read back afterwards, not the exception, decides whether
      // the change took effect.
      try {
        write(path);
      } catch (const fs::filesystem_error&) {
      }
      left = fs::exists(path) ? Contents(path) : "(none)";
      EXPECT_EQ(left != "old text", kOthersMayChangeIt);
      if (left != "old text") {
        EXPECT_THROW(replacement.Commit(), FileError);
      } else {
        replacement.Commit();
        left = "new text";
      }
    }
    // Looked at again after the replacement is destroyed, so that its cleanup is covered as well
    // as the commit.
    EXPECT_EQ(fs::exists(path) ? Contents(path) : "(none)", left);
    fs::remove(path);
    // The ".new" file is still there when the rename was refused. Removing a path that does not
    // exist is no error, so both calls suit every writer.
    fs::remove(path.string() + ".new");
    EXPECT_EQ(Names(), std::vector<std::string>{});
  }
}

TEST_F(ReplacementTest, AFileWithOtherHardLinksIsRefusedAndKeepsThem) {
  const fs::path path = File("linked.txt", "old");
  // The link count becomes 2, so the constructor refuses the file, counting one other link.
  fs::create_hard_link(path, folder_ / "other.txt");
  try {
    Replacement replacement(path.string());
    ADD_FAILURE() << "a file with another hard link was taken";
  } catch (const FileError& error) {
    EXPECT_NE(std::string(error.what()).find("linked.txt"), std::string::npos) << error.what();
  }
  EXPECT_EQ(Names(), (std::vector<std::string>{"linked.txt", "other.txt"}));
  // This compares the identity of the files, not their contents: both names must still lead to one
  // file.
  EXPECT_TRUE(fs::equivalent(path, folder_ / "other.txt"));
}

// The temporary name does not grow with the original's.
TEST_F(ReplacementTest, ANameOfTheLongestLengthIsReplaced) {
  // 251 letters and the 4 of ".txt" make 255, the usual limit for one name. A temporary name made
  // by adding to this one could not be created.
  const fs::path path = File(std::string(251, 'x') + ".txt", "old");
  Replacement replacement(path.string());
  replacement.Write("new");
  replacement.Commit();
  EXPECT_EQ(Contents(path), "new");
  EXPECT_EQ(Names().size(), 1u);
}

#ifdef _WIN32

// Wine can give a file no creation time, so the one that ReplaceFileW keeps on Windows is not
// looked at here.
TEST_F(ReplacementTest, AttributesAreKept) {
  const fs::path path = File("hidden.txt", "old");
  constexpr DWORD kAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE;
  ASSERT_TRUE(SetFileAttributesW(path.c_str(), kAttributes));
  Replacement replacement(path.string());
  replacement.Write("new");
  replacement.Commit();
  // Only the two attributes set above are compared; the system may set others.
  EXPECT_EQ(GetFileAttributesW(path.c_str()) & kAttributes, kAttributes);
  EXPECT_EQ(Contents(path), "new");
}

TEST_F(ReplacementTest, AReadOnlyFileIsRefused) {
  const fs::path path = File("read-only.txt", "old");
  // Windows keeps one read-only attribute rather than write permissions for each class of user, so
  // the three are taken away together to set it.
  fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  EXPECT_THROW(Replacement{path.string()}, FileError);
  EXPECT_EQ(Contents(path), "old");
  // Windows may refuse to delete a read-only file, so it is made writable before the fixture
  // removes the folder.
  fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(Names(), std::vector<std::string>{"read-only.txt"});
}

#else

TEST_F(ReplacementTest, AnythingButARegularFileIsRefusedWithoutWaitingOrWriting) {
  const fs::path fifo = folder_ / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const fs::path socketPath = folder_ / "socket";
  const int listening = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  fs::create_directory(folder_ / "folder");
  // The FIFO has no writer, so an open that waits would hang the test here, and /dev/zero would
  // never come to an end if it were read.
  for (const fs::path& path : {fifo, socketPath, folder_ / "folder", fs::path("/dev/zero")}) {
    SCOPED_TRACE(path);
    EXPECT_THROW(Replacement{path.string()}, FileError);
  }
  close(listening);
  // Closing a socket does not remove its name, so it is still listed.
  EXPECT_EQ(Names(), (std::vector<std::string>{"fifo", "folder", "socket"}));
}

TEST_F(ReplacementTest, TheModeAndExtendedAttributesAreKept) {
  const fs::path path = File("kept.txt", "old");
  // 0640 differs from the 0600 that the temporary file is created with, so a mode that was not
  // copied would show.
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  if (setxattr(path.c_str(), "user.origin", "downloaded", 10, 0) != 0) {
    GTEST_SKIP() << "this file system takes no extended attributes of users";
  }
  Replacement replacement(path.string());
  replacement.Write("new");
  replacement.Commit();
  struct stat status {};
  ASSERT_EQ(stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  // The attribute is stored as 10 bytes without a terminator; the zeroed buffer supplies it for
  // the string comparison.
  char value[32] = {};
  EXPECT_EQ(getxattr(path.c_str(), "user.origin", value, sizeof value), 10);
  EXPECT_STREQ(value, "downloaded");
  EXPECT_EQ(Contents(path), "new");
}

// Root gives the new file the original's owner; a user keeps their own.
TEST_F(ReplacementTest, TheOwnerAndGroupAreKeptByRoot) {
  if (geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
  const fs::path path = File("owned.txt", "old");
  // The numbers need not belong to existing accounts.
  ASSERT_EQ(chown(path.c_str(), 1234, 5678), 0);
  Replacement replacement(path.string());
  replacement.Write("new");
  replacement.Commit();
  struct stat status {};
  ASSERT_EQ(stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_uid, 1234u);
  EXPECT_EQ(status.st_gid, 5678u);
}

TEST_F(ReplacementTest, ASymbolicLinkStaysALinkToTheFileRewritten) {
  const fs::path path = File("target.txt", "old");
  // The target is relative, so it is looked up in the link's own folder.
  fs::create_symlink("target.txt", folder_ / "link.txt");
  Replacement replacement((folder_ / "link.txt").string());
  replacement.Write("new");
  replacement.Commit();
  // A rename over the link's own name would have left a regular file here and the old text in the
  // target.
  EXPECT_TRUE(fs::is_symlink(folder_ / "link.txt"));
  EXPECT_EQ(Contents(path), "new");
}

TEST(Flush, AFullDeviceIsAnErrorThatNamesTheOutput) {
  std::FILE* full = std::fopen("/dev/full", "wb");
  ASSERT_NE(full, nullptr);
  // This only fills the stream's buffer; the device refuses the bytes when Flush hands them over.
  std::fputs("a little, held in the buffer", full);
  try {
    Flush(full, "out");
    ADD_FAILURE() << "no error";
  } catch (const FileError& error) {
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(std::string(error.what()).rfind("out: ", 0), 0u) << error.what();
  }
  std::fclose(full);
}

#endif

}  // namespace
}  // namespace cli
