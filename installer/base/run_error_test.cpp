#include "base/run_error.h"

#include <gtest/gtest.h>

namespace rigwell {
namespace {

TEST(RunError, SaysWhatWasBeingDoneOutermostFirstAndKeepsItsText) {
    try {
        Doing("installing A.DLL into C:\\APP", [] {
            Doing("reading A:\\A.DLL", [] { throw RunError(71, "Disk not ready"); });
        });
        ADD_FAILURE();
    } catch (const RunError& e) {
        EXPECT_EQ(e.Number(), 71);
        EXPECT_STREQ(e.what(), "Disk not ready") << "the text the boxes show stays as it was";
        EXPECT_EQ(e.Where(), "installing A.DLL into C:\\APP: reading A:\\A.DLL");
        EXPECT_EQ(e.Described(), "installing A.DLL into C:\\APP: reading A:\\A.DLL: Disk not ready");
    }
    EXPECT_EQ(RunError(53).Described(), "File not found");
    EXPECT_EQ(Doing("adding", [] { return 2 + 2; }), 4);
}

}  // namespace
}  // namespace rigwell
