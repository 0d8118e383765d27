/*
 * Runs the compare of two files in one window, as text or as bytes. As text, the files are loaded
 * into two panes, the engine compares the hashes of their lines and its script aligns the panes;
 * as bytes, a thread compares the data of two viewers. The window stays hidden while the first
 * compare runs, and the result decides whether it is shown, offered as identical or discarded. The
 * text engine pumps messages while it runs, so a cancel or a close can arrive in mid-compare;
 * flags and m_syncCounter carry the request past the engine's return.
 */
#include "editor/differ/DifferWindow.h"

#include "config/ColorThemes.h"
#include "config/ConfigKeys.h"
#include "config/FormSessionStorage.h"
#include "config/SettingsUtils.h"
#include "controls/FileNameEdit.h"
#include "controls/LUXStatusBar.h"
#include "controls/ShowMsg.h"
#include "filesources/filesystem/Elevation.h"
#include "filesources/filesystem/ElevationPolicy.h"
#include "foundation/FilePrimitives.h"
#include "foundation/FileProcedures.h"
#include "foundation/PathVariables.h"
#include "foundation/SafeSave.h"
#include "platform/framework/Application.h"
#include "platform/framework/ExtControls.h"
#include "platform/framework/FrameworkTexts.h"
#include "platform/framework/StdControls.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/ResourceStrings.h"

#include <windows.h>

#include <stdexcept>

namespace editor::differ
{
namespace
{

const rtl::ResourceString rsDiffMatches{"ulng.rsdiffmatches", " Matches: "};
const rtl::ResourceString rsDiffModifies{"ulng.rsdiffmodifies", " Modifies: "};
const rtl::ResourceString rsDiffAdds{"ulng.rsdiffadds", " Adds: "};
const rtl::ResourceString rsDiffDeletes{"ulng.rsdiffdeletes", " Deletes: "};
const rtl::ResourceString rsToolDiffer{"ulng.rstooldiffer", "Differ"};
const rtl::ResourceString rsDiffShow{"ulng.rsdiffshow", "&Show"};
const rtl::ResourceString rsMsgFileChangedSave{"ulng.rsmsgfilechangedsave", "File %s changed, save?"};
const rtl::ResourceString rsDiffChangesUneditedBytes{
    "ulng.rsdiffchangesuneditedbytes",
    "Saving will change bytes of %s that were not edited (its line breaks are mixed, or its encoding does not "
    "give it back unchanged). Save anyway?"};
const rtl::ResourceString rsDiffFileEmpty{"ulng.rsdifffileempty", "The file %s is empty: there is nothing to compare."};
const rtl::ResourceString rsDiffCannotEncode{"ulng.rsdiffcannotencode",
                                             "The character \"%s\" cannot be written in the encoding %s."};

rtl::TextLineBreakStyle BreakStyleOf(const TSynDiffEdit& pane)
{
    switch (pane.Lines().TextLineBreakStyle())
    {
    case framework::TTextLineBreakStyle::tlbsLF:
        return rtl::TextLineBreakStyle::LF;
    case framework::TTextLineBreakStyle::tlbsCR:
        return rtl::TextLineBreakStyle::CR;
    case framework::TTextLineBreakStyle::tlbsCRLF:
        break;
    }
    return rtl::TextLineBreakStyle::CRLF;
}

// CheckEqualRows needs the lines as a vector it can index, so the pane's text is copied out once
// per compare.
std::vector<std::string> LinesOf(const TSynDiffEdit& pane)
{
    std::vector<std::string> lines;
    const int count = pane.Lines().Count();
    lines.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        lines.push_back(pane.Lines().Get(i));
    return lines;
}

// Both may be null: ApplyThemeColors, ApplySettings and StoreSettings then return early, and the
// window keeps the values it has.
config::TMainSettings* s_settings = nullptr;
config::TColorThemes* s_colorThemes = nullptr;

} // namespace

void SetDifferSettings(config::TMainSettings* settings) noexcept
{
    s_settings = settings;
}

bool HasDifferSettings() noexcept
{
    return s_settings != nullptr;
}

config::TMainSettings* DifferSettings() noexcept
{
    return s_settings;
}

void SetDifferColorThemes(config::TColorThemes* themes) noexcept
{
    s_colorThemes = themes;
}

bool HasDifferColorThemes() noexcept
{
    return s_colorThemes != nullptr;
}

void TfrmDiffer::SetColors(framework::Color added, framework::Color deleted, framework::Color modified)
{
    for (TSynDiffEdit* pane : {m_left, m_right})
    {
        pane->Colors().SetAdded(added);
        pane->Colors().SetDeleted(deleted);
        pane->Colors().SetModified(modified);
    }
    m_leftHighlighter->UpdateColors();
    m_rightHighlighter->UpdateColors();
}

TfrmDiffer::TfrmDiffer()
{
    // Build makes the controls that the later steps reach into, so it must come first; the stored
    // session properties are restored after the settings and so win where both set the same thing.
    Build();
    ApplySettings();
    UpdateActions();
    UpdateEncodingMenus(*m_left);
    UpdateEncodingMenus(*m_right);
    foundation::TIniPropStorageEx& storage = config::CreateFormSessionStorage(*this, "TfrmDiffer");
    storage.RestoreProperties();
    m_sessionStorage = &storage;
    RegisterHotkeys();
}

void TfrmDiffer::ApplyThemeColors()
{
    if (!s_colorThemes)
        return;
    const config::TDifferColors& colors = s_colorThemes->DifferColors();
    const auto color = [](config::TColor value) { return static_cast<framework::Color>(value); };
    m_leftViewer->SetModifiedColor(color(colors.ModifiedBinaryColor));
    m_rightViewer->SetModifiedColor(color(colors.ModifiedBinaryColor));
    SetColors(color(colors.AddedColor), color(colors.DeletedColor), color(colors.ModifiedColor));
}

void TfrmDiffer::ThemeChanged()
{
    ApplyThemeColors();
    for (framework::Control* control :
         {static_cast<framework::Control*>(m_leftViewer), static_cast<framework::Control*>(m_rightViewer),
          static_cast<framework::Control*>(m_left), static_cast<framework::Control*>(m_right)})
        control->Invalidate();
}

LRESULT TfrmDiffer::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kThemeChangedMessage)
        ThemeChanged();
    return TAloneForm::WindowProc(message, wParam, lParam);
}

