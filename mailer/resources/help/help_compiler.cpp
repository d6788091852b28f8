// Builds Postvane.hlp from our help source. A small compiler for the part of the Windows help
// format that the program needs: uncompressed topic blocks, a title, a contents topic, topics
// reached by context string (|CONTEXT) and by number (|CTXOMAP), headings, plain paragraphs and
// jumps between topics. It runs on the build machine.
//
//   help_compiler SOURCE OUTPUT
//
// Source lines:
//   ; comment
//   .title TEXT                       the help file's title
//   .topic CONTEXT [NUMBER] TITLE     starts a topic; the first one is the contents
//   # TEXT                            a heading
//   TEXT                              a paragraph; lines until a blank line are joined
// In paragraph and heading text, [words](CONTEXT) is a jump to another topic.
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// ---- The source ---------------------------------------------------------------------------

struct Run {
    std::string text;
    std::string jump;  // context of the topic it jumps to, or empty
};

struct Paragraph {
    bool heading = false;
    std::vector<Run> runs;
};

struct Topic {
    std::string context;
    std::optional<int32_t> number;
    std::string title;
    std::vector<Paragraph> paragraphs;
    int line = 0;
};

struct HelpSource {
    std::string title;
    std::vector<Topic> topics;
};

class SourceError : public std::runtime_error {
public:
    SourceError(int line, const std::string& what) : std::runtime_error(what), line_(line) {}
    int line() const { return line_; }

private:
    int line_;
};

bool IsContextChar(char ch) {
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '.' ||
           ch == '_';
}

std::string Trimmed(const std::string& s) {
    size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

std::vector<Run> ParseRuns(const std::string& text, int line) {
    std::vector<Run> runs;
    size_t at = 0;
    while (at < text.size()) {
        size_t open = text.find('[', at);
        if (open == std::string::npos) {
            runs.push_back({text.substr(at), ""});
            break;
        }
        size_t close = text.find("](", open);
        size_t end = close == std::string::npos ? close : text.find(')', close);
        if (end == std::string::npos) throw SourceError(line, "a jump is written [words](context)");
        if (open > at) runs.push_back({text.substr(at, open - at), ""});
        std::string words = text.substr(open + 1, close - open - 1);
        std::string context = text.substr(close + 2, end - close - 2);
        if (words.empty() || context.empty()) throw SourceError(line, "a jump needs words and a context");
        runs.push_back({words, context});
        at = end + 1;
    }
    return runs;
}

HelpSource Parse(std::istream& in) {
    HelpSource source;
    std::string pending;  // the paragraph being collected
    int pendingLine = 0;
    auto flush = [&] {
        if (pending.empty()) return;
        if (source.topics.empty()) throw SourceError(pendingLine, "text before the first .topic");
        source.topics.back().paragraphs.push_back({false, ParseRuns(pending, pendingLine)});
        pending.clear();
    };

    std::string raw;
    for (int line = 1; std::getline(in, raw); ++line) {
        std::string text = Trimmed(raw);
        if (text.empty()) {
            flush();
        } else if (text[0] == ';') {
            continue;
        } else if (text.rfind(".title ", 0) == 0) {
            flush();
            source.title = Trimmed(text.substr(7));
        } else if (text.rfind(".topic ", 0) == 0) {
            flush();
            std::istringstream words(text.substr(7));
            Topic topic;
            topic.line = line;
            words >> topic.context;
            std::string word;
            words >> word;
            if (!word.empty() && std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; })) {
                topic.number = std::stoi(word);
                word.clear();
            }
            std::string rest;
            std::getline(words, rest);
            topic.title = Trimmed(word + rest);
            if (topic.context.empty() || !std::all_of(topic.context.begin(), topic.context.end(), IsContextChar))
                throw SourceError(line, "a context is made of letters, digits, '.' and '_'");
            if (topic.title.empty()) throw SourceError(line, "a topic needs a title");
            source.topics.push_back(std::move(topic));
        } else if (text[0] == '.') {
            throw SourceError(line, "unknown command " + text.substr(0, text.find(' ')));
        } else if (text[0] == '#') {
            flush();
            if (source.topics.empty()) throw SourceError(line, "text before the first .topic");
            source.topics.back().paragraphs.push_back({true, ParseRuns(Trimmed(text.substr(1)), line)});
        } else {
            if (pending.empty()) pendingLine = line;
            else pending += ' ';
            pending += text;
        }
    }
    flush();
    return source;
}

