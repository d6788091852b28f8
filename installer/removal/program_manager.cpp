#include "removal/program_manager.h"

#include "base/run_error.h"
#include "base/text.h"
#include "removal/removal_texts.h"
#include "removal/undo_plan.h"
#include "system/program_group.h"

#include <algorithm>
#include <utility>

namespace rigwell::removal {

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
    if (connected_) IgnoreErrors([&] { dde_.CloseLink(); });
}

bool ProgramManagerSession::Connected() {
    if (!std::exchange(tried_, true))
        connected_ = IgnoreErrors([&] {
            dde_.SetLinkTopic(kProgramManagerTopic);
            dde_.OpenManualLink();
            dde_.SetLinkTimeout(kProgramManagerTimeout);
        });
    return connected_;
}

bool ProgramManagerSession::Execute(const std::string& command) {
    return IgnoreErrors([&] { dde_.LinkExecute(command); });
}

ProgramManagerSession::Listing ProgramManagerSession::Group(const std::string& group) {
    Listing listing;
    const std::string name = PMName(group);
    std::string answer;
    if (IgnoreErrors([&] { answer = dde_.LinkRequest(name); })) {
        listing.state = Listing::Listed;
        listing.items = GroupItems(answer);
        return listing;
    }
    // A Program Manager of the newer shells may not list a group; it keeps each group as a
    // folder of the Start-menu programs, with a link for each item.
    std::string programs = system_.ProgramsFolder();
    std::optional<std::string> folder = ShellName(name);
    if (programs.empty() || !folder || *folder != name) return listing;
    std::vector<std::string> names;
    Result listed = system_.ListDirectory(programs + "\\" + *folder, names);
    if (listed.outcome == Outcome::Missing) listing.state = Listing::Missing;
    if (listed.outcome != Outcome::Done) return listing;
    listing.state = Listing::Listed;
    for (const std::string& entry : names) {
        bool link = entry.size() > 4 && EqualNoCase(std::string_view(entry).substr(entry.size() - 4), ".lnk");
        listing.items.push_back(link ? entry.substr(0, entry.size() - 4) : entry);
    }
    return listing;
}

Result ProgramManagerSession::DeleteItem(const std::string& group, const std::string& item) {
    if (!Connected()) return {Outcome::Failed, kReasonNoProgramManager};
    Listing listing = Group(group);
    if (listing.state == Listing::Missing) return {Outcome::Missing, ""};
    const std::string name = PMName(item);
    if (listing.state == Listing::Listed &&
        std::none_of(listing.items.begin(), listing.items.end(), [&](const std::string& i) { return EqualNoCase(i, name); }))
        return {Outcome::Missing, ""};
    if (!Execute("[ShowGroup(" + PMArgument(group) + ", 1)]") || !Execute("[DeleteItem(" + PMArgument(item) + ")]"))
        return {Outcome::Failed, kReasonProgramManagerRefused};
    return {};
}

Result ProgramManagerSession::DeleteGroup(const std::string& group) {
    if (!Connected()) return {Outcome::Failed, kReasonNoProgramManager};
    Listing listing = Group(group);
    if (listing.state == Listing::Missing) return {Outcome::Missing, ""};
    if (listing.state == Listing::Unknown) return {Outcome::Failed, kReasonGroupNotListed};
    if (!listing.items.empty()) return {Outcome::NotEmpty, ""};
    if (!Execute("[DeleteGroup(" + PMArgument(group) + ")]")) return {Outcome::Failed, kReasonProgramManagerRefused};
    return {};
}

}  // namespace rigwell::removal