void TfrmDiffer::ApplySettings()
{
    ApplyThemeColors();
    if (!s_settings)
        return;
    const config::TMainSettings& settings = *s_settings;
    // The fields are set directly: SetIgnoreCase and SetIgnoreWhiteSpace would mark the hashes
    // stale and could start a compare while the window is being made.
    m_ignoreCase = settings.differIgnoreCase;
    m_ignoreWhiteSpace = settings.differIgnoreWhiteSpace;
    m_autoCompare = settings.differAutoCompare;
    m_lineDifferences = settings.differLineDifferences;
    SetKeepScrolling(settings.differKeepScrolling);
    SetPaintBackground(settings.differPaintBackground);
    framework::Font editorFont = m_left->GetFont();
    config::ApplyFontOptions(settings.fonts[config::rvfEditor], editorFont);
    framework::Font viewerFont = m_leftViewer->GetFont();
    config::ApplyFontOptions(settings.fonts[config::rvfViewer], viewerFont);
    for (TSynDiffEdit* pane : {m_left, m_right})
        pane->SetFont(editorFont);
    for (TBinaryDiffViewer* viewer : {m_leftViewer, m_rightViewer})
        viewer->SetFont(viewerFont);
}

void TfrmDiffer::StoreSettings() const
{
    if (!s_settings)
        return;
    config::TMainSettings& settings = *s_settings;
    settings.differIgnoreCase = m_ignoreCase;
    settings.differIgnoreWhiteSpace = m_ignoreWhiteSpace;
    settings.differAutoCompare = m_autoCompare;
    settings.differKeepScrolling = m_keepScrolling;
    settings.differPaintBackground = m_paintBackground;
    // A state forced off by a very long line is not kept.
    if (m_lineDifferencesEnabled)
        settings.differLineDifferences = m_lineDifferences;
}

TfrmDiffer::~TfrmDiffer()
{
    UnregisterHotkeys();
    // Order matters: the thread must end while the viewers still hold the data it reads, then the
    // viewers and panes drop their pointers to each other and to the highlighters, which are
    // destroyed with the members.
    m_binary.StopAndWait();
    m_leftViewer->SetSecondViewer(nullptr);
    m_rightViewer->SetSecondViewer(nullptr);
    for (TSynDiffEdit* pane : {m_left, m_right})
        pane->SetHighlighter(nullptr);
    if (m_progress)
        TDifferProgressWindow::Release(std::move(m_progress));
}