// The hash by which the help system finds a topic's context string.
int32_t ContextHash(const std::string& context) {
    uint32_t hash = 0;
    for (char ch : context) {
        uint32_t value = 0;
        if (ch >= 'A' && ch <= 'Z') value = static_cast<uint32_t>(ch - 'A' + 17);
        else if (ch >= 'a' && ch <= 'z') value = static_cast<uint32_t>(ch - 'a' + 17);
        else if (ch >= '1' && ch <= '9') value = static_cast<uint32_t>(ch - '0');
        else if (ch == '0') value = 10;
        else if (ch == '.') value = 12;
        else if (ch == '_') value = 13;
        hash = hash * 43 + value;
    }
    return static_cast<int32_t>(hash);
}

void Check(const HelpSource& source) {
    if (source.title.empty()) throw SourceError(1, "the help file needs a .title");
    if (source.topics.empty()) throw SourceError(1, "the help file needs at least one .topic");
    std::map<int32_t, std::string> hashes;
    std::set<int32_t> numbers;
    for (const Topic& t : source.topics) {
        auto [it, fresh] = hashes.emplace(ContextHash(t.context), t.context);
        if (!fresh) throw SourceError(t.line, "context " + t.context + " is used twice or hashes like " + it->second);
        if (t.number && !numbers.insert(*t.number).second)
            throw SourceError(t.line, "topic number " + std::to_string(*t.number) + " is used twice");
        if (t.paragraphs.empty()) throw SourceError(t.line, "topic " + t.context + " has no text");
    }
    for (const Topic& t : source.topics)
        for (const Paragraph& p : t.paragraphs)
            for (const Run& r : p.runs)
                if (!r.jump.empty() && hashes.find(ContextHash(r.jump)) == hashes.end())
                    throw SourceError(t.line, "topic " + t.context + " jumps to the unknown context " + r.jump);
}

// ---- Bytes ----------------------------------------------------------------------------------

using Bytes = std::string;

