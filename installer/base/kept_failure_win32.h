// A failure met in a window procedure must not unwind through the system's frames that called
// the procedure. The procedure keeps it here (the first one, until it is raised) and ends the
// modal loops of ours it can end; the next of our calls that the system returns from raises
// it: a dialog's ShowModal, a message box, a pump of pending messages, a call that showed or
// painted a window. So it is raised from the loop that was running, and travels on through our
// own frames to the routine that handles errors.
#pragma once

#include <exception>

namespace rigwell {

void KeepWindowFailure(std::exception_ptr failure);
void RaiseWindowFailure();

}  // namespace rigwell