void TfrmDiffer::Build()
{
    using framework::Align;
    SetCaption("Compare files");
    SetBounds(120, 120, 900, 560);
    SetKeyPreview(true);
    BuildActions();
    BuildMenus();
    BuildToolBar();
    m_statusBar = &Add<controls::TLUXStatusBar>();
    m_statusBar->SetAlign(Align::Bottom);
    m_statusBar->SetPanels({{"", 100}, {"", 100}, {"", 100}, {"", 100}});
    m_leftPanel = &Add<framework::Panel>();
    m_leftPanel->SetAlign(Align::Left);
    m_leftPanel->SetBevelOuter(framework::Bevel::None);
    m_leftPanel->SetShowCaption(false);
    m_leftPanel->SetBounds(0, 0, 445, 500);
    m_splitter = &Add<framework::Splitter>();
    m_splitter->SetAlign(Align::Left);
    m_splitter->SetBounds(445, 0, 5, 500);
    m_rightPanel = &Add<framework::Panel>();
    m_rightPanel->SetAlign(Align::Client);
    m_rightPanel->SetBevelOuter(framework::Bevel::None);
    m_rightPanel->SetShowCaption(false);
    BuildSideBox(true);
    BuildSideBox(false);
    // Makes one side: an editor and a binary viewer fill the same panel, and only one of them is
    // meant to be visible at a time. The viewer starts hidden, and SetBinaryMode swaps the two.
    const auto panes = [this](framework::Panel& panel, TSynDiffEdit*& pane, TBinaryDiffViewer*& viewer)
    {
        pane = &panel.Add<TSynDiffEdit>();
        pane->SetAlign(Align::Client);
        pane->SetPopupMenu(m_contextMenu);
        pane->onEnter = [this](framework::Control& control) { m_focusedPane = static_cast<TSynDiffEdit*>(&control); };
        pane->onStatusChange = [this](framework::TSynEdit& editor, framework::TSynStatusChanges changes)
        { PaneStatusChange(static_cast<TSynDiffEdit&>(editor), changes); };
        auto& rowBar = panel.Add<TBinaryRowBar>();
        rowBar.SetAlign(Align::Bottom);
        rowBar.SetVisible(false);
        viewer = &panel.Add<TBinaryDiffViewer>();
        viewer->SetAlign(Align::Client);
        viewer->SetVisible(false);
        viewer->SetRowBar(&rowBar);
    };
    panes(*m_leftPanel, m_left, m_leftViewer);
    panes(*m_rightPanel, m_right, m_rightViewer);
    m_focusedPane = m_left;
    // Each pane knows the other, the left as the original and the right as the modified file.
    m_left->SetModifiedFile(m_right);
    m_right->SetOriginalFile(m_left);
    m_leftHighlighter = std::make_unique<TSynDiffHighlighter>(*m_left);
    m_rightHighlighter = std::make_unique<TSynDiffHighlighter>(*m_right);
    m_leftViewer->SetSecondViewer(m_rightViewer);
    m_rightViewer->SetSecondViewer(m_leftViewer);
    // Both setters reach into the viewers and the highlighters, so they can run only after these
    // exist.
    SetKeepScrolling(m_keepScrolling);
    SetPaintBackground(m_paintBackground);

    // The progress window appears only when loading and the first compare together take longer
    // than a second; a faster run switches the timer off before it fires.
    m_progressTimer = &Make<framework::Timer>();
    m_progressTimer->SetInterval(1000);
    m_progressTimer->onTimer = [this](framework::Timer& timer)
    {
        timer.SetEnabled(false);
        ShowProgressWindow();
    };
    m_progressTimer->SetEnabled(true);

    onCloseQuery = [this](framework::Form&, bool& canClose) { FormCloseQuery(canClose); };
    onClose = [this](framework::Form&, framework::CloseAction& action)
    {
        // Free lets the framework destroy the window after the handler, so settings and session
        // are written here, while the controls still exist.
        action = framework::CloseAction::Free;
        StoreSettings();
        if (m_sessionStorage)
            m_sessionStorage->SaveProperties();
    };
    onKeyDown = [this](framework::Control&, std::uint16_t& key, unsigned)
    {
        if (key == VK_ESCAPE)
        {
            key = 0;
            Close();
        }
    };
    // Half the client width less half the splitter: 905 wide with a splitter of 5 gives 452 - 2 =
    // 450, and the right panel takes the other 450.
    onResize = [this](framework::Control&) { m_leftPanel->SetWidth(ClientWidth() / 2 - m_splitter->Width() / 2); };
}

// Options

void TfrmDiffer::OptionChanged()
{
    // Both panes, edited or not, are hashed again with the new options before the next compare.
    m_hashesStale = true;
    if (m_autoCompare)
        StartCompare();
}

void TfrmDiffer::SetIgnoreCase(bool ignore)
{
    m_ignoreCase = ignore;
    UpdateActions();
    OptionChanged();
}

void TfrmDiffer::SetIgnoreWhiteSpace(bool ignore)
{
    m_ignoreWhiteSpace = ignore;
    UpdateActions();
    OptionChanged();
}

void TfrmDiffer::SetAutoCompare(bool autoCompare)
{
    m_autoCompare = autoCompare;
    UpdateActions();
}

