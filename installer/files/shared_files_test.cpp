#include "files/shared_files.h"

#include "rigwell_fakes.h"

#include <gtest/gtest.h>

namespace rigwell {
namespace {

TEST(CanWriteDir, ProbesWithATemporaryFileAndLeavesNone) {
    testing::FakeWorld w;
    w.files.writableDirs = {"C:\\WINDOWS\\SYSTEM32\\"};
    EXPECT_TRUE(CanWriteDir(w.run, "C:\\WINDOWS\\SYSTEM32"));
    EXPECT_EQ(w.files.deleted, std::vector<std::string>{"C:\\WINDOWS\\SYSTEM32\\RWSPLIT.TMP"});
    EXPECT_TRUE(w.files.files.empty());
    EXPECT_TRUE(w.files.open.empty());

    EXPECT_FALSE(CanWriteDir(w.run, "\\\\SERVER\\SHARE\\SYSTEM\\"));
    EXPECT_EQ(w.files.deleted.size(), 1u);
}

}  // namespace
}  // namespace rigwell
