/*
 * Turns a help request into one call on the viewer and a false answer into one error message; the
 * caller gets that answer back.
 */
#include "editing/help_menu.h"

namespace postvane {

bool ShowHelp(HelpRequest request, HelpViewer& viewer, Dialogue& dialogue) {
    bool shown = request == HelpRequest::Contents ? viewer.ShowContents() : viewer.ShowPopup(kTechnicalSupportTopic);
    if (!shown) dialogue.Message("Error loading Postvane Help file", "Error", kIconStop);
    return shown;
}

std::string VersionText(int major, int minor) { return "v " + std::to_string(major) + "." + std::to_string(minor); }

}  // namespace postvane
