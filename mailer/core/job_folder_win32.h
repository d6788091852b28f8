// The job files' folder: Postvane in the user's local application data. It is the user's own,
// so a standard user may write there and other users of the machine may not read the board
// password in Temp.cfg. Sends of the user take turns with the job files (the window's and
// those from the command line): one holds them from writing them until its runner has ended.
#pragma once

#include "base/handles_win32.h"
#include "core/mail_dispatch.h"

#include <string>

namespace postvane {

class UserJobFolder : public JobFolder {
public:
    // `folder`, when given, is used in place of the user's (for tests).
    explicit UserJobFolder(std::string folder = "");

    // Empty when the system names no local application data for the user.
    std::string Path() override;
    // Creates the folder when it is missing.
    void Write(const std::string& name, const std::string& bytes) override;
    void Claim() override;
    void Release() override;

    // Deletes Temp.cfg and then Temp.msg, ignoring failures; nothing while another send holds
    // them.
    void DeleteJobFiles();

private:
    std::string folder_;
    win::KernelHandle turn_;  // the mutex the sends take turns with
    int claims_ = 0;
};

}  // namespace postvane
