// A DDE client link to another application, as the installer talks to Program Manager: the
// link topic names the application and the topic ("PROGMAN|PROGMAN"); a manual link is
// opened, takes commands and requests, and is closed again. Failures are run-time errors.
#pragma once

#include <cstdint>
#include <string>

namespace rigwell {

class DdeLink {
public:
    virtual ~DdeLink() = default;
    // "application|topic"; an error while the link is open.
    virtual void SetLinkTopic(const std::string& applicationAndTopic) = 0;
    // Starts the conversation; an error when no application answers the topic.
    virtual void OpenManualLink() = 0;
    // How long each later command may take, in tenths of a second.
    virtual void SetLinkTimeout(int32_t tenths) = 0;
    // An error when the link is not open, the command is refused or not answered in time.
    virtual void LinkExecute(const std::string& command) = 0;
    // The item's data as text; an error as for LinkExecute.
    virtual std::string LinkRequest(const std::string& item) = 0;
    // Ends the conversation; nothing happens when none is open.
    virtual void CloseLink() = 0;
    // Lets the window messages that are waiting be handled.
    virtual void DoEvents() = 0;
};

}  // namespace rigwell
