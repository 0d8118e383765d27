// The bars above a file list: the address and path bar of every view, with its clickable path parts,
// history and hot-list clicks and in-place path editor; the label both of its lines use; and the
// fixed sort header of the grid views that have no column headers of their own.
#pragma once

#include "fileviews/FileViewHeaderLogic.h"
#include "platform/framework/Application.h"
#include "platform/framework/HeaderControl.h"
#include "platform/framework/ImageList.h"
#include "platform/framework/StdControls.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace fileviews
{

class TFileView;

// The path editor. A plain edit until the program's path editor with folder completion is there;
// only this alias names the control.
using TPathEditControl = framework::Edit;

// What the header asks of the main window: the directory history menu (cm_ViewHistory) and the
// directory hot list at the cursor (cm_DirHotList "position=cursor"). Unset: nothing happens.
struct TFileViewHeaderHooks
{
    std::function<void(TFileView& view)> viewHistory;
    std::function<void(TFileView& view)> dirHotList;
    // Stores a new size of the path font (Ctrl+wheel over a path line). Unset: the size stays.
    std::function<void(int size)> setPathFontSize;
    // The sort arrows at the icon size: image 0 ascending, 1 descending. Unset: no arrows.
    std::function<void(framework::ImageList& images, int size)> loadSortArrows;
};
void SetFileViewHeaderHooks(TFileViewHeaderHooks hooks);
const TFileViewHeaderHooks& FileViewHeaderHooks();

class TPathLabel : public framework::Control
{
public:
    explicit TPathLabel(bool allowHighlight);

    void SetActive(bool active);
    bool Active() const noexcept { return m_active; }
    framework::Color GetColor(int index) const { return m_colors.at(static_cast<size_t>(index)); }
    void SetColor(int index, framework::Color color);
    const std::string& SelectedDir() const noexcept { return m_highlight.selectedDir; }
    const TPathHighlight& Highlighted() const noexcept { return m_highlight; }
    bool AllowHighlight = false;
    int LeftSpacing = 3;

    // Recomputes the part under the last mouse position.
    void Highlight();
    // The mouse moved to `x` (client coordinates): what a mouse move does.
    void MouseMovedTo(int x);
    int TextWidth(std::string_view text) const;

    framework::Size MeasureContent(int widthLimit) const override;
    bool CanFocus() const override { return false; }

protected:
    void Paint(framework::Canvas& canvas) override;
    void OnMouseMove(unsigned shift, framework::Point point) override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    void TextChanged() override;

private:
    bool m_active = false;
    TPathHighlight m_highlight;
    int m_mouseX = 0;
    bool m_mouseInside = false;
    std::array<framework::Color, 4> m_colors;
};

class TFileViewHeader : public framework::Panel
{
public:
    explicit TFileViewHeader(TFileView& fileView);

    void UpdateAddressLabel();
    void UpdatePathLabel();
    void UpdateColors();
    void UpdateFont();
    void SetActive(bool active);
    void ShowPathEdit();

    TPathLabel& AddressLabel() const noexcept { return *m_addressLabel; }
    TPathLabel& PathLabel() const noexcept { return *m_pathLabel; }
    TPathEditControl& PathEdit() const noexcept { return *m_pathEdit; }
    framework::Timer& HistoryTimer() const noexcept { return *m_historyTimer; }

    // The handlers, callable as the events call them.
    void PathLabelClick();
    void PathLabelDblClick();
    void PathLabelMouseUp(framework::MouseButton button);
    void AddressLabelClick();
    // Enter in the path editor; false when the path could not be entered (the editor stays open).
    bool PathEditEnter();
    void PathEditHide();
    std::string HintText() const;

private:
    // Walks `oldPath` up to `selectedDir` and puts the cursor on the child on that way.
    void SelectChildOnTheWay(std::string oldPath, const std::string& selectedDir);

    TFileView& m_fileView;
    TPathLabel* m_addressLabel = nullptr;
    TPathLabel* m_pathLabel = nullptr;
    TPathEditControl* m_pathEdit = nullptr;
    framework::Timer* m_historyTimer = nullptr;
};

// The header of a view with panels; null for others.
TFileViewHeader* HeaderOf(TFileView& view);

class TFileViewFixedHeader : public framework::HeaderControl
{
public:
    explicit TFileViewFixedHeader(TFileView& fileView);

    void UpdateSorting(const TFileSortings& sortings);
    void SectionClick(int section, unsigned shift);
    const std::array<TSortDirection, kFixedHeaderSectionCount>& Directions() const noexcept { return m_directions; }

protected:
    void OnMouseDown(const framework::MouseEvent& event) override;
    void OnMouseMove(unsigned shift, framework::Point point) override;
    void OnMouseUp(const framework::MouseEvent& event) override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    void ScaleDesign(int toDpi, int fromDpi) override;

private:
    void UpdateState(framework::Point point);

    TFileView& m_fileView;
    std::unique_ptr<framework::ImageList> m_images;
    std::array<TSortDirection, kFixedHeaderSectionCount> m_directions{};
    bool m_down = false;
    bool m_mouseInside = false;
    int m_downIndex = -1;
};

} // namespace fileviews
