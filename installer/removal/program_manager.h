// Program Manager's items and groups removed through its DDE conversation: an item only when
// its group holds it, a group only when it is empty. Names are sent as the installer sent
// them when it made the groups and items.
#pragma once

#include "base/dde_link.h"
#include "removal/removal_ports.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rigwell::removal {

// The item names in Program Manager's answer to a request for a group: a line for the
// group, then one line for each item whose first field is the item's name.
std::vector<std::string> GroupItems(std::string_view listing);

class ProgramManagerSession {
public:
    ProgramManagerSession(DdeLink& dde, RemovalSystem& system) : dde_(dde), system_(system) {}
    ProgramManagerSession(const ProgramManagerSession&) = delete;
    ProgramManagerSession& operator=(const ProgramManagerSession&) = delete;
    ~ProgramManagerSession();

    // Missing when the group does not hold the item.
    Result DeleteItem(const std::string& group, const std::string& item);
    // NotEmpty while the group holds an item.
    Result DeleteGroup(const std::string& group);

private:
    struct Listing {
        enum { Missing, Listed, Unknown } state = Unknown;
        std::vector<std::string> items;
    };
    bool Connected();
    bool Execute(const std::string& command);
    Listing Group(const std::string& group);

    DdeLink& dde_;
    RemovalSystem& system_;
    bool tried_ = false;
    bool connected_ = false;
};

}  // namespace rigwell::removal
