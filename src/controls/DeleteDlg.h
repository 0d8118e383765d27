// The confirmation of delete, wipe, archive test and checksum verification: the question, OK, Cancel
// and the queue buttons of the operation dialogs; Shift+Enter confirms too.
#pragma once

#include "controls/ButtonForm.h"

#include <cstdint>
#include <string_view>

namespace controls
{

class TfrmDeleteDlg : public TfrmButtonForm
{
public:
    explicit TfrmDeleteDlg(const filesources::IFileSourceRef& fileSource);

    void FormKeyDown(std::uint16_t& key, unsigned shift);

    framework::Label* lblMessage;

protected:
    void ApplyLayout() override;
};

// True for OK (the queue buttons close with OK too); `queueId` is the queue chosen, 0 for none.
bool ShowDeleteDialog(std::string_view message, const filesources::IFileSourceRef& fileSource, int32_t& queueId);

} // namespace controls
