#include "files/remote_line.h"

#include "files/setup_list.h"
#include "base/messages.h"

namespace rigwell {

bool ReadRemoteLine(Run& run, const std::string& section, int32_t lineNumber, RegEntry& entry) {
    Globals& g = run.g;
    std::string value = ReadSetupKey(run, g.SetupListFile, section, "Remote" + std::to_string(lineNumber));
    if (value.empty()) return false;
    size_t position = 0;
    bool failed = false;
    // An empty field is a comma right away; a field that NextFileField finds empty is not.
    auto field = [&](std::string& into) {
        if (position < value.size() && value[position] == ',') {
            into.clear();
            return;
        }
        into = NextFileField(value, position, failed);
    };
    field(entry.NetworkAddress);
    // The address goes to the registration tool in double quotes, which one of its own would end.
    if (entry.NetworkAddress.find('"') != std::string::npos) failed = true;
    if (!failed) {
        ++position;
        field(entry.ProtocolSequence);
    }
    if (!failed) {
        ++position;
        std::string rest = position < value.size() ? value.substr(position) : "";
        if (rest.size() == 1 && rest[0] >= '0' && rest[0] <= '6') {
            entry.AuthLevel = static_cast<int16_t>(rest[0] - '0');
            return true;
        }
    }
    std::string message = g.SetupListFile + g.LF2 + LoadResText(run, kTextInvalidLine) + g.LF2 +
                          LoadResText(run, kTextSection) + section + g.LF + value;
    SetupMessage(run, message, kIconStop, g.AppTitle);
    QuitSetup(run, Form::frmRigwell, kExitFailure);
    return false;
}

}  // namespace rigwell
