// The window a long text search of the viewer shows once it has run a second: how far it came and
// "Cancel", which stops the search between two of its slices.
#pragma once

#include "platform/framework/ExtControls.h"
#include "platform/framework/Form.h"
#include "platform/framework/StdControls.h"

#include <windows.h>

#include <chrono>
#include <cstdint>

namespace viewer
{

class TfrmViewerSearchProgress : public framework::Form
{
public:
    // `owner` is disabled while the window shows, so that no command of it runs inside the search.
    explicit TfrmViewerSearchProgress(HWND owner);
    ~TfrmViewerSearchProgress() override;

    // The search's progress between two slices: false once Cancel was pressed. The window shows after
    // the first second; from then on the windows' messages are handled here.
    bool Step(int64_t done, int64_t total);
    bool Cancelled() const noexcept { return m_cancelled; }

    framework::Label* lblSearching = nullptr;
    framework::ProgressBar* pbSearch = nullptr;
    framework::Button* btnCancel = nullptr;

private:
    HWND m_owner;
    bool m_ownerDisabled = false;
    bool m_cancelled = false;
    std::chrono::steady_clock::time_point m_started = std::chrono::steady_clock::now();
};

} // namespace viewer
