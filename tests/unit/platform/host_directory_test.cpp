// Host directory access: a name swapped for a link or a FIFO after the listing was taken is
// refused by the open itself, without following the link or waiting on the FIFO; a full device
// fails a write.
#include "platform/host_directory.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace basic {
namespace {

namespace fs = std::filesystem;

TEST(HostDirectoryTest, OpenAndTruncateRefuseLinksAndSpecialFiles) {
  char pattern[] = "/tmp/host_directory_XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path root = pattern;
  fs::create_directory(root / "disk");
  std::ofstream(root / "VICTIM.TXT") << "outside";
  fs::create_symlink(root / "VICTIM.TXT", root / "disk" / "LINK.TXT");
  ASSERT_EQ(mkfifo((root / "disk" / "PIPE").c_str(), 0600), 0);
  fs::create_directory(root / "disk" / "SUB");

  HostDirectory directory((root / "disk").string());
  ASSERT_TRUE(directory.is_open());
  EXPECT_TRUE(directory.List().empty());
  for (const char* name : {"LINK.TXT", "PIPE", "SUB"}) {
    EXPECT_FALSE(directory.Open(name).is_open()) << name;
    EXPECT_FALSE(directory.Truncate(name).is_open()) << name;
    EXPECT_FALSE(directory.CreateNew(name).is_open()) << name;
  }
  std::ifstream victim(root / "VICTIM.TXT");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(victim), {}), "outside");
  EXPECT_FALSE(HostDirectory((root / "VICTIM.TXT").string()).is_open());
  fs::remove_all(root);
}

TEST(HostDirectoryTest, AFullDeviceFailsTheWriteWithNoSpace) {
  const int descriptor = open("/dev/full", O_WRONLY | O_CLOEXEC);
  if (descriptor < 0) GTEST_SKIP() << "no /dev/full here";
  const HostFile file(descriptor);
  const uint8_t record[128] = {};
  errno = 0;
  EXPECT_FALSE(file.WriteAt(0, record, sizeof record));
  EXPECT_EQ(errno, ENOSPC);
}

}  // namespace
}  // namespace basic