void Put8(Bytes& out, uint32_t v) { out += static_cast<char>(v & 0xFF); }
void Put16(Bytes& out, uint32_t v) {
    Put8(out, v);
    Put8(out, v >> 8);
}
void Put32(Bytes& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
void Set32(Bytes& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
void PutText(Bytes& out, const std::string& s) {
    out += s;
    out += '\0';
}
// The format's variable-length numbers: the low bit of the first byte tells the short form
// (value * 2) from the long one (value * 2 + 1); the signed long is biased by half its range.
void PutCompressedUnsigned16(Bytes& out, uint32_t v) {
    if (v < 0x80) Put8(out, v * 2);
    else Put16(out, v * 2 + 1);
}
void PutCompressedSigned16(Bytes& out, int v) {
    if (v >= -0x40 && v < 0x40) Put8(out, static_cast<uint32_t>(v * 2 + 0x80));
    else Put16(out, static_cast<uint32_t>(v * 2 + 0x8001));
}
void PutCompressedSigned32(Bytes& out, int32_t v) {
    if (v >= -0x4000 && v < 0x4000) Put16(out, static_cast<uint32_t>(v * 2 + 0x8000));
    else Put32(out, static_cast<uint32_t>(v) * 2 + 0x80000001u);
}

constexpr uint32_t kNone = 0xFFFFFFFF;

// ---- |TOPIC ---------------------------------------------------------------------------------

constexpr size_t kBlockSize = 4096;  // uncompressed topic blocks
constexpr size_t kBlockHeader = 12;
constexpr size_t kBlockData = kBlockSize - kBlockHeader;
constexpr size_t kLinkHeader = 21;

constexpr uint8_t kTopicHeaderRecord = 0x02;
constexpr uint8_t kDisplayRecord = 0x20;

enum Font : uint16_t { kBodyFont = 0, kHeadingFont = 1 };
constexpr int kSpaceBelow = 12;  // in half points: 6 points between paragraphs

struct Record {
    uint8_t type;
    Bytes data1;              // after the link header
    Bytes data2;              // text
    uint32_t characters = 0;  // what the paragraph counts in topic offsets
};

// A paragraph's texts and its formatting commands alternate: each text is followed by one
// command, and the commands end with 0xFF.
Record DisplayRecord(const Paragraph& p, const std::map<std::string, int32_t>& hashOf) {
    Bytes formats;
    Bytes texts;
    std::string text;  // what goes before the next command
    uint32_t characters = 0;
    auto command = [&](uint8_t code) {
        PutText(texts, text);
        characters += static_cast<uint32_t>(text.size());
        text.clear();
        Put8(formats, code);
    };
    command(0x80);  // font
    Put16(formats, p.heading ? kHeadingFont : kBodyFont);
    for (const Run& r : p.runs) {
        if (r.jump.empty()) {
            text += r.text;
            continue;
        }
        // A jump to the topic of a context hash, up to the end mark.
        command(0xE3);
        Put32(formats, static_cast<uint32_t>(hashOf.at(r.jump)));
        text = r.text;
        command(0x89);
    }
    command(0x82);  // end of paragraph
    ++characters;
    command(0xFF);

    Record r{kDisplayRecord, {}, texts, characters};
    PutCompressedSigned32(r.data1, static_cast<int32_t>(texts.size()));
    PutCompressedUnsigned16(r.data1, characters);
    Put8(r.data1, 0x00);  // paragraph header: two unknown bytes and an id
    Put8(r.data1, 0x80);
    Put16(r.data1, 0);
    Put16(r.data1, 0x0004);  // the space below follows
    PutCompressedSigned16(r.data1, kSpaceBelow);
    r.data1 += formats;
    return r;
}

uint32_t TopicPos(size_t at) {
    return static_cast<uint32_t>(((at / kBlockData) << 14) + kBlockHeader + at % kBlockData);
}

struct TopicFile {
    Bytes blocks;
    std::vector<uint32_t> topicOffsets;  // of each topic
};

TopicFile BuildTopics(const HelpSource& source) {
    std::map<std::string, int32_t> hashOf;
    for (const Topic& t : source.topics) hashOf[t.context] = ContextHash(t.context);

    std::vector<Record> records;
    for (const Topic& t : source.topics) {
        records.push_back({kTopicHeaderRecord, Bytes(28, '\0'), t.title, 0});
        for (const Paragraph& p : t.paragraphs) records.push_back(DisplayRecord(p, hashOf));
    }

    // Where each record lands, and the topic offsets: block number * 0x8000 plus the characters
    // of the paragraphs that start earlier in the same block.
    std::vector<size_t> at(records.size());
    size_t cursor = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        at[i] = cursor;
        cursor += kLinkHeader + records[i].data1.size() + records[i].data2.size();
    }
    TopicFile out;
    std::vector<uint32_t> recordOffset(records.size());
    size_t block = SIZE_MAX;
    uint32_t characters = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        if (at[i] / kBlockData != block) {
            block = at[i] / kBlockData;
            characters = 0;
        }
        recordOffset[i] = static_cast<uint32_t>(block * 0x8000 + characters);
        if (records[i].type == kTopicHeaderRecord) out.topicOffsets.push_back(recordOffset[i]);
        else characters += records[i].characters;
    }

    // Topic headers: size, browse sequence (none), number, regions and the next header.
    std::vector<size_t> headers;
    for (size_t i = 0; i < records.size(); ++i)
        if (records[i].type == kTopicHeaderRecord) headers.push_back(i);
    for (size_t h = 0; h < headers.size(); ++h) {
        size_t i = headers[h];
        size_t next = h + 1 < headers.size() ? headers[h + 1] : records.size();
        size_t end = next < records.size() ? at[next] : cursor;
        Bytes& d = records[i].data1;
        Set32(d, 0, static_cast<uint32_t>(end - at[i]));
        Set32(d, 4, kNone);
        Set32(d, 8, kNone);
        Set32(d, 12, static_cast<uint32_t>(h));
        Set32(d, 16, kNone);
        Set32(d, 20, recordOffset[i]);
        Set32(d, 24, next < records.size() ? TopicPos(at[next]) : kNone);
    }

    Bytes stream;
    for (size_t i = 0; i < records.size(); ++i) {
        const Record& r = records[i];
        uint32_t data1 = static_cast<uint32_t>(kLinkHeader + r.data1.size());
        Put32(stream, static_cast<uint32_t>(data1 + r.data2.size()));
        Put32(stream, static_cast<uint32_t>(r.data2.size()));
        Put32(stream, i ? TopicPos(at[i - 1]) : kNone);
        Put32(stream, i + 1 < records.size() ? TopicPos(at[i + 1]) : kNone);
        Put32(stream, data1);
        Put8(stream, r.type);
        stream += r.data1;
        stream += r.data2;
    }

    // Cut the stream into blocks, each led by the positions of the links around it.
    size_t blockCount = stream.size() / kBlockData + 1;
    for (size_t b = 0; b < blockCount; ++b) {
        uint32_t lastInPrevious = kNone, firstHere = kNone, lastHeader = kNone;
        for (size_t i = 0; i < records.size(); ++i) {
            size_t rb = at[i] / kBlockData;
            if (b > 0 && rb == b - 1) lastInPrevious = TopicPos(at[i]);
            if (rb == b && firstHere == kNone) firstHere = TopicPos(at[i]);
            if (rb <= b && records[i].type == kTopicHeaderRecord) lastHeader = TopicPos(at[i]);
        }
        Put32(out.blocks, lastInPrevious);
        Put32(out.blocks, firstHere);
        Put32(out.blocks, lastHeader);
        Bytes data = stream.substr(std::min(stream.size(), b * kBlockData), kBlockData);
        data.resize(kBlockData, '\0');
        out.blocks += data;
    }
    return out;
}

