// The sort dialog: a list of texts (the multi-rename presets) put in order by dragging, or sorted
// alphabetically by its button.
#pragma once

#include "controls/OSForms.h"
#include "platform/framework/StdControls.h"

#include <string>
#include <vector>

namespace foundation
{
class TIniPropStorageEx;
}

namespace multirename
{

class TfrmSortAnything : public controls::TModalForm
{
public:
    TfrmSortAnything();

    void FormCreate();
    bool SaveProperties();
    void btnSortClick();
    // The selected items dropped at `point` of the list (its client coordinates).
    void lbSortAnythingDragDrop(framework::Point point);

    framework::Label* lblSortAnything;
    framework::ListBox* lbSortAnything;
    framework::Panel* ButtonPanel;
    framework::Button* btnSort;
    framework::Button* btnOK;
    framework::Button* btnCancel;

private:
    foundation::TIniPropStorageEx* m_storage = nullptr;
};

// The dialog's modal result; `list` takes the new order only on OK.
int ShowSortAnything(framework::Component* owner, const std::string& caption, std::vector<std::string>& list);

} // namespace multirename
