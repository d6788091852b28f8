#include "files/copy_plan.h"

#include "rigwell_fakes.h"

#include <gtest/gtest.h>

namespace rigwell {
namespace {

using testing::FakeWorld;

const std::string kList = "C:\\WINDOWS\\SETUP.LST";

// A destination on C: (4096-byte units), D: with 512-byte units, E: whose unit could not be read.
struct Planning : FakeWorld {
    Planning() {
        StartedUp();
        run.g.DestinationDir = "C:\\APP\\";
        files.readyDrives = {"C:", "D:", "E:"};
        space.Letters = "CDE";
        space.Drives = {{1000000, 0, 4096}, {1000000, 0, 512}, {1000000, 0, -1}};
    }
    CopyPlan Plan(const std::vector<std::string>& lines) {
        for (size_t i = 0; i < lines.size(); ++i)
            profile.keys[{kList, "Files", "File" + std::to_string(i + 1)}] = lines[i];
        return PlanCopy(ReadFileLines(run, "Files"), space);
    }
    DiskSpace space;
};

PlannedFile File(std::vector<CopyPiece> pieces, std::string dir, std::string name, int32_t size, int64_t rounded) {
    PlannedFile f;
    f.Pieces = std::move(pieces);
    f.DestDir = std::move(dir);
    f.DestName = std::move(name);
    f.FileDate = {1995, 1, 1};
    f.Version = {kNoVersion, 0, 0, 0};
    f.FileSize = size;
    f.RoundedSize = rounded;
    return f;
}

TEST(PlanCopy, OneEntryForEachDestinationFileWithItsPiecesAndSizes) {
    Planning w;
    CopyPlan plan = w.Plan({
        "1,,TAMSEL.EXE,tamsel.exe,$(AppPath),,,1/1/95,5000,1.2.3.4",
        "1,x,BIG.1,BIG.DAT,D:\\DATA,$(DLLSELFREGISTER),$(Shared),1/1/95,70000",
        "2,x,BIG.2,BIG.DAT",
        "3,,BIG.3,big.dat",
        "3,,RAW.BIN,RAW.BIN,E:\\,,,1/1/95,10",
        "3,,SYS.DLL,SYS.DLL,$(WinSysPathSysFile),DATA.REG,,1/1/95,0",
    });
    PlannedFile exe = File({{1, 1, "TAMSEL.EXE"}}, "C:\\APP\\", "tamsel.exe", 5000, 8192);
    exe.Version = {1, 2, 3, 4};
    PlannedFile big = File({{2, 1, "BIG.1"}, {3, 2, "BIG.2"}, {4, 3, "BIG.3"}}, "D:\\DATA\\", "BIG.DAT", 70000, 70144);
    big.Registration = "$(DLLSELFREGISTER)";
    big.IsShared = true;
    PlannedFile raw = File({{5, 3, "RAW.BIN"}}, "E:\\", "RAW.BIN", 10, 10);  // the unit could not be read
    PlannedFile sys = File({{6, 3, "SYS.DLL"}}, "C:\\WINDOWS\\SYSTEM32\\", "SYS.DLL", 0, 0);
    sys.Registration = "DATA.REG";
    sys.IsSystemFile = true;
    EXPECT_EQ(plan, (CopyPlan{{exe, big, raw, sys}, 8192 + 70144 + 10}));
    EXPECT_TRUE(big.IsSplit());
    EXPECT_FALSE(exe.IsSplit());
}

TEST(PlanCopy, APieceWrittenAsAFullLineGivesTheFileItsFields) {
    // As the disk-space pass counts such a file: once, with its last full line.
    Planning w;
    CopyPlan plan = w.Plan({"1,x,A.1,A.DAT,$(AppPath),,,1/1/95,100", "2,,A.2,A.DAT,D:\\,,$(Shared),2/2/96,1000"});
    PlannedFile a = File({{1, 1, "A.1"}, {2, 2, "A.2"}}, "D:\\", "A.DAT", 1000, 1024);
    a.IsShared = true;
    a.FileDate = {1996, 2, 2};
    EXPECT_EQ(plan, (CopyPlan{{a}, 1024}));
}

TEST(PlanCopy, NoLinesNoFiles) {
    Planning w;
    EXPECT_EQ(w.Plan({}), CopyPlan{});
    EXPECT_EQ(PlanText(CopyPlan{}), "0 bytes in all");
}

TEST(PlanText, AFileALineAndItsPiecesBelowIt) {
    Planning w;
    CopyPlan plan = w.Plan({"1,,A.EXE,A.EXE,$(AppPath),,,1/1/95,5000,1.2.0.0",
                            "1,x,B.1,B.DLL,$(AppPath),$(DLLSELFREGISTER),$(Shared),12/31/99,10", "2,,B.2,B.DLL"});
    EXPECT_EQ(PlanText(plan), "C:\\APP\\A.EXE  5000 bytes, 8192 rounded, version 1.2.0.0, dated 1/1/1995\n"
                              "  line 1: A.EXE from disk 1\n"
                              "C:\\APP\\B.DLL  10 bytes, 4096 rounded, dated 12/31/1999, shared, registered as "
                              "$(DLLSELFREGISTER)\n"
                              "  line 2: B.1 from disk 1\n"
                              "  line 3: B.2 from disk 2\n"
                              "12288 bytes in all");
}

}  // namespace
}  // namespace rigwell