// ---- The other internal files ---------------------------------------------------------------

Bytes SystemFile(const HelpSource& source, uint32_t contentsOffset) {
    Bytes out;
    Put16(out, 0x036C);  // magic
    Put16(out, 21);      // format version of the 3.1 compiler
    Put16(out, 1);
    Put32(out, 0);       // generation date: left out, so builds are the same
    Put16(out, 0);       // uncompressed topic blocks of 4K
    auto record = [&](uint16_t type, const Bytes& data) {
        Put16(out, type);
        Put16(out, static_cast<uint32_t>(data.size()));
        out += data;
    };
    Bytes title;
    PutText(title, source.title);
    record(1, title);
    Bytes contents;
    Put32(contents, contentsOffset);
    record(3, contents);
    return out;
}

Bytes FontFile() {
    constexpr size_t kFaceLength = 32;
    Bytes out;
    Put16(out, 1);                            // face names
    Put16(out, 2);                            // descriptors
    Put16(out, 8);                            // face names' offset
    Put16(out, static_cast<uint32_t>(8 + kFaceLength));  // descriptors' offset
    Bytes face = "MS Sans Serif";
    face.resize(kFaceLength, '\0');
    out += face;
    auto descriptor = [&](uint8_t attributes, uint8_t halfPoints) {
        Put8(out, attributes);
        Put8(out, halfPoints);
        Put8(out, 3);  // family: swiss
        Put16(out, 0);  // face 0
        Put8(out, 0);  Put8(out, 0); Put8(out, 0);        // text black
        Put8(out, 0xFF); Put8(out, 0xFF); Put8(out, 0xFF);  // background white
    };
    descriptor(0, 20);  // body: 10 point
    descriptor(1, 24);  // heading: 12 point bold
    return out;
}

