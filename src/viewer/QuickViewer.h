// The quick view of the file panels with the viewer control: a text (any file that is neither a
// folder nor a picture) is shown by a TViewerControl in text mode without a caret, so the panel pages,
// scrolls and selects through a file of any size; folders and pictures stay the stand-in's.
#pragma once

#include "fileviews/QuickViewer.h"
#include "viewer/ViewerControl.h"

#include <string>

namespace viewer
{

class TQuickViewer : public fileviews::TQuickViewStandIn
{
public:
    TQuickViewer();
    TViewerControl& Control() noexcept { return *m_control; }

protected:
    void ShowText(const std::string& fileName) override;
    void HideText() override;

private:
    TViewerControl* m_control = nullptr;
};

// The quick view makes a TQuickViewer from now on.
void InstallQuickViewer();

} // namespace viewer
