/*
 * Implements the strips above a file list: labels that show the path and address and let a
 * directory in them be clicked, an edit box for typing a path, and a column header that changes
 * the sorting. The mouse position decides which part of a label is highlighted, and a click hands
 * that directory to the view. The view holds the path, address and sorting, and the controls here
 * are refreshed from it. A click on the unhighlighted path waits on a timer, so that a double
 * click can cancel it. Actions that belong to the main window go through one set of hooks shared
 * by all headers, each tested before it is called.
 */
#include "fileviews/FileViewHeader.h"

#include "config/SettingsUtils.h"
#include "filesources/FileSourceUtil.h"
#include "filesources/VfsModuleList.h"
#include "filesources/archives/ArchiveFileSource.h"
#include "fileviews/ColumnSets.h"
#include "fileviews/FileView.h"
#include "fileviews/FileViewSettings.h"
#include "foundation/FilePrimitives.h"
#include "foundation/PathUtils.h"
#include "foundation/PathVariables.h"
#include "platform/framework/Handles.h"

#include <windows.h>

namespace fileviews
{

using framework::Color;

namespace
{

// Most hooks are looked up at the moment of use and may be set late. loadSortArrows is the
// exception: TFileViewFixedHeader reads it in its constructor, so it must be set before such a
// header is built.
TFileViewHeaderHooks s_hooks;

Color ToFrameworkColor(config::TColor color)
{
    // A plain cast, which holds only as long as both types store a colour in the same layout.
    return static_cast<Color>(color);
}

// Cuts spaces and control characters, that is bytes below 33, from both ends and leaves those in
// between. The cast to unsigned char keeps UTF-8 bytes of 128 and more from counting as negative
// and being cut. Text made up of such characters alone gives an empty string.
std::string TrimControlChars(std::string_view text)
{
    size_t first = 0;
    size_t last = text.size();
    while (first < last && static_cast<unsigned char>(text[first]) < 33)
        ++first;
    while (last > first && static_cast<unsigned char>(text[last - 1]) < 33)
        --last;
    return std::string(text.substr(first, last - first));
}

config::TPathColors CurrentPathColors()
{
    static config::TColorThemes s_defaults;
    config::TColorThemes* themes = FileViewObjects().colorThemes;
    return (themes != nullptr ? *themes : s_defaults).PathColors();
}

} // namespace

void SetFileViewHeaderHooks(TFileViewHeaderHooks hooks)
{
    // Replaces the whole set, so a hook left empty in the new one is switched off.
    s_hooks = std::move(hooks);
}

const TFileViewHeaderHooks& FileViewHeaderHooks()
{
    return s_hooks;
}

// TPathLabel

TPathLabel::TPathLabel(bool allowHighlight)
    : AllowHighlight(allowHighlight)
    , m_colors{framework::kColorHighlight, framework::kColorHighlightText, framework::kColorBtnFace,
               framework::kColorBtnText}
{
    SetActive(false);
}

void TPathLabel::SetActive(bool active)
{
    m_active = active;
    Invalidate();
}

void TPathLabel::SetColor(int index, Color color)
{
    // Indexes 0 and 1 are background and text when active, 2 and 3 the same when inactive. Any
    // other index, negative ones included, makes at() throw.
    m_colors.at(static_cast<size_t>(index)) = color;
    SetActive(m_active);
}

int TPathLabel::TextWidth(std::string_view text) const
{
    // Measured as Paint draws, so that the part under the mouse is the part drawn there.
    if (text.empty())
        return 0;
    framework::WindowDc screen(nullptr);
    framework::Canvas canvas(screen.Get(), Dpi());
    canvas.SetFont(GetFont());
    return canvas.TextWidth(text);
}

framework::Size TPathLabel::MeasureContent(int) const
{
    // The height comes from a sample text and not from the label's own, so an empty label keeps
    // the height of a line.
    return {LeftSpacing + TextWidth(Text()), MeasureText("Wg", framework::TextSingleLine).height};
}

void TPathLabel::Highlight()
{
    TPathHighlight found =
        ComputePathHighlight(Text(), m_mouseX, LeftSpacing, [this](std::string_view part) { return TextWidth(part); });
    // Only the start is compared, which saves a repaint while the mouse moves within one part.
    // Whoever changes the text must reset m_highlight first, or a new part with the same start
    // would be taken for the old one.
    if (found.start == m_highlight.start)
        return;
    SetCursor(found.start != -1 ? framework::kCursorHand : framework::kCursorDefault);
    m_highlight = std::move(found);
    Invalidate();
}

void TPathLabel::MouseMovedTo(int x)
{
    m_mouseX = x;
    if (AllowHighlight)
        Highlight();
}

void TPathLabel::OnMouseMove(unsigned shift, framework::Point point)
{
    Control::OnMouseMove(shift, point);
    MouseMovedTo(point.x);
}

void TPathLabel::OnMouseEnter()
{
    Control::OnMouseEnter();
    m_mouseInside = true;
    if (!AllowHighlight)
        return;
    SetCursor(framework::kCursorDefault);
    POINT cursor{};
    ::GetCursorPos(&cursor);
    // Entering brings no position with it, so Windows is asked for the cursor's place, which is
    // then converted to the label's coordinates.
    m_mouseX = ScreenToClient({cursor.x, cursor.y}).x;
    Highlight();
}

void TPathLabel::OnMouseLeave()
{
    Control::OnMouseLeave();
    m_mouseInside = false;
    m_highlight = {};
    SetCursor(framework::kCursorDefault);
    Invalidate();
}

void TPathLabel::TextChanged()
{
    Control::TextChanged();
    if (m_mouseInside && AllowHighlight)
    {
        // The path can change under a mouse that stands still. The reset makes Highlight treat its
        // result as new, and it searches at the last known position.
        m_highlight = {};
        Highlight();
    }
    Invalidate();
}

void TPathLabel::Paint(framework::Canvas& canvas)
{
    // The highlighted part further down swaps these two colours.
    const Color back = m_colors[m_active ? 0 : 2];
    const Color fore = m_colors[m_active ? 1 : 3];
    const framework::Rect client = ClientRect();
    canvas.SetFont(GetFont());
    canvas.FillRect(client, back);
    const std::string text = Text();
    // Centres the line: in a client height of 20, a text 14 high starts at 3. Empty text is
    // measured by the sample instead.
    const int top = (client.Height() - canvas.TextHeight(text.empty() ? std::string_view("Wg") : text)) / 2;
    canvas.SetBrushStyle(framework::BrushStyle::Clear);
    canvas.SetTextColor(fore);
    canvas.TextOut(LeftSpacing, top, text);
    if (m_highlight.start != -1)
    {
        canvas.SetBrushStyle(framework::BrushStyle::Solid);
        canvas.SetBrushColor(fore);
        canvas.SetTextColor(back);
        // Placed by the font drawn with now: the one measured with when the mouse moved may have
        // changed since (scaling, activation).
        const int width = canvas.TextWidth(m_highlight.text);
        // selectedDir runs from the beginning of the path to the end of the highlighted part, so
        // its width less that of the part gives the left edge. With a spacing of 4, a directory 60
        // wide and a part 35 wide, the part starts at 29.
        const int start = LeftSpacing + canvas.TextWidth(m_highlight.selectedDir) - width;
        canvas.FillRect({start, top, start + width, top + canvas.TextHeight("Wg")});
        canvas.SetBrushStyle(framework::BrushStyle::Clear);
        canvas.TextOut(start, top, m_highlight.text);
    }
}

// TFileViewHeader

TFileViewHeader::TFileViewHeader(TFileView& fileView)
    : m_fileView(fileView)
{
    SetAlign(framework::Align::Top);
    SetBevelInner(framework::Bevel::None);
    SetBevelOuter(framework::Bevel::None);
    SetShowCaption(false);
    SetAutoSize(true);

    // Starts without highlighting; the onMouseEnter handler below decides about it each time the
    // mouse comes in.
    m_addressLabel = &Add<TPathLabel>(false);
    m_addressLabel->SetAlign(framework::Align::Top);
    m_addressLabel->SetAutoSize(true);
    m_addressLabel->Hide();
    m_pathLabel = &Add<TPathLabel>(true);
    m_pathLabel->SetAlign(framework::Align::Top);
    m_pathLabel->SetAutoSize(true);
    m_pathEdit = &Add<TPathEditControl>();
    m_pathEdit->Hide();
    m_pathEdit->SetTabStop(false);
    m_historyTimer = &Make<framework::Timer>();
    m_historyTimer->SetInterval(250);
    m_historyTimer->SetEnabled(false);

    m_historyTimer->onTimer = [this](framework::Timer& timer)
    {
        // Stopped before the hook runs, which makes the timer fire once per click even if the hook
        // takes long or handles messages.
        timer.SetEnabled(false);
        if (s_hooks.viewHistory)
            s_hooks.viewHistory(m_fileView);
    };
    m_pathLabel->onClick = [this](framework::Control&) { PathLabelClick(); };
    m_pathLabel->onDblClick = [this](framework::Control&) { PathLabelDblClick(); };
    m_pathLabel->onMouseUp = [this](framework::Control&, const framework::MouseEvent& event)
    { PathLabelMouseUp(event.button); };
    m_pathLabel->onMouseWheel = [this](framework::Control&, unsigned shift, int delta, framework::Point)
    {
        const config::TMainSettings& settings = FileViewSettings();
        if (!settings.mouseZoomWithCtrlWheel || (shift & framework::ShiftCtrl) == 0)
            return false;
        // The settings are the main window's: it stores the new size, then every header takes it.
        const config::TRVFontOptions& font = settings.fonts[config::rvfPathEdit];
        int size = font.size;
        // One step per event, whatever the size of delta, and never beyond the limits. At a
        // maximum of 12, a size of 12 stays 12, and the next check ends the matter without storing
        // anything.
        if (delta > 0 && size < font.maxValue)
            ++size;
        else if (delta < 0 && size > font.minValue)
            --size;
        if (size == font.size || !s_hooks.setPathFontSize)
            return false;
        s_hooks.setPathFontSize(size);
        ForEachFileView(
            [](TFileView& view)
            {
                // A view may have no header, in which case HeaderOf gives null.
                if (TFileViewHeader* header = HeaderOf(view))
                    header->UpdateFont();
            });
        return false;
    };
    m_addressLabel->onMouseEnter = [this](framework::Control&)
    {
        // Checked at every entry, because the view may have changed its source since the last one.
        // Address parts can be clicked only while the source is an archive; a null source gives
        // false.
        const IFileSourceRef source = m_fileView.GetFileSource();
        m_addressLabel->AllowHighlight = dynamic_cast<filesources::IArchiveFileSource*>(source.Get()) != nullptr;
    };
    m_addressLabel->onClick = [this](framework::Control&) { AddressLabelClick(); };
    m_pathEdit->onKeyDown = [this](framework::Control&, uint16_t& key, unsigned)
    {
        if (key == VK_RETURN)
        {
            // Zeroing the key marks it as used, so the edit box does not act on it as well.
            key = 0;
            PathEditEnter();
        }
        else if (key == VK_ESCAPE)
        {
            key = 0;
            PathEditHide();
            m_fileView.SetFocus();
        }
    };
    // Leaving the box by any other way drops what was typed; only Enter applies it.
    m_pathEdit->onExit = [this](framework::Control&) { PathEditHide(); };
    onResize = [this](framework::Control&)
    {
        // The path is shortened to the label's width, so a new width needs a new text.
        UpdateAddressLabel();
        UpdatePathLabel();
    };
    UpdateColors();
    UpdateFont();
}

void TFileViewHeader::UpdateAddressLabel()
{
    const std::string address = m_fileView.GetCurrentAddress();
    if (address.empty())
    {
        m_addressLabel->Hide();
        return;
    }
    // Moved to the top before it is shown, so that top alignment puts it above the path label.
    m_addressLabel->SetTop(0);
    m_addressLabel->SetText(address);
    m_addressLabel->Show();
}

void TFileViewHeader::UpdatePathLabel()
{
    TPathLabel& label = *m_pathLabel;
    // Measured by the label's own TextWidth, so the result fits as drawn. The text has to be set
    // before HintText is called, since that compares it with the full path.
    m_pathLabel->SetText(foundation::ShortenPathToWidth(
        m_fileView.GetCurrentPath(), [&label](std::string_view text) { return label.TextWidth(text); },
        m_pathLabel->Width()));
    // A shortened local path shows itself whole as the hint.
    const std::string hint = HintText();
    // The header and its three children get the same hint, so it appears whichever of them the
    // mouse rests on.
    for (framework::Control* control :
         {static_cast<framework::Control*>(this), static_cast<framework::Control*>(m_pathLabel),
          static_cast<framework::Control*>(m_addressLabel), static_cast<framework::Control*>(m_pathEdit)})
    {
        control->SetHint(hint);
        control->SetShowHint(!hint.empty());
    }
}

void TFileViewHeader::UpdateColors()
{
    const config::TPathColors colors = CurrentPathColors();
    for (TPathLabel* label : {m_pathLabel, m_addressLabel})
    {
        label->SetColor(0, ToFrameworkColor(colors.ActiveColor));
        label->SetColor(1, ToFrameworkColor(colors.ActiveFontColor));
        label->SetColor(2, ToFrameworkColor(colors.InactiveColor));
        label->SetColor(3, ToFrameworkColor(colors.InactiveFontColor));
    }
}

void TFileViewHeader::UpdateFont()
{
    framework::Font font;
    config::ApplyFontOptions(FileViewSettings().fonts[config::rvfPathEdit], font);
    m_addressLabel->SetFont(font);
    m_pathLabel->SetFont(font);
    m_pathEdit->SetFont(font);
}

void TFileViewHeader::SetActive(bool active)
{
    m_addressLabel->SetActive(active);
    m_pathLabel->SetActive(active);
}

void TFileViewHeader::ShowPathEdit()
{
    // The box covers the path label exactly and holds the full path, even where the label shows a
    // shortened one. It is shown before it takes the focus, because a hidden window cannot have
    // it.
    m_pathEdit->SetBounds(m_pathLabel->Left(), m_pathLabel->Top(), m_pathLabel->Width(), m_pathLabel->Height());
    m_pathEdit->SetText(m_fileView.GetCurrentPath());
    m_pathEdit->Show();
    m_pathEdit->SetFocus();
}

// After a jump upwards, puts the cursor on the child through which the old path led, so the user
// sees where they came from. Only lengths are compared, so selectedDir must be a leading part of
// oldPath.
void TFileViewHeader::SelectChildOnTheWay(std::string oldPath, const std::string& selectedDir)
{
    const IFileSourceRef source = m_fileView.GetFileSource();
    std::string name;
    // The 1 allows for a trailing delimiter. From "C:\a\b\c\" to "C:\a", of length 4, the first
    // round notes "c" and goes on to "C:\a\b\", the second notes "b" and reaches "C:\a\". There 5
    // < 5 fails, and "b" is selected.
    while (source && selectedDir.size() + 1 < oldPath.size())
    {
        // The delimiter goes first, because the name part after a trailing one would be empty.
        name = foundation::ExtractNamePart(foundation::StripTrailingDelimiter(oldPath));
        const std::string parent = source->GetParentDir(oldPath);
        if (parent.size() >= oldPath.size())
            break; // a source that answers no shorter parent would loop forever
        oldPath = parent;
    }
    // The name is still empty when the loop never ran, as after a click on the current directory
    // itself; the active file is then left alone.
    if (!name.empty())
        m_fileView.SetActiveFile(name);
}

void TFileViewHeader::PathLabelClick()
{
    m_fileView.SetFocus();
    // Copied before the path changes, because a new path also changes the label's text and with it
    // the highlight.
    const std::string selected = m_pathLabel->SelectedDir();
    if (selected.empty())
    {
        // Switching off and on restarts the interval, so the wait counts from the latest click.
        m_historyTimer->SetEnabled(false);
        m_historyTimer->SetEnabled(true);
        return;
    }
    const std::string oldPath = m_fileView.GetCurrentPath();
    m_fileView.SetCurrentPath(selected);
    SelectChildOnTheWay(oldPath, selected);
}

void TFileViewHeader::PathLabelDblClick()
{
    // The first click of the pair has already started the timer; without this the history would
    // open as well.
    m_historyTimer->SetEnabled(false);
    if (FileViewSettings().miscellaneousDoubleClickEditPath)
        ShowPathEdit();
    else
    {
        m_fileView.SetFocus();
        if (s_hooks.dirHotList)
            s_hooks.dirHotList(m_fileView);
    }
}

void TFileViewHeader::PathLabelMouseUp(framework::MouseButton button)
{
    if (button == framework::MouseButton::Right)
        ShowPathEdit();
    else if (button == framework::MouseButton::Middle)
    {
        m_fileView.SetFocus();
        if (s_hooks.dirHotList)
            s_hooks.dirHotList(m_fileView);
    }
}

void TFileViewHeader::AddressLabelClick()
{
    m_fileView.SetFocus();
    const std::string selected = m_addressLabel->SelectedDir();
    // Without a highlighted part the click has done no more than give the view the focus.
    if (!m_addressLabel->AllowHighlight || selected.empty())
        return;
    const std::string address = m_fileView.GetCurrentAddress();
    // Leaves the archive for a directory of the file system. SelectChildOnTheWay asks the view for
    // its source afterwards, so parents are worked out by the new source, starting from the
    // address saved above.
    filesources::ChooseFileSystemFileSource(m_fileView, selected);
    SelectChildOnTheWay(address, selected);
}

bool TFileViewHeader::PathEditEnter()
{
    // Works from the inside out. Trimming follows the expansion of variables, so blanks that a
    // variable's value brings in at either end are cut too.
    const std::string path = foundation::ExpandFullPath(
        TrimControlChars(foundation::ExpandVariables(foundation::PathFromUserInput(m_pathEdit->Text()))));
    // An existing file that no VFS module claims opens its directory and becomes the active file
    // there: "C:\a\b.txt" leads to the directory of b.txt with the cursor on it. Any other path is
    // handed over whole.
    if (filesources::VfsModuleList().FindSourceClassForPath(path) == nullptr && foundation::FileExists(path))
    {
        // On failure the box stays open with its text, so the user can correct it.
        if (!filesources::ChooseFileSource(m_fileView, foundation::ExtractDirPart(path), false))
            return false;
        m_fileView.SetActiveFile(foundation::ExtractNamePart(path));
    }
    else if (!filesources::ChooseFileSource(m_fileView, path, true))
        return false;
    PathEditHide();
    m_fileView.SetFocus();
    return true;
}

void TFileViewHeader::PathEditHide()
{
    m_pathEdit->Hide();
}

std::string TFileViewHeader::HintText() const
{
    if (!m_fileView.GetCurrentAddress().empty())
        return {};
    const std::string path = m_fileView.GetCurrentPath();
    std::string shown = m_pathLabel->Text();
    // The view's path is expected to end in a delimiter, which the label may lack. Without this
    // step a path shown whole would look shortened and get a needless hint.
    if (shown.empty() || shown.back() != '\\')
        shown += '\\';
    return shown != path ? path : std::string();
}

// TFileViewFixedHeader

TFileViewFixedHeader::TFileViewFixedHeader(TFileView& fileView)
    : m_fileView(fileView)
{
    SetAlign(framework::Align::Top);
    // The position here is the section index that UpdateSorting and SectionClick work with, so the
    // order must match that of the sorting functions.
    const std::array<const foundation::ResourceString*, kFixedHeaderSectionCount> captions = {
        &rsColName, &rsColExt, &rsColSize, &rsColDate, &rsColAttr};
    for (const foundation::ResourceString* caption : captions)
        AddSection(caption->Str(), 80);
    const int iconSize = FileViewSettings().iconsSize;
    m_images = std::make_unique<framework::ImageList>(iconSize, iconSize);
    // Without this hook the list stays empty, and UpdateSorting then shows no arrows.
    if (s_hooks.loadSortArrows)
        s_hooks.loadSortArrows(*m_images, iconSize);
    // The header gets a bare pointer; m_images keeps the ownership and has to live as long as the
    // header uses it.
    SetImages(m_images.get());
    SetHotTrack(false); // the hot and pressed states are this header's own
    onDrawSection = [this](framework::HeaderControl&, framework::Canvas& canvas, int index, const framework::Rect& rect,
                           framework::HeaderItemState)
    {
        framework::HeaderItemState state = framework::HeaderItemState::Normal;
        if (Enabled())
        {
            // While the button is down only the section first pressed is shown as pressed, and no
            // section is shown as hot.
            if (m_down && index == m_downIndex)
                state = framework::HeaderItemState::Pressed;
            else if (!m_down && m_mouseInside)
            {
                POINT cursor{};
                ::GetCursorPos(&cursor);
                if (SectionAt(ScreenToClient({cursor.x, cursor.y})) == index)
                    state = framework::HeaderItemState::Hot;
            }
        }
        DrawSectionDefault(canvas, index, rect, state);
    };
}

void TFileViewFixedHeader::UpdateSorting(const TFileSortings& sortings)
{
    m_directions = FixedHeaderDirections(sortings);
    for (int i = 0; i < kFixedHeaderSectionCount; ++i)
    {
        // Both arrows are needed, so with fewer than two images a section gets -1 for none.
        Section(i).imageIndex = m_images->Count() >= 2 ? SortImageIndex(m_directions[static_cast<size_t>(i)]) : -1;
        SectionChanged(i);
    }
}

void TFileViewFixedHeader::SectionClick(int section, unsigned shift)
{
    // Also stops the result of SectionAt for a point outside the sections.
    if (section < 0 || section >= kFixedHeaderSectionCount)
        return;
    // With Shift or Ctrl held, the section is added to the present sorting instead of replacing
    // it.
    const bool adding = (shift & (framework::ShiftShift | framework::ShiftCtrl)) != 0;
    m_fileView.SetSorting(FixedHeaderSectionClick(m_fileView.Sortings(), section, adding));
    // Read back from the view, so the arrows show the sorting it actually holds.
    UpdateSorting(m_fileView.Sortings());
}

// The point is not needed: a repaint is enough, as onDrawSection works out each section's state
// from the members and the cursor.
void TFileViewFixedHeader::UpdateState(framework::Point)
{
    Invalidate();
}

void TFileViewFixedHeader::OnMouseDown(const framework::MouseEvent& event)
{
    // Not the header's own tracking: that would press sections for resizing.
    Control::OnMouseDown(event);
    if (event.button != framework::MouseButton::Left)
        return;
    m_down = true;
    // Remembered for drawing only; the release looks up its own section.
    m_downIndex = SectionAt(event.point);
    UpdateState(event.point);
}

void TFileViewFixedHeader::OnMouseMove(unsigned shift, framework::Point point)
{
    Control::OnMouseMove(shift, point);
    UpdateState(point);
}

void TFileViewFixedHeader::OnMouseUp(const framework::MouseEvent& event)
{
    Control::OnMouseUp(event);
    if (event.button == framework::MouseButton::Left && m_down)
    {
        // Cleared before the sorting changes, so that a repaint caused by it no longer shows the
        // section as pressed.
        m_down = false;
        SectionClick(SectionAt(event.point), event.shift);
    }
    // The release of any button ends the press, so a right release during a left press cancels the
    // click.
    m_down = false;
    UpdateState(event.point);
}

void TFileViewFixedHeader::OnMouseEnter()
{
    Control::OnMouseEnter();
    m_mouseInside = true;
    UpdateState({});
}

void TFileViewFixedHeader::OnMouseLeave()
{
    Control::OnMouseLeave();
    m_mouseInside = false;
    // Leaving gives up the press, so a release after coming back does not sort.
    m_down = false;
    UpdateState({});
}

// A section 80 wide becomes 120 when going from 96 to 144 dpi; MulDiv rounds to the nearest whole
// number.
void TFileViewFixedHeader::ScaleDesign(int toDpi, int fromDpi)
{
    // Only the widths follow the resolution; the height stays that of the font.
    for (int i = 0; i < SectionCount(); ++i)
        Section(i).width = ::MulDiv(Section(i).width, toDpi, fromDpi);
    Invalidate();
}

} // namespace fileviews