// A B+ tree of one leaf page.
Bytes OneLeafTree(uint16_t flags, uint16_t pageSize, const char* structure, const std::vector<Bytes>& entries) {
    Bytes page;
    for (const Bytes& e : entries) page += e;
    if (page.size() + 8 > pageSize) throw std::runtime_error("too many entries for one page");
    Bytes out;
    Put16(out, 0x293B);
    Put16(out, flags);
    Put16(out, pageSize);
    Bytes s = structure;
    s.resize(16, '\0');
    out += s;
    Put16(out, 0);       // must be zero
    Put16(out, 0);       // page splits
    Put16(out, 0);       // root page
    Put16(out, 0xFFFF);  // must be -1
    Put16(out, 1);       // pages
    Put16(out, 1);       // levels
    Put32(out, static_cast<uint32_t>(entries.size()));
    Put16(out, static_cast<uint32_t>(pageSize - 8 - page.size()));  // unused bytes
    Put16(out, static_cast<uint32_t>(entries.size()));
    Put16(out, 0xFFFF);  // previous page
    Put16(out, 0xFFFF);  // next page
    page.resize(pageSize - 8, '\0');
    out += page;
    return out;
}

Bytes ContextFile(const HelpSource& source, const std::vector<uint32_t>& offsets) {
    std::vector<std::pair<int32_t, uint32_t>> rows;
    for (size_t i = 0; i < source.topics.size(); ++i) rows.emplace_back(ContextHash(source.topics[i].context), offsets[i]);
    std::sort(rows.begin(), rows.end());
    std::vector<Bytes> entries;
    for (auto [hash, offset] : rows) {
        Bytes e;
        Put32(e, static_cast<uint32_t>(hash));
        Put32(e, offset);
        entries.push_back(e);
    }
    return OneLeafTree(0x0002, 0x0800, "L4", entries);
}

Bytes MapFile(const HelpSource& source, const std::vector<uint32_t>& offsets) {
    std::vector<std::pair<int32_t, uint32_t>> rows;
    for (size_t i = 0; i < source.topics.size(); ++i)
        if (source.topics[i].number) rows.emplace_back(*source.topics[i].number, offsets[i]);
    std::sort(rows.begin(), rows.end());
    Bytes out;
    Put16(out, static_cast<uint32_t>(rows.size()));
    for (auto [number, offset] : rows) {
        Put32(out, static_cast<uint32_t>(number));
        Put32(out, offset);
    }
    return out;
}

// The whole file: header, the internal files each behind its own small header, and the
// directory of internal files last.
Bytes HelpFile(const HelpSource& source) {
    TopicFile topics = BuildTopics(source);
    std::map<std::string, Bytes> files = {
        {"|CONTEXT", ContextFile(source, topics.topicOffsets)},
        {"|CTXOMAP", MapFile(source, topics.topicOffsets)},
        {"|FONT", FontFile()},
        {"|SYSTEM", SystemFile(source, topics.topicOffsets.front())},
        {"|TOPIC", topics.blocks},
    };
    Bytes out(16, '\0');
    auto internal = [&](const Bytes& data) {
        uint32_t offset = static_cast<uint32_t>(out.size());
        Put32(out, static_cast<uint32_t>(9 + data.size()));  // reserved, with this header
        Put32(out, static_cast<uint32_t>(data.size()));      // used
        Put8(out, 4);
        out += data;
        return offset;
    };
    std::vector<Bytes> directory;  // std::map keeps the names in the order the tree needs
    for (const auto& [name, data] : files) {
        Bytes e;
        PutText(e, name);
        Put32(e, internal(data));
        directory.push_back(e);
    }
    uint32_t directoryAt = internal(OneLeafTree(0x0402, 0x0400, "z4", directory));
    Set32(out, 0, 0x00035F3F);
    Set32(out, 4, directoryAt);
    Set32(out, 8, kNone);  // no free blocks
    Set32(out, 12, static_cast<uint32_t>(out.size()));
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: help_compiler SOURCE OUTPUT\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << argv[1] << ": cannot be read\n";
        return 1;
    }
    try {
        HelpSource source = Parse(in);
        Check(source);
        Bytes file = HelpFile(source);
        std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
        out.write(file.data(), static_cast<std::streamsize>(file.size()));
        if (!out) {
            std::cerr << argv[2] << ": cannot be written\n";
            return 1;
        }
    } catch (const SourceError& e) {
        std::cerr << argv[1] << ":" << e.line() << ": " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << argv[1] << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}
