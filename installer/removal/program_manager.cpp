/*
 * Deletes items and groups of the Program Manager over a DDE link. Both deletions take the same
 * path: put the name into a form that can be sent, connect, list the group, and only then send
 * commands. The listing comes from the Program Manager or, when it gives no answer, from the
 * group's folder among the Start-menu programs. It lets the caller tell a thing already gone from
 * a failure.
 */
#include "removal/program_manager.h"

#include "core/text.h"
#include "removal/removal_texts.h"
#include "removal/undo_plan.h"

#include <algorithm>
#include <utility>

namespace rigwell::removal {

// The characters ")", "," and "]" would end an argument or a command early, so a name with one of
// them is quoted. If it holds a quote as well, it cannot be sent and nothing is returned.
std::optional<std::string> ProgManArgument(std::string_view name) {
    if (name.find_first_of("),]") == std::string_view::npos) return std::string(name);
    if (name.find('"') != std::string_view::npos) return std::nullopt;
    return Quoted(name);
}

std::vector<std::string> GroupItems(std::string_view listing) {
    std::vector<std::string> items;
    bool first = true;
    for (size_t start = 0; start < listing.size();) {
        size_t end = listing.find_first_of("\r\n", start);
        std::string_view line = listing.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // Steps over one character only, so a CR LF pair leaves an empty line between its halves,
        // which is skipped next.
        start = end == std::string_view::npos ? listing.size() : end + 1;
        if (line.empty()) continue;
        if (std::exchange(first, false)) continue;  // the group itself
        std::string_view name;
        // A quoted name may hold commas: a line starting with "Read, me" in quotes gives Read, me.
        // Without a closing quote the rest of the line is the name.
        if (line.front() == '"') {
            size_t close = line.find('"', 1);
            name = line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
        } else {
            name = line.substr(0, line.find(','));
        }
        items.emplace_back(name);
    }
    return items;
}

ProgramManagerSession::~ProgramManagerSession() {
    if (connected_) dde_.Disconnect();
}

bool ProgramManagerSession::Connected() {
    // The connection is tried once per session; a failure is remembered and not tried again.
    if (!std::exchange(tried_, true)) connected_ = dde_.Connect();
    return connected_;
}

// Sends a request over the link, so Connected must have returned true before.
ProgramManagerSession::Listing ProgramManagerSession::Group(const std::string& group) {
    Listing listing;
    if (std::optional<std::string> answer = dde_.Request(group)) {
        listing.state = Listing::Listed;
        listing.items = GroupItems(*answer);
        return listing;
    }
    // A Program Manager of the newer shells may not list a group; it keeps each group as a
    // folder of the Start-menu programs, with a link for each item.
    std::string programs = system_.ProgramsFolder();
    std::optional<std::string> folder = ShellName(group);
    // The folder is used only if its name is exactly the group's; otherwise the state is left as
    // it was.
    if (programs.empty() || !folder || *folder != group) return listing;
    std::vector<std::string> names;
    Result listed = system_.ListDirectory(programs + "\\" + *folder, names);
    if (listed.outcome == Outcome::Missing) listing.state = Listing::Missing;
    if (listed.outcome != Outcome::Done) return listing;
    listing.state = Listing::Listed;
    for (const std::string& name : names) {
        // A file that is no link still counts as an item and keeps its group from being deleted.
        bool link = name.size() > 4 && EqualNoCase(std::string_view(name).substr(name.size() - 4), ".lnk");
        listing.items.push_back(link ? name.substr(0, name.size() - 4) : name);
    }
    return listing;
}

Result ProgramManagerSession::DeleteItem(const std::string& group, const std::string& item) {
    std::optional<std::string> groupArgument = ProgManArgument(group);
    std::optional<std::string> itemArgument = ProgManArgument(item);
    if (!groupArgument || !itemArgument) return {Outcome::Failed, kReasonCannotSendName};
    if (!Connected()) return {Outcome::Failed, kReasonNoProgramManager};
    Listing listing = Group(group);
    if (listing.state == Listing::Missing) return {Outcome::Missing, ""};
    // A group that could not be listed passes this test, and the deletion is tried all the same.
    if (listing.state == Listing::Listed &&
        std::none_of(listing.items.begin(), listing.items.end(), [&](const std::string& i) { return EqualNoCase(i, item); }))
        return {Outcome::Missing, ""};
    // DeleteItem names no group and works on the active one, so ShowGroup must succeed first; if
    // it fails, the second command is not sent.
    if (!dde_.Execute("[ShowGroup(" + *groupArgument + ", 1)]") || !dde_.Execute("[DeleteItem(" + *itemArgument + ")]"))
        return {Outcome::Failed, kReasonProgramManagerRefused};
    return {};
}

Result ProgramManagerSession::DeleteGroup(const std::string& group) {
    std::optional<std::string> argument = ProgManArgument(group);
    if (!argument) return {Outcome::Failed, kReasonCannotSendName};
    if (!Connected()) return {Outcome::Failed, kReasonNoProgramManager};
    Listing listing = Group(group);
    if (listing.state == Listing::Missing) return {Outcome::Missing, ""};
    // The DeleteGroup command takes a group's items with it, so a group whose contents are unknown
    // is left alone.
    if (listing.state == Listing::Unknown) return {Outcome::Failed, kReasonGroupNotListed};
    if (!listing.items.empty()) return {Outcome::NotEmpty, ""};
    if (!dde_.Execute("[DeleteGroup(" + *argument + ")]")) return {Outcome::Failed, kReasonProgramManagerRefused};
    return {};
}

}  // namespace rigwell::removal
