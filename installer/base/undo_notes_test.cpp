#include "base/undo_notes.h"

#include <gtest/gtest.h>

namespace rigwell {

void PrintTo(const UndoNote& n, std::ostream* out) {
    *out << "{" << static_cast<int>(n.kind) << ", \"" << n.path << "\", \"" << n.second << "\"";
    if (n.value) *out << ", " << n.value->type << ":" << n.value->data.size() << " bytes";
    *out << "}";
}

namespace {

using Kind = UndoNote::Kind;

struct NoteCase {
    const char* name;
    UndoNote note;
    std::string text;
};

void PrintTo(const NoteCase& c, std::ostream* out) { *out << c.name; }

class Notes : public ::testing::TestWithParam<NoteCase> {};

TEST_P(Notes, ReadBackAsWritten) {
    const NoteCase& c = GetParam();
    EXPECT_EQ(UndoNoteText(c.note), c.text);
    EXPECT_EQ(ParseUndoNote(c.text), c.note);
}

const char kShared[] = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";

INSTANTIATE_TEST_SUITE_P(
    Kinds, Notes,
    ::testing::Values(
        NoteCase{"CountThatWasNot", {Kind::OldValue, kShared, "C:\\Common\\S.DLL", std::nullopt},
                 std::string("Old value none of \"") + kShared + "\", \"C:\\Common\\S.DLL\""},
        NoteCase{"NumberWithEveryByte",
                 {Kind::OldValue, kShared, "C:\\Common\\S.DLL", StoredValue{4, std::string("\x01\x00\xFF\x7F", 4)}},
                 std::string("Old value 4:0100FF7F of \"") + kShared + "\", \"C:\\Common\\S.DLL\""},
        // A value name may hold quotes, commas and the words of the note itself.
        NoteCase{"TextUnderAnOddName",
                 {Kind::OldValue, "HKEY_CURRENT_USER\\Software\\A, B", "Say \"of\", \"x\"", StoredValue{1, std::string("a\0", 2)}},
                 "Old value 1:6100 of \"HKEY_CURRENT_USER\\Software\\A, B\", \"Say \"of\", \"x\"\""},
        NoteCase{"EmptyTextOfTheDefaultValue", {Kind::OldValue, "HKEY_CURRENT_USER\\X", "", StoredValue{1, ""}},
                 "Old value 1: of \"HKEY_CURRENT_USER\\X\", \"\""},
        NoteCase{"KeyExisted", {Kind::KeyExisted, "", "", std::nullopt}, "The key was there before"},
        NoteCase{"NewKey", {Kind::NewKey, "", "", std::nullopt}, "The key is new"},
        NoteCase{"FolderExisted", {Kind::FolderExisted, "", "", std::nullopt}, "The folder was there before"},
        NoteCase{"NewFolder", {Kind::NewFolder, "", "", std::nullopt}, "The folder is new"},
        NoteCase{"BackingUp", {Kind::BackingUp, "C:\\Program Files\\A as B\\F.TXT", "C:\\T\\RUN1.BAK\\1.BAK", std::nullopt},
                 "Backing up \"C:\\Program Files\\A as B\\F.TXT\" as \"C:\\T\\RUN1.BAK\\1.BAK\""},
        NoteCase{"Kept", {Kind::Kept, "C:\\A\\F.TXT", "C:\\T\\RUN1.BAK\\1.BAK", std::nullopt},
                 "Kept \"C:\\A\\F.TXT\" as \"C:\\T\\RUN1.BAK\\1.BAK\""},
        NoteCase{"NewFile", {Kind::NewFile, "C:\\A\\F.TXT", "", std::nullopt}, "New file \"C:\\A\\F.TXT\""},
        NoteCase{"TempFile", {Kind::TempFile, "C:\\TEMP\\RWSPLIT.TMP", "", std::nullopt}, "Temporary file \"C:\\TEMP\\RWSPLIT.TMP\""},
        NoteCase{"InstallCallInAnEmptyDirectory", {Kind::InstallCall, "C:\\A B\\", "", std::nullopt},
                 "Install call in \"C:\\A B\\\""},
        NoteCase{"InstallCallBesidesTwoCopies",
                 {Kind::InstallCall, "C:\\A\\", "", std::nullopt, {"VER1A2B.TMP", "ver 3, besides.tmp"}},
                 "Install call in \"C:\\A\\\" besides \"VER1A2B.TMP\", \"ver 3, besides.tmp\""}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(UndoNotes, OtherNotesAndBrokenOnesAreNone) {
    for (const char* text : {"File was not found or was an older version -- new file copied",
                             "File currently on disk was already up to date", "", "The key is new ",
                             "Old value 4:0100FF7 of \"K\", \"N\"", "Old value 4:01G0 of \"K\", \"N\"",
                             "Old value :01 of \"K\", \"N\"", "Old value x:01 of \"K\", \"N\"",
                             "Old value 99999999999:01 of \"K\", \"N\"", "Old value none of \"K\"",
                             "Old value none \"K\", \"N\"", "Kept \"C:\\A\" as C:\\B", "Kept \"C:\\A\"\" as \"C:\\B\"",
                             "Backing up \"C:\\A\"", "New file C:\\A", "New file \"C:\\\"A\"",
                             "Install call in C:\\A", "Install call in \"C:\\A\" besides", "Install call in \"C:\\A\" besides \"x",
                             "Install call in \"C:\\A\" besides \"x\", y"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ParseUndoNote(text), std::nullopt);
    }
}

TEST(UndoNotes, TheInstallCallsTemporaryCopiesAreVerAnythingDotTmp) {
    for (const char* name : {"ver9e90.tmp", "VER1A2B.TMP", "Ver.x.Tmp"}) EXPECT_TRUE(IsInstallCallTemp(name)) << name;
    for (const char* name : {"VER1A2B.TMP.BAK", "XVER1.TMP", "RWSPLIT.TMP", "ver1.tm"})
        EXPECT_FALSE(IsInstallCallTemp(name)) << name;
}

}  // namespace
}  // namespace rigwell
