// The Help menu: the help file at its contents or at the technical-support topic, and the
// version line of the About box.
#pragma once

#include "base/dialogue.h"

#include <string>

namespace postvane {

inline constexpr int kTechnicalSupportTopic = 200;

class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    // False when the help system cannot be called.
    virtual bool ShowContents() = 0;
    virtual bool ShowPopup(int topic) = 0;
};

enum class HelpRequest { Contents, TechnicalSupport };

// Shows the help asked for; reports when the help system cannot be called. True when the
// help file is open afterwards.
bool ShowHelp(HelpRequest request, HelpViewer& viewer, Dialogue& dialogue);

// "v " followed by the major version, "." and the minor version.
std::string VersionText(int major, int minor);

// Element numbers of the AboutBox; Label(i) is kLabel + i.
namespace about_ctl {
inline constexpr int kImage1 = 100;
inline constexpr int kLabel = 110;
inline constexpr int kCmd0 = 130;
}  // namespace about_ctl

}  // namespace postvane
