#include "pack/package_plan.h"

#include "files/setup_list.h"
#include "rigwell_fakes.h"
#include "system/registry.h"

#include <gtest/gtest.h>

#include <map>

// GCC 12 warns falsely about joined strings at -O3 (its bug 105329).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

namespace rigwell::pack {
namespace {

// A source folder of named files with their sizes; every file has the same time, and the
// files named in `versions` a version resource.
class FakeSource : public SourceFolder {
public:
    std::map<std::string, std::map<std::string, int64_t>> folders;
    std::map<std::string, std::array<uint16_t, 4>> versions;

    std::optional<std::vector<std::string>> FilesIn(const std::string& folder) override {
        auto it = folders.find(folder);
        if (it == folders.end()) return std::nullopt;
        std::vector<std::string> names;
        for (const auto& [name, size] : it->second) names.push_back(name);
        return names;
    }
    FileFacts Facts(const std::string& relative) override {
        size_t slash = relative.find_last_of('\\');
        std::string folder = slash == std::string::npos ? "" : relative.substr(0, slash);
        FileFacts f;
        f.size = folders[folder][relative.substr(slash == std::string::npos ? 0 : slash + 1)];
        f.year = 2026, f.month = 3, f.day = 7, f.hour = 9, f.minute = 5, f.second = 1;
        if (versions.count(relative)) f.version = versions[relative];
        return f;
    }
};

const std::vector<KitFile> kKit = {{"SETUP.EXE", 1000}, {"Rigwell.exe", 3000}, {"RWKIT32.DLL", 1500},
                                   {"RWUNINST.EXE", 2000}};

struct Packed {
    Description d;
    std::vector<PackFile> files;
    PackagePlan plan;
};

Packed Pack(const std::string& description, FakeSource& source) {
    Packed p;
    p.d = ParseDescription(description, "t.rwp");
    p.files = CollectFiles(p.d, source);
    p.plan = PlanPackage(p.d, p.files, kKit);
    return p;
}

// The fault's text, or "" when the package is made.
std::string Refused(const std::string& description, FakeSource& source) {
    try {
        Pack(description, source);
        return "";
    } catch (const PackError& e) {
        return e.Text();
    }
}

FakeSource Sample() {
    FakeSource s;
    s.folders[""] = {{"WRITER.EXE", 40960}, {"COMMON.DLL", 8192}, {"WRITER.REG", 80}, {"a,b.txt", 12}, {"Readme.txt", 9}, {"MAIL.VBR", 50}};
    s.folders["help"] = {{"WRITER.HLP", 5000}, {"README.TXT", 7}};
    s.versions["WRITER.EXE"] = {1, 2, 3, 4};
    s.versions["COMMON.DLL"] = {2, 40000, 0, 1};  // a part Rigwell cannot read from the line
    return s;
}

const char kSample[] =
    "[Setup]\nTitle=Tamsel Writer\nPublisher=Tamsel Software\nAppExe=writer.exe\nDefaultDir=$(ProgramFiles)\\Tamsel Writer\nAppPath=$(AppPath)Help\n"
    "[Files]\n"
    "WRITER.EXE=$(AppPath)\n"
    "COMMON.DLL=$(CommonFiles), shared, register=$(DLLSELFREGISTER)\n"
    "WRITER.REG=$(AppPath), register=WRITER.REG\n"
    "help\\*.*=$(AppPath)Help\n"
    "*.txt=$(AppPath)\n"
    "MAIL.VBR=$(AppPath), register=$(REMOTE)\n"
    "[Remote]\nMAIL.VBR=,,2\n"
    "[Protocols]\nncacn_ip_tcp=TCP/IP\n";

TEST(PlanPackage, OneFolderGetsTheKitTheFilesAndTheirList) {
    FakeSource source = Sample();
    Packed p = Pack(kSample, source);
    EXPECT_EQ(p.plan.setupList,
              "[Setup]\r\nTitle=Tamsel Writer\r\nPublisher=Tamsel Software\r\nAppExe=writer.exe\r\nDefaultDir=$(ProgramFiles)\\Tamsel Writer\r\n"
              "AppPath=$(AppPath)Help\r\nProtocol1=ncacn_ip_tcp,TCP/IP\r\n\r\n[Files]\r\n"
              "File1=1,,WRITER.EXE,WRITER.EXE,$(AppPath),,,3/7/2026 09:05:01,40960,1.2.3.4\r\n"
              "File2=1,,COMMON.DLL,COMMON.DLL,$(CommonFiles),$(DLLSELFREGISTER),$(Shared),3/7/2026 09:05:01,8192\r\n"
              "File3=1,,WRITER.REG,WRITER.REG,$(AppPath),WRITER.REG,,3/7/2026 09:05:01,80\r\n"
              "File4=1,,README.TXT,README.TXT,$(AppPath)Help,,,3/7/2026 09:05:01,7\r\n"
              "File5=1,,WRITER.HLP,WRITER.HLP,$(AppPath)Help,,,3/7/2026 09:05:01,5000\r\n"
              "File6=1,,\"a,b.txt\",\"a,b.txt\",$(AppPath),,,3/7/2026 09:05:01,12\r\n"
              "File7=1,,Readme~2.txt,Readme.txt,$(AppPath),,,3/7/2026 09:05:01,9\r\n"
              "File8=1,,MAIL.VBR,MAIL.VBR,$(AppPath),$(REMOTE),,3/7/2026 09:05:01,50\r\n"
              "Remote8=,,2\r\n");
    EXPECT_FALSE(p.plan.onDisks);
    ASSERT_EQ(p.plan.placed.size(), 4u + 8u);
    EXPECT_EQ(p.plan.placed[0].name, "SETUP.EXE");
    // Names are unique in the package: the second readme, of another folder, gets another one.
    EXPECT_EQ(p.plan.placed[7].name, "README.TXT");
    EXPECT_EQ(p.plan.placed[7].relative, "help\\README.TXT");
    EXPECT_EQ(p.plan.placed[10].name, "Readme~2.txt");
    EXPECT_EQ(p.plan.placed[10].relative, "Readme.txt");
}

// SETUP.LST as the profile reader gives it to Rigwell.
void Load(testing::FakeProfile& profile, const std::string& list, const std::string& file) {
    std::string section;
    for (const std::string& line : SplitLines(list)) {
        if (line.empty()) continue;
        if (line[0] == '[') {
            section = line.substr(1, line.size() - 2);
            continue;
        }
        size_t equals = line.find('=');
        profile.keys[{file, section, line.substr(0, equals)}] = line.substr(equals + 1);
    }
}

TEST(PlanPackage, RigwellReadsEveryLineOfTheListAsItWasMeant) {
    FakeSource source = Sample();
    source.folders[""]["BIG.DAT"] = 15000;
    std::string description = kSample;
    description.replace(description.find("[Files]\n") + 8, 0, "BIG.DAT=$(AppPath)Data\n");
    description.replace(description.find("\n[Files]"), 0, "\nDiskSize=20000\nDiskUnit=500");
    Packed p = Pack(description, source);
    ASSERT_TRUE(p.plan.onDisks);

    testing::FakeWorld world;
    world.StartedUp();
    world.run.g.DestinationDir = "C:\\APP\\";
    world.registry.keys[std::string("HKEY_LOCAL_MACHINE\\") + kCurrentVersionKey]["ProgramFilesDir"] =
        testing::FakeRegistry::Text("C:\\Program Files");
    Load(world.profile, p.plan.setupList, world.run.g.SetupListFile);
    EXPECT_EQ(ReadSetupKey(world.run, world.run.g.SetupListFile, "Setup", "Title"), "Tamsel Writer");

    // Each file as Rigwell reads it: its full line's fields, and the disks of all its lines.
    struct Read {
        std::string dest, dir, registration;
        bool shared;
        int32_t size;
        int16_t major;
        std::vector<int16_t> disks;
    };
    std::vector<Read> read;
    int lastLine = 0;
    FileLineInfo info;
    LinePass pass;
    for (int n = 1;; ++n) {
        bool more = false;
        auto ended = world.Ends([&] { more = ParseFileLine(world.run, "Files", n, info, pass); });
        ASSERT_FALSE(ended) << "line " << n << " refused: " << world.dialogue.shown.back().text;
        if (!more) break;
        if (!info.DestDir.empty())
            read.push_back({info.DestName, info.DestDir, info.Registration, info.IsShared, info.FileSize,
                            PartsOf(info.Version).Major, {}});
        EXPECT_EQ(info.DestName, read.back().dest) << "line " << n;
        EXPECT_EQ(info.FileDate, (CalendarDate{2026, 3, 7}));
        read.back().disks.push_back(info.DiskNumber);
        lastLine = n;
    }
    const std::string app = "C:\\APP\\";
    std::vector<std::string> dests;
    for (const Read& r : read) dests.push_back(r.dest);
    EXPECT_EQ(dests, (std::vector<std::string>{"BIG.DAT", "WRITER.EXE", "COMMON.DLL", "WRITER.REG", "README.TXT",
                                               "WRITER.HLP", "a,b.txt", "Readme.txt", "MAIL.VBR"}));
    // The kit and SETUP.LST leave less than the big file on disk 1; the program needs three disks.
    EXPECT_EQ(read[0].disks, (std::vector<int16_t>{1, 2}));
    EXPECT_EQ(read[0].dir, app + "Data\\");
    EXPECT_EQ(read[0].size, 15000);
    EXPECT_GE(read[1].disks.size(), 3u);
    EXPECT_EQ(read[1].major, 1);
    EXPECT_EQ(read[2].registration, "$(DLLSELFREGISTER)");
    EXPECT_TRUE(read[2].shared);
    EXPECT_EQ(read[2].major, kNoVersion) << "a version part above 32767 is left to the file itself";
    EXPECT_EQ(read[3].registration, "WRITER.REG");
    // The remote details are found under the number of the line the copy pass registers from.
    EXPECT_EQ(read.back().registration, "$(REMOTE)");
    EXPECT_EQ(ReadSetupKey(world.run, world.run.g.SetupListFile, "Files", "Remote" + std::to_string(lastLine)), ",,2");
}

TEST(PlanPackage, FilesFillTheDisksInOrderAndTooLargeOnesAreSplitOverTheNext) {
    FakeSource source;
    source.folders[""] = {{"A.DAT", 2000}, {"B.DAT", 25000}, {"C.DAT", 9000}, {"D.DAT", 100}};
    // 10000 a disk: the kit takes 8000 in units of 1000, and SETUP.LST 1000.
    const std::string description = "[Setup]\nTitle=T\nDiskSize=10000\nDiskUnit=1000\n[Files]\n"
                                    "A.DAT=$(AppPath)\nB.DAT=$(AppPath)\nC.DAT=$(AppPath),nosplit\nD.DAT=$(AppPath)\n";
    Packed p = Pack(description, source);
    std::vector<std::string> placed;
    for (const Placed& f : p.plan.placed)
        if (!f.relative.empty())
            placed.push_back(std::to_string(f.disk) + " " + f.name + " " + std::to_string(f.offset) + "+" +
                             std::to_string(f.length));
    EXPECT_EQ(placed, (std::vector<std::string>{
                          "1 A.DAT 0+1000",        // A.DAT does not fit the 1000 left: split,
                          "2 A.DAT.2 1000+1000",   // its rest opens disk 2;
                          "2 B.DAT 0+9000",        // B.DAT fills disk 2, all of disk 3, some of 4;
                          "3 B.DAT.2 9000+10000",
                          "4 B.DAT.3 19000+6000",
                          "5 C.DAT 0+9000",        // C.DAT may not be split: a disk of its own,
                          "5 D.DAT 0+100",         // and D.DAT fits beside it.
                      }));
    EXPECT_EQ(p.plan.disks, 5);
    EXPECT_NE(p.plan.setupList.find("File1=1,S,A.DAT,A.DAT,$(AppPath),,,"), std::string::npos);
    EXPECT_NE(p.plan.setupList.find("File2=2,,A.DAT.2,A.DAT\r\nFile3=2,S,B.DAT,B.DAT,"), std::string::npos);
    EXPECT_NE(p.plan.setupList.find("File4=3,S,B.DAT.2,B.DAT\r\nFile5=4,,B.DAT.3,B.DAT\r\nFile6=5,,C.DAT,"),
              std::string::npos);

    source.folders[""]["C.DAT"] = 10001;
    EXPECT_EQ(Refused(description, source),
              "t.rwp(8): C.DAT is 10001 bytes, larger than a disk (DiskSize 10000), and nosplit says it may not be split");
    EXPECT_EQ(Refused("[Setup]\nTitle=T\nDiskSize=8000\n[Files]\nD.DAT=$(AppPath)\n", source),
              "t.rwp(3): the setup programs and SETUP.LST take 8704 bytes of the first disk, more than the DiskSize of 8000");
}

TEST(PlanPackage, FaultsOfTheFilesAreRefusedAtTheirLine) {
    FakeSource source;
    source.folders[""] = {{"A.EXE", 10}, {"B.DLL", 10}, {"C.VBR", 10}, {"BIG", int64_t{1} << 31}};
    source.folders["sub"] = {{"A.EXE", 10}};
    const std::string head = "[Setup]\nTitle=T\n[Files]\n";
    const struct {
        std::string files;
        std::string message;
    } cases[] = {
        {"X.EXE=$(AppPath)\n", "t.rwp(4): \"X.EXE\" matches no file of the source folder"},
        {"none\\*.*=$(AppPath)\n", "t.rwp(4): the source folder has no folder none"},
        {"A.EXE=$(AppPath)\nsub\\A.EXE=$(AppPath)\n",
         "t.rwp(5): sub\\A.EXE and A.EXE would both be installed as $(AppPath)\\A.EXE"},
        {"BIG=$(AppPath)\n", "t.rwp(4): BIG is 2147483648 bytes; a file line holds at most 2147483647"},
        {"B.DLL=$(AppPath),register=$(EXESELFREGISTER)\n",
         "t.rwp(4): $(EXESELFREGISTER) registers programs (.EXE); B.DLL is not one"},
        {"B.DLL=$(AppPath),register=B.REG\n",
         "t.rwp(4): register=B.REG names a registration-data file that the package does not install beside B.DLL"},
        {"C.VBR=$(AppPath),register=$(REMOTE)\n", "t.rwp(4): C.VBR registers as $(REMOTE) but has no line in [Remote]"},
        {"B.DLL=$(AppPath)\n[Remote]\nB.DLL=a,b,1\n", "t.rwp(6): B.DLL is no file of the package registered as $(REMOTE)"},
        {"C.VBR=$(AppPath),register=$(REMOTE)\n[Remote]\nC.VBR=,b,1\n",
         "t.rwp(6): the user is asked for what the remote line leaves out, and chooses among [Protocols], which is empty"},
        {"A.EXE=$(AppPath)" + std::string(240, 'x') + "\n",
         "t.rwp(4): the file line of A.EXE is 288 characters long; Rigwell reads at most 254"},
    };
    for (const auto& c : cases) EXPECT_EQ(Refused(head + c.files, source), c.message) << c.files;
    EXPECT_EQ(Refused("[Setup]\nTitle=T\nAppExe=Z.EXE\n[Files]\nA.EXE=$(AppPath)\n", source),
              "t.rwp(3): AppExe names Z.EXE, which no line of [Files] installs");
}

}  // namespace
}  // namespace rigwell::pack