void TfrmDiffer::SetLineDifferences(bool show)
{
    // A request to show is refused while either file has a line over the limit, and the
    // highlighters are attached only once the engine has a script to show.
    m_lineDifferences = show && m_lineDifferencesEnabled;
    const bool attach = m_lineDifferences && m_diff.Count() > 0;
    m_left->SetHighlighter(attach ? m_leftHighlighter.get() : nullptr);
    m_right->SetHighlighter(attach ? m_rightHighlighter.get() : nullptr);
    m_left->TagsChanged();
    m_right->TagsChanged();
    UpdateActions();
}

void TfrmDiffer::SetPaintBackground(bool paint)
{
    m_paintBackground = paint;
    UpdateActions();
    m_left->SetPaintBackground(paint);
    m_right->SetPaintBackground(paint);
    m_leftHighlighter->UpdateColors();
    m_rightHighlighter->UpdateColors();
}

void TfrmDiffer::SetKeepScrolling(bool keep)
{
    m_keepScrolling = keep;
    UpdateActions();
    m_leftViewer->SetKeepScrolling(keep);
    m_rightViewer->SetKeepScrolling(keep);
}

// Files

void TfrmDiffer::OpenFileLeft(const std::string& name)
{
    OpenFile(true, name);
}

void TfrmDiffer::OpenFileRight(const std::string& name)
{
    OpenFile(false, name);
}

TfrmDiffer::TElevationScope::TElevationScope(TfrmDiffer& window)
    : m_answer(window.m_elevationAnswer)
{
    // The constructor swaps the window's elevation answer in and the destructor makes the same
    // call to swap it out, so it is in force just for the scope's life, even when a return or an
    // exception ends the scope early.
    filesources::SwapElevationState(m_answer);
}

TfrmDiffer::TElevationScope::~TElevationScope()
{
    filesources::SwapElevationState(m_answer);
}

void TfrmDiffer::OpenFile(bool left, const std::string& name)
{
    const TElevationScope elevation(*this);
    // A path that is not there changes nothing: the side keeps what it shows.
    if (!filesources::FileExistsUAC(name))
        return;
    (left ? m_leftName : m_rightName) = name;
    (left ? m_leftNameEdit : m_rightNameEdit)->SetText(name);
    if (m_binaryMode)
    {
        // In binary mode only the viewer takes the new name; the old result no longer fits and is
        // dropped, and no compare is started here.
        m_binary.StopAndWait();
        m_binary.ClearResult();
        m_binaryIndex = -1;
        (left ? m_leftViewer : m_rightViewer)->SetFileName(name);
        return;
    }
    TSynDiffEdit& pane = left ? *m_left : *m_right;
    // Passing left and !left picks out exactly the opened side, for clearing and for hashing; the
    // other side keeps its text and hashes. The engine's script is dropped in either case, since
    // it described the old pair.
    Clear(left, !left);
    LoadFromFile(pane, name);
    BuildHashList(left, !left);
    pane.Invalidate();
}

namespace
{

// What a save writes of the pane, before the encoding: its lines joined by its one break, without
// the fake lines nobody typed into.
std::string SavedText(const TSynDiffEdit& pane)
{
    const std::string_view lineBreak = rtl::LineBreakText(BreakStyleOf(pane));
    std::string text;
    // A flag rather than the row number decides on the break, because rows can be skipped: a fake
    // row, then "a", a fake row and "b" give a, one break, b.
    bool first = true;
    for (int i = 0; i < pane.Lines().Count(); ++i)
    {
        std::string line = pane.Lines().Get(i);
        // A fake row that was typed into is kept, and so is a real line that is empty.
        if (IsFakeLineTag(pane.Lines().Objects(i)) && line.empty())
            continue;
        if (!first)
            text += lineBreak;
        first = false;
        text += line;
    }
    return text;
}

} // namespace

void TfrmDiffer::LoadFromFile(TSynDiffEdit& pane, const std::string& name)
{
    // Through the elevated worker when the file needs rights the program lacks.
    const std::string bytes = filesources::ReadWholeFileUAC(name);
    TDifferText read = ReadDifferText(bytes, pane.Encoding());
    if (pane.Encoding().empty())
    {
        pane.SetEncoding(read.encoding);
        UpdateEncodingMenus(pane);
    }
    // The control's lines of a text that ends in a break end in an empty line, which saving joins
    // back into the final break.
    pane.SetText(std::move(read.text));
    // A trial save of the untouched text: if it does not give back the very bytes read, SaveToFile
    // must ask first. Mixed breaks show up this way, since "a", CRLF, "b", LF is joined with one
    // kind of break, and so does a UTF-16 file without a mark, since encoding puts one in front.
    const TDifferEncoded again = EncodeDifferText(SavedText(pane), pane.Encoding());
    pane.SetChangesUneditedBytes(!again.Succeeded() || again.bytes != bytes);
}

