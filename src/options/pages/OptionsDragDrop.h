// The drag-and-drop page: the confirmation after a drop of files, and how text dropped into a panel
// becomes a file, with the clipboard formats in the order the user prefers them.
#pragma once

#include "options/OptionsEditor.h"
#include "platform/framework/StdControls.h"

#include <string>
#include <vector>

namespace options
{

class TfrmOptionsDragDrop : public TOptionsEditor
{
public:
    static const TOptionsEditorClass kClass;
    TfrmOptionsDragDrop();

    // Moves the selected item to the place of the item at `point`, or to the end below the items.
    void lbMostDesiredTextFormatDragDrop(framework::Point point);

    framework::CheckBox* cbShowConfirmationDialog;
    framework::GroupBox* gbTextDragAndDropRelatedOptions;
    framework::Label* lblMostDesiredTextFormat1;
    framework::Label* lblMostDesiredTextFormat2;
    framework::ListBox* lbMostDesiredTextFormat;
    framework::CheckBox* cbDragAndDropAskFormatEachTime;
    framework::Label* lblWarningForAskFormat;
    framework::CheckBox* cbDragAndDropTextAutoFilename;
    framework::CheckBox* cbDragAndDropSaveUnicodeTextInUFT8;

protected:
    void Init() override;
    void Load() override;
    TOptionsSaveFlags Save() override;
    bool SignatureFromControls() override;
    uint32_t ExtraSignature(uint32_t seed) override;

private:
    std::vector<std::string> m_displayNames; // in the formats' table order
};

} // namespace options
