// SetupScr and PrefScr as objects with fields: the caller fills the fields, runs the dialog,
// and reads the fields back. Neither dialog knows the store: what Save does with the fields is
// the caller's step, which the dialog runs while it is still open, so a step that fails (and
// reports why) keeps it open.
#pragma once

#include "base/dialogue.h"
#include "settings/setup_dialog.h"

#include <windows.h>

#include <functional>

namespace postvane {

template <class Fields>
using SaveStep = std::function<bool(const Fields& fields, Dialogue& boxes)>;

struct SetupScr {
    SetupFields fields;  // in: what it opens with; out: what the operator left in it
    // Modal over `owner` until it is closed; true when it was closed by Save. Cancel closes it
    // only with all three fields filled.
    bool Run(HWND owner, const SaveStep<SetupFields>& save);
};

struct PrefScr {
    PreferenceFields fields;
    // Modal over `owner` until it is closed; true when it was closed by Save.
    bool Run(HWND owner, const SaveStep<PreferenceFields>& save);
};

}  // namespace postvane