bool TfrmDiffer::SaveToFile(TSynDiffEdit& pane, const std::string& name)
{
    // The question comes before anything is encoded or written, so a refusal leaves file and pane
    // as they were.
    if (pane.ChangesUneditedBytes() && !controls::MsgYesNo(rtl::Format(rsDiffChangesUneditedBytes.Text(), {name})))
        return false;
    const std::string text = SavedText(pane);
    const TDifferEncoded encoded = EncodeDifferText(text, pane.Encoding());
    if (!encoded.Succeeded())
    {
        controls::MsgError(rtl::Format(rsDiffCannotEncode.Text(), {encoded.unmappable, pane.Encoding()}));
        return false;
    }
    const foundation::SafeSaveResult saved = foundation::SafeSaveFile(name, encoded.bytes);
    if (!saved.Succeeded())
    {
        bool elevated = false;
        // A folder the user may not write to: the elevated worker writes the file there.
        if (saved.status == foundation::SafeSaveStatus::WriteFailed)
        {
            try
            {
                // The flag is set only after the call returns; when it throws, the flag stays
                // false and the user gets the message of the first failure.
                filesources::SaveFileElevated(name, encoded.bytes);
                elevated = true;
            }
            catch (const std::exception&)
            {
            }
        }
        if (!elevated)
        {
            controls::MsgError(saved.message.empty() ? name : saved.message);
            return false;
        }
    }
    // Reached only when the bytes were written, in place or elevated; a failed save leaves the
    // pane marked as modified. The bytes in the file are now those the pane gives, so the next
    // save need not ask.
    pane.SetModified(false);
    pane.SetChangesUneditedBytes(false);
    return true;
}

void TfrmDiffer::BuildHashList(bool left, bool right)
{
    const auto hash = [this](TSynDiffEdit& pane, std::vector<int32_t>& hashes, int32_t& longest)
    {
        TDifferHashes built = editor::differ::BuildHashList(pane.Lines(), m_ignoreCase, m_ignoreWhiteSpace, lineHash);
        hashes = std::move(built.hashes);
        longest = built.longestLine;
    };
    if (left)
        hash(*m_left, m_leftHashes, m_longestLeft);
    if (right)
        hash(*m_right, m_rightHashes, m_longestRight);
    // A side that was not hashed now still counts with the length of its last hashing, so the
    // limit holds for both files. At 65534 bytes the in-line differences stay available, at 65535
    // they are switched off.
    m_lineDifferencesEnabled = m_longestLeft <= kLongestInLineDifference && m_longestRight <= kLongestInLineDifference;
    if (!m_lineDifferencesEnabled && m_lineDifferences)
        SetLineDifferences(false);
    // No lines means no hashes, so an empty file on either side disables the compare.
    m_startCompareEnabled = !m_leftHashes.empty() && !m_rightHashes.empty();
    UpdateActions();
}

void TfrmDiffer::Clear(bool left, bool right)
{
    if (left)
    {
        m_left->SetText({});
        m_leftHashes.clear();
    }
    if (right)
    {
        m_right->SetText({});
        m_rightHashes.clear();
    }
    m_diff.Clear();
    for (size_t panel = 0; panel < 4; ++panel)
        m_statusBar->SetPanelText(panel, {});
    m_startCompareEnabled = true;
    UpdateActions();
}

std::string TfrmDiffer::StatusText(size_t panel) const
{
    return panel < m_statusBar->Panels().size() ? m_statusBar->Panels()[panel].text : std::string();
}

// Compares

void TfrmDiffer::StartCompare()
{
    // The flag is off while a compare runs, which turns away a second start that arrives through
    // the messages pumped meanwhile.
    if (!m_startCompareEnabled)
        return;
    if (m_binaryMode)
        BinaryCompareStart();
    else
        TextCompare();
}

void TfrmDiffer::CancelCompare()
{
    if (m_binaryMode)
        m_binary.Cancel();
    else
        m_diff.Cancel();
}

