#include "base/undo_notes.h"

#include "base/text.h"

namespace rigwell {

namespace {

constexpr std::string_view kOldValue = "Old value ";
constexpr std::string_view kOf = " of ";
constexpr std::string_view kNone = "none";
constexpr std::string_view kBackingUp = "Backing up ";
constexpr std::string_view kKept = "Kept ";
constexpr std::string_view kAs = " as ";
constexpr std::string_view kNewFile = "New file ";
constexpr std::string_view kInstallCall = "Install call in ";
constexpr std::string_view kBesides = " besides ";
constexpr std::string_view kTempFile = "Temporary file ";

// The notes that are a fixed text.
constexpr std::pair<UndoNote::Kind, std::string_view> kPlain[] = {
    {UndoNote::Kind::KeyExisted, "The key was there before"},
    {UndoNote::Kind::NewKey, "The key is new"},
    {UndoNote::Kind::FolderExisted, "The folder was there before"},
    {UndoNote::Kind::NewFolder, "The folder is new"},
};

std::string Hex(std::string_view bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

int HexDigit(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

// "none", or the type in decimal, ":" and the data in upper-case hexadecimal.
std::optional<std::optional<StoredValue>> ParseValue(std::string_view text) {
    if (text == kNone) return std::optional<StoredValue>();
    size_t colon = text.find(':');
    if (colon == 0 || colon == std::string_view::npos || colon > 10 || (text.size() - colon - 1) % 2) return std::nullopt;
    StoredValue value;
    uint64_t type = 0;
    for (char ch : text.substr(0, colon)) {
        if (ch < '0' || ch > '9') return std::nullopt;
        type = type * 10 + static_cast<uint64_t>(ch - '0');
    }
    if (type > 0xFFFFFFFFull) return std::nullopt;
    value.type = static_cast<uint32_t>(type);
    for (size_t i = colon + 1; i < text.size(); i += 2) {
        int high = HexDigit(text[i]), low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        value.data += static_cast<char>(high * 16 + low);
    }
    return std::optional<StoredValue>(std::move(value));
}

// Q(a) + " as " + Q(b), neither holding a double quote.
std::optional<std::pair<std::string, std::string>> PathAsPath(std::string_view text) {
    size_t split = text.find(std::string("\"") + std::string(kAs) + "\"");
    if (split == std::string_view::npos) return std::nullopt;
    auto first = QuotedField(text.substr(0, split + 1));
    auto second = QuotedField(text.substr(split + kAs.size() + 1));
    if (!first || !second) return std::nullopt;
    return std::pair{*first, *second};
}

bool Begins(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

}  // namespace

std::string UndoNoteText(const UndoNote& note) {
    using Kind = UndoNote::Kind;
    switch (note.kind) {
    case Kind::OldValue:
        return std::string(kOldValue) +
               (note.value ? std::to_string(note.value->type) + ":" + Hex(note.value->data) : std::string(kNone)) +
               std::string(kOf) + Quoted(note.path) + ", " + Quoted(note.second);
    case Kind::BackingUp: return std::string(kBackingUp) + Quoted(note.path) + std::string(kAs) + Quoted(note.second);
    case Kind::Kept: return std::string(kKept) + Quoted(note.path) + std::string(kAs) + Quoted(note.second);
    case Kind::NewFile: return std::string(kNewFile) + Quoted(note.path);
    case Kind::TempFile: return std::string(kTempFile) + Quoted(note.path);
    case Kind::InstallCall: {
        std::string text = std::string(kInstallCall) + Quoted(note.path);
        for (size_t i = 0; i < note.names.size(); ++i) text += (i ? ", " : std::string(kBesides)) + Quoted(note.names[i]);
        return text;
    }
    default:
        for (const auto& [kind, text] : kPlain)
            if (kind == note.kind) return std::string(text);
        return "";
    }
}

std::optional<UndoNote> ParseUndoNote(std::string_view text) {
    using Kind = UndoNote::Kind;
    for (const auto& [kind, plain] : kPlain)
        if (text == plain) return UndoNote{kind, "", "", std::nullopt, {}};
    UndoNote note;
    if (Begins(text, kOldValue)) {
        std::string_view rest = text.substr(kOldValue.size());
        size_t of = rest.find(kOf);
        if (of == std::string_view::npos) return std::nullopt;
        auto value = ParseValue(rest.substr(0, of));
        auto names = QuotedPair(rest.substr(of + kOf.size()));
        if (!value || !names) return std::nullopt;
        return UndoNote{Kind::OldValue, names->first, names->second, *value, {}};
    }
    for (auto [kind, prefix] : {std::pair{Kind::BackingUp, kBackingUp}, std::pair{Kind::Kept, kKept}}) {
        if (!Begins(text, prefix)) continue;
        auto paths = PathAsPath(text.substr(prefix.size()));
        if (!paths) return std::nullopt;
        return UndoNote{kind, paths->first, paths->second, std::nullopt, {}};
    }
    for (auto [kind, prefix] : {std::pair{Kind::NewFile, kNewFile}, std::pair{Kind::TempFile, kTempFile}}) {
        if (!Begins(text, prefix)) continue;
        auto path = QuotedField(text.substr(prefix.size()));
        if (!path) return std::nullopt;
        return UndoNote{kind, *path, "", std::nullopt, {}};
    }
    if (Begins(text, kInstallCall)) {
        std::string_view rest = text.substr(kInstallCall.size());
        size_t besides = rest.find(std::string("\"") + std::string(kBesides) + "\"");
        auto dir = QuotedField(rest.substr(0, besides == std::string_view::npos ? rest.size() : besides + 1));
        if (!dir) return std::nullopt;
        UndoNote call{Kind::InstallCall, *dir};
        if (besides == std::string_view::npos) return call;
        // Names of files, none of which holds a double quote, between ", ".
        for (rest = rest.substr(besides + 1 + kBesides.size());;) {
            size_t end = rest.find("\", \"");
            auto name = QuotedField(rest.substr(0, end == std::string_view::npos ? rest.size() : end + 1));
            if (!name) return std::nullopt;
            call.names.push_back(*name);
            if (end == std::string_view::npos) return call;
            rest = rest.substr(end + 3);
        }
    }
    return std::nullopt;
}

bool IsInstallCallTemp(std::string_view name) {
    return name.size() >= 7 && EqualNoCase(name.substr(0, 3), "VER") && EqualNoCase(name.substr(name.size() - 4), ".TMP");
}

std::optional<std::string> QuotedField(std::string_view data) {
    if (data.size() < 2 || data.front() != '"' || data.back() != '"') return std::nullopt;
    std::string_view inner = data.substr(1, data.size() - 2);
    if (inner.find('"') != std::string_view::npos) return std::nullopt;
    return std::string(inner);
}

std::optional<std::pair<std::string, std::string>> QuotedPair(std::string_view data) {
    if (data.empty() || data.front() != '"') return std::nullopt;
    size_t split = data.find("\", \"", 1);
    if (split == std::string_view::npos) return std::nullopt;
    std::string_view first = data.substr(1, split - 1);
    std::string_view rest = data.substr(split + 4);
    if (first.find('"') != std::string_view::npos || rest.empty() || rest.back() != '"') return std::nullopt;
    return std::pair{std::string(first), std::string(rest.substr(0, rest.size() - 1))};
}

}  // namespace rigwell
