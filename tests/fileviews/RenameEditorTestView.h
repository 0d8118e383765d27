// The test view with a cell per file, with the rename editor laid over the cursor file's row as the
// grid views lay it, and a look at the editor's state for the tests and the screenshot.
#pragma once

#include "MainCtrlTestView.h"
#include "fileviews/RenameEditor.h"

#include <string>

namespace fileviewstest
{

class TRenameTestView : public TMainCtrlTestView
{
public:
    using TMainCtrlTestView::TMainCtrlTestView;

    void UpdateRenameFileEditPosition() override
    {
        TMainCtrlTestView::UpdateRenameFileEditPosition();
        if (!IsRenameEditorVisible())
            return;
        const framework::Rect cell = Grid().CellRect(0, GetActiveFileIndex());
        m_renameEditor->SetBounds(cell.left, cell.top, cell.Width(), cell.Height());
    }

    TEditButtonEx& Editor() const { return *m_renameEditor; }
    bool EditorShown() const { return IsRenameEditorVisible(); }
    const filesources::TFile* RenameTarget() const { return m_renameFile.get(); }
    std::string SelectedText() const { return m_renameEditor->Field().SelText(); }
    using TFileView::IsWatching;
};

} // namespace fileviewstest