void TfrmDiffer::TextCompare()
{
    m_cancelled = false;
    // Raised until the engine has returned: FormCloseQuery refuses to close while it is above 0,
    // since the window would be freed under this call.
    ++m_syncCounter;
    framework::Screen::Instance().SetCursor(framework::kCursorWait);
    // These record which panes have begun, so that FinishCompare is called for exactly those, on
    // the normal path and when an exception passes through.
    bool leftStarted = false;
    bool rightStarted = false;
    bool completed = false;
    try
    {
        const bool leftEdited = m_left->Modified() || m_hashesStale;
        const bool rightEdited = m_right->Modified() || m_hashesStale;
        if (m_left->Modified())
            RemoveFakeLines(m_left->Lines());
        if (m_right->Modified())
            RemoveFakeLines(m_right->Lines());
        BuildHashList(leftEdited, rightEdited);
        m_hashesStale = false;
        if (m_leftHashes.empty() || m_rightHashes.empty())
            m_cancelled = true;
        else
        {
            m_startCompareEnabled = false;
            UpdateActions();
            m_diff.onProgress = [this]
            {
                if (onCompareProgress)
                    onCompareProgress();
                // Execute blocks this thread, so without pumping here the window would not repaint
                // and neither Cancel nor the progress timer would get through.
                framework::Application::Instance().ProcessMessages();
            };
            m_diff.Execute(m_leftHashes, m_rightHashes);
            m_progressTimer->SetEnabled(false);
            if (!m_diff.Cancelled())
            {
                m_left->StartCompare();
                leftStarted = true;
                m_right->StartCompare();
                rightStarted = true;
                // The hashes stand for lines without fake ones, which StartCompare removed.
                m_counts = m_diff.Counts();
                const std::vector<TDiffEntry> entries =
                    CheckEqualRows(m_diff.AllEntries(), LinesOf(*m_left), LinesOf(*m_right), m_ignoreCase,
                                   m_ignoreWhiteSpace, m_counts);
                // The fake lines go in only after the check, because the script's indexes count
                // the file's own lines: one inserted row would shift every line below it.
                AlignPanes(entries, m_left->Lines(), m_right->Lines());
                completed = true;
            }
        }
    }
    catch (...)
    {
        if (leftStarted)
            m_left->FinishCompare();
        if (rightStarted)
            m_right->FinishCompare();
        m_startCompareEnabled = true;
        framework::Screen::Instance().SetCursor(framework::kCursorDefault);
        --m_syncCounter;
        UpdateActions();
        throw;
    }
    if (leftStarted)
        m_left->FinishCompare();
    if (rightStarted)
        m_right->FinishCompare();
    m_startCompareEnabled = true;
    framework::Screen::Instance().SetCursor(framework::kCursorDefault);
    --m_syncCounter;
    UpdateActions();

    if (m_closeAfterCompare)
    {
        // A close asked for while the engine ran: it happens now that the engine is done.
        m_closeAfterCompare = false;
        // A window not shown yet has nothing to ask about and is discarded; a visible one closes
        // from the queue, when this call has returned and FormCloseQuery finds the counter back at
        // 0.
        if (m_firstShow)
            Discard();
        else
            framework::Application::Instance().QueueAsyncCall([this] { Close(); }, this);
        return;
    }
    if (completed)
    {
        SetLineDifferences(m_lineDifferences);
        ShowCounts();
        const bool none = m_counts.Modifies == 0 && m_counts.Adds == 0 && m_counts.Deletes == 0;
        if (m_firstShow)
        {
            CloseProgressWindow();
            // For files without differences the flag stays true until ShowIdentical has the user's
            // answer; with differences this is the end of the first show.
            m_firstShow = none;
            if (m_firstShow)
                ShowIdentical();
            else
                ShowForm();
        }
        else if (none)
            ShowTextNotMatch();
    }
    // A cancelled first compare has nothing to show; later cancels leave the window open.
    if (m_firstShow && m_cancelled)
        Discard();
}

void TfrmDiffer::ShowCounts()
{
    m_statusBar->SetPanelText(0, rsDiffMatches.Str() + std::to_string(m_counts.Matches));
    m_statusBar->SetPanelText(1, rsDiffModifies.Str() + std::to_string(m_counts.Modifies));
    m_statusBar->SetPanelText(2, rsDiffAdds.Str() + std::to_string(m_counts.Adds));
    m_statusBar->SetPanelText(3, rsDiffDeletes.Str() + std::to_string(m_counts.Deletes));
}

void TfrmDiffer::BinaryCompareStart()
{
    m_cancelled = false;
    const std::uint8_t* first = m_leftViewer->GetDataAdr();
    const std::uint8_t* second = m_rightViewer->GetDataAdr();
    if (!first || !second || m_binary.Running())
        return;
    m_startCompareEnabled = false;
    m_binaryIndex = -1;
    // Start returns while the compare still runs, and BinaryCompareFinished takes over at its end.
    // The thread gets bare pointers into the viewers, so OpenFile, SetBinaryMode and the
    // destructor stop it before the data changes.
    m_binary.Start(first, m_leftViewer->FileSize(), second, m_rightViewer->FileSize(),
                   [this] { BinaryCompareFinished(); });
    UpdateActions();
}

