// The drop-down list of drives that opens under a panel's drive button: a borderless string grid over
// the main window, one row per drive with its icon, name, label, file system and space, chosen by
// mouse, arrows or the drive's letter. It reports the chosen drive and the panel it was opened for.
#pragma once

#include "foundation/DriveRecord.h"
#include "platform/framework/Grids.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace drives
{
class TDrivesList;
}

namespace mainwindow
{

class TDrivesListPopup : public framework::StringGrid
{
public:
    TDrivesListPopup();

    // The list shown; not owned. Refills while the popup is visible.
    void UpdateDrivesList(const drives::TDrivesList* list);
    // The optional label, file-system and space columns by the drive-list column setting.
    void UpdateView(int32_t options);
    // Fills, sizes and shows the popup with its top-left corner at `point` of the parent's client area,
    // on the row of `driveIndex` (the spacer row when it is outside the list), and takes the focus.
    void Show(framework::Point point, int32_t panel, int driveIndex);
    // Hides it without choosing.
    void ClosePopup();

    int32_t Panel() const noexcept { return m_panel; }
    int DriveCount() const;
    // The drive of the cursor's row, -1 on the spacer row.
    int CurrentDrive() const;

    std::function<void(TDrivesListPopup&, int driveIndex, int32_t panel)> OnDriveSelected;
    std::function<void(TDrivesListPopup&)> OnClose;
    // The shell's drive menu at a screen point; the callback runs when the menu has closed.
    std::function<void(const foundation::TDrive& drive, framework::Point screenPoint, std::function<void()> closed)>
        onDriveContextMenu;

    bool WantsKey(std::uint16_t key, unsigned shift) const override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void Paint(framework::Canvas& canvas) override;
    bool OnKeyDown(std::uint16_t& key, unsigned shift) override;
    bool OnKeyPress(std::string& character) override;
    void OnMouseDown(const framework::MouseEvent& event) override;
    void OnMouseMove(unsigned shift, framework::Point point) override;
    void OnMouseUp(const framework::MouseEvent& event) override;
    void OnExit() override;
    bool SelectCell(int col, int row) override;
    void DrawCellContent(framework::Canvas& canvas, int col, int row, const framework::Rect& rect,
                         unsigned state) override;

private:
    void Fill();
    void SizeToContent();
    void MoveToRow(int row);
    void ChooseRow(int row);
    void ShowContextMenu(int row, framework::Point screenPoint);
    // The drive row under a client point, -1 elsewhere (the spacer row included).
    int DriveRowAt(framework::Point point) const;

    const drives::TDrivesList* m_drives = nullptr;
    int32_t m_panel = 0;
    std::vector<std::string> m_shortcuts;
    std::vector<std::unique_ptr<framework::Bitmap>> m_icons;
    std::array<bool, 5> m_columns{true, true, true, true, true};
    // Lets the cursor reach the spacer row while the popup is being placed.
    bool m_allowSpacer = false;
    bool m_inMenu = false;
    int m_iconSize = 16;
};

} // namespace mainwindow