void TfrmDiffer::BinaryCompareFinished()
{
    if (m_cancelled)
    {
        if (m_firstShow)
            Discard();
        return;
    }
    m_progressTimer->SetEnabled(false);
    for (size_t panel = 0; panel < 4; ++panel)
        m_statusBar->SetPanelText(panel, {});
    m_statusBar->SetPanelText(1, rsDiffModifies.Str() + std::to_string(m_binary.Result().size()));
    m_startCompareEnabled = true;
    UpdateActions();
    if (m_firstShow)
    {
        CloseProgressWindow();
        m_firstShow = m_binary.Result().empty();
        if (m_firstShow)
            ShowIdentical();
        else
            ShowForm();
    }
}

void TfrmDiffer::SetBinaryMode(bool binary)
{
    // The thread reads the viewers' data: it ends before they change.
    m_binary.StopAndWait();
    // Set before OpenFileLeft and OpenFileRight run below, because OpenFile looks at it to choose
    // between pane and viewer.
    m_binaryMode = binary;
    UpdateActions();
    m_left->SetVisible(!binary);
    m_right->SetVisible(!binary);
    m_leftViewer->SetVisible(binary);
    m_rightViewer->SetVisible(binary);
    m_leftViewer->UpdateRowBar();
    m_rightViewer->UpdateRowBar();
    if (binary)
    {
        m_binary.ClearResult();
        m_leftViewer->SetFileName(m_leftName);
        m_rightViewer->SetFileName(m_rightName);
        if (m_firstShow)
        {
            for (TBinaryDiffViewer* viewer : {m_leftViewer, m_rightViewer})
            {
                // Only the first show throws: ShowDiffer catches it, shows the message with the
                // file's name below and discards the window.
                if (!viewer->IsFileOpen())
                    throw rtl::EFOpenError(viewer->LastError() + "\r\n" +
                                           (viewer == m_leftViewer ? m_leftName : m_rightName));
            }
        }
        for (size_t panel = 0; panel < 4; ++panel)
            m_statusBar->SetPanelText(panel, {});
        m_startCompareEnabled = true;
    }
    else
    {
        m_leftViewer->SetFileName({});
        m_rightViewer->SetFileName({});
        OpenFileLeft(m_leftName);
        OpenFileRight(m_rightName);
    }
    StartCompare();
}

// Showing and the messages

void TfrmDiffer::ShowForm()
{
    // The caret starts on the first difference once the panes are made.
    framework::Application::Instance().QueueAsyncCall([this] { cm_FirstDifference({}); }, this);
    // ShowModal returns only when the window closes, so the move to the first difference has to be
    // queued before it, not called after it.
    if (m_modal)
        ShowModal();
    else if (showAsync)
        framework::Application::Instance().QueueAsyncCall([this] { Show(); }, this);
    else
        Show();
}

TIdenticalFacts TfrmDiffer::IdenticalFacts() const
{
    TIdenticalFacts facts;
    facts.leftPath = foundation::PathForDisplay(m_leftName);
    facts.rightPath = foundation::PathForDisplay(m_rightName);
    facts.textMode = !m_binaryMode;
    facts.leftEncoding = m_left->Encoding();
    facts.rightEncoding = m_right->Encoding();
    facts.leftBreaks = BreakStyleOf(*m_left);
    facts.rightBreaks = BreakStyleOf(*m_right);
    facts.ignoreCase = m_ignoreCase;
    facts.ignoreWhiteSpace = m_ignoreWhiteSpace;
    return facts;
}

void TfrmDiffer::ShowIdentical()
{
    const int answer = controls::MsgChoiceBox(IdenticalFilesMessage(IdenticalFacts()), rsToolDiffer.Str(),
                                              {framework::rsMbClose.Str(), rsDiffShow.Str()}, 0, 1);
    // 1 is the index of the Show button; any other answer, Close included, discards the window.
    if (answer == 1)
    {
        m_firstShow = false;
        ShowForm();
    }
    else
        Discard();
}

void TfrmDiffer::ShowTextNotMatch()
{
    const std::string text = TextNotMatchMessage(IdenticalFacts());
    if (!text.empty())
        controls::ShowMessageBox(text, rsToolDiffer.Str(), MB_OK | MB_ICONWARNING);
}

void TfrmDiffer::ShowProgressWindow()
{
    // A timer call that arrives late must neither replace a progress window in use nor open one
    // for a discarded window.
    if (m_progress || m_discarded)
        return;
    m_progress = std::make_unique<TDifferProgressWindow>(Caption());
    m_progress->onCancel = [this] { ProgressCancelled(); };
    m_progress->ShowOver(this);
}

void TfrmDiffer::CloseProgressWindow()
{
    if (m_progress)
        TDifferProgressWindow::Release(std::move(m_progress));
}

void TfrmDiffer::ProgressCancelled()
{
    // Set before the engine is told to stop: TextCompare and BinaryCompareFinished read it when
    // they end and discard a window that was never shown.
    m_cancelled = true;
    if (m_binary.Running())
        m_binary.Cancel();
    else
        m_diff.Cancel();
    // This runs inside the progress window's own Cancel handler, which is why Release defers the
    // deletion.
    CloseProgressWindow();
}

// Closing

void TfrmDiffer::FormCloseQuery(bool& canClose)
{
    if (m_syncCounter > 0)
    {
        // The engine runs below this handler: it stops first, and the close follows its return.
        m_closeAfterCompare = true;
        m_diff.Cancel();
        canClose = false;
        return;
    }
    m_binary.StopAndWait();
    // The left file is asked about first. No goes on to the other pane, while Cancel or a failed
    // save keeps the window open; a left file already saved stays saved.
    for (TSynDiffEdit* pane : {m_left, m_right})
    {
        if (!pane->Modified())
            continue;
        const std::string& name = pane == m_left ? m_leftName : m_rightName;
        switch (controls::MsgYesNoCancel(rtl::Format(rsMsgFileChangedSave.Text(), {name})))
        {
        case filesources::msmbYes:
            if (const TElevationScope elevation(*this); !SaveToFile(*pane, name))
            {
                canClose = false;
                return;
            }
            break;
        case filesources::msmbNo:
            break;
        default:
            canClose = false;
            return;
        }
    }
}

void TfrmDiffer::Discard()
{
    // Several paths can end here for one window; the flag makes sure that the destruction is
    // queued only once.
    if (m_discarded)
        return;
    m_discarded = true;
    m_progressTimer->SetEnabled(false);
    CloseProgressWindow();
    Hide();
    framework::Application& application = framework::Application::Instance();
    // The destruction is queued, not done here, since callers such as TextCompare and
    // ShowIdentical are still running on this object.
    if (Component* owner = Owner())
        application.QueueAsyncCall([owner, this] { owner->DestroyComponent(*this); }, owner);
}

// Makes the window, hidden, and starts the first compare; with m_firstShow set, the end of that
// compare decides what becomes of the window. prepare runs before any file is opened, so what it
// sets already holds for loading and comparing.
void ShowDiffer(const std::string& leftFileName, const std::string& rightFileName, bool modal,
                const std::function<void(TfrmDiffer&)>& prepare)
{
    TfrmDiffer& window = framework::Application::Instance().Make<TfrmDiffer>();
    if (prepare)
        prepare(window);
    window.m_modal = modal;
    window.m_firstShow = true;
    window.m_leftName = leftFileName;
    window.m_rightName = rightFileName;
    window.m_leftNameEdit->SetText(leftFileName);
    window.m_rightNameEdit->SetText(rightFileName);
    try
    {
        bool text = false;
        {
            const TfrmDiffer::TElevationScope elevation(window);
            text = foundation::LooksLikeTextFile(leftFileName) && foundation::LooksLikeTextFile(rightFileName);
        }
        if (!text)
            window.SetBinaryMode(true);
        else
        {
            window.OpenFileLeft(leftFileName);
            window.OpenFileRight(rightFileName);
            if (window.m_startCompareEnabled)
                window.StartCompare();
            else
            {
                // BuildHashList left the compare disabled, so none of the paths that end the first
                // show will run; this branch stops the timer and shows the window itself.
                window.m_progressTimer->SetEnabled(false);
                window.CloseProgressWindow();
                // Cleared before the window is shown, so that a later compare does not take the
                // first-show paths, which could discard a window in use.
                window.m_firstShow = false;
                window.ShowForm();
                // No compare runs with an empty side; the user is told why the panes show no colours.
                std::string empty;
                for (const bool left : {true, false})
                    if ((left ? window.m_leftHashes : window.m_rightHashes).empty())
                        empty += (empty.empty() ? "" : "\n") +
                                 rtl::Format(rsDiffFileEmpty.Text(), {left ? leftFileName : rightFileName});
                if (!empty.empty())
                    controls::MsgWarning(empty);
            }
        }
    }
    catch (const std::exception& error)
    {
        // Files that cannot be opened and errors thrown by the first text compare end up here; the
        // timer goes first, so that no progress window opens while the message is up.
        window.m_progressTimer->SetEnabled(false);
        window.CloseProgressWindow();
        controls::MsgError(error.what());
        window.Discard();
    }
}

} // namespace editor::differ
