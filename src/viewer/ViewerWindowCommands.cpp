// The viewer window's commands on the text and code panels: the two searches, the code panel and its
// encodings, the font step, automatic reload, the clipboard, printing and the quick view's keys.
#include "config/ConfigKeys.h"
#include "config/Histories.h"
#include "config/SettingsUtils.h"
#include "controls/ShowMsg.h"
#include "editor/manager/HighlighterManager.h"
#include "editor/search/EditSearchReplace.h"
#include "filesources/filesystem/Elevation.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "fileviews/FileViewWorkers.h"
#include "foundation/ConvEncoding.h"
#include "foundation/DebugLog.h"
#include "foundation/FilePrimitives.h"
#include "foundation/FileProcedures.h"
#include "foundation/Masks.h"
#include "foundation/PathUtils.h"
#include "foundation/Pcre2Library.h"
#include "foundation/ResourceStrings.h"
#include "platform/framework/Dialogs.h"
#include "platform/framework/editor/SynEdit.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/HandleStream.h"
#include "viewer/FindViewDialog.h"
#include "viewer/PrintSetupDialog.h"
#include "viewer/ViewerPluginsLogic.h"
#include "viewer/ViewerPreview.h"
#include "viewer/ViewerSearchProgress.h"
#include "viewer/ViewerWindow.h"
#include "viewer/gif/GifViewer.h"
#include "viewer/images/IconToBitmap.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace viewer
{

using namespace framework;

namespace
{

const foundation::ResourceString rsViewAboutText{"ulng.rsviewabouttext", "Internal Viewer of Ravlen."};
const foundation::ResourceString rsViewNotFound{"ulng.rsviewnotfound", "%s not found!"};
const foundation::ResourceString rsMsgErrNotSupported{"ulng.rsmsgerrnotsupported", "Function not supported!"};
const foundation::ResourceString rsEditGotoLineTitle{"ulng.rseditgotolinetitle", "Goto Line"};
const foundation::ResourceString rsEditGotoLineQuery{"ulng.rseditgotolinequery", "Goto line:"};
const foundation::ResourceString rsViewCodeTooLarge{"ulng.rsviewcodetoolarge", "File too large for the code view"};

// The pointer lives inside the function and is handed out by reference, so SetViewerHistories
// assigns through the call. It stays null until histories are installed. The installed object is
// borrowed, not owned, so it has to outlive its use here or be replaced with null first.
config::THistories*& HistoriesPointer() noexcept
{
    static config::THistories* s_histories = nullptr;
    return s_histories;
}

config::THistories& Histories() noexcept
{
    // The fallback is created on the first call, whether or not histories are installed, so
    // callers can use the reference without testing it. Entries put into it before an installation
    // are not carried over to the installed object.
    static config::THistories s_own;
    return HistoriesPointer() != nullptr ? *HistoriesPointer() : s_own;
}

config::THistoryList& SearchHistory() noexcept
{
    return Histories()[config::HistoryKind::SearchText];
}

// The encoding's short name as the converter takes it ("UTF-16LE" is "utf16le").
std::string ShortEncodingName(std::string_view name)
{
    return foundation::NormalizeEncodingName(name);
}

// The picture as a device-independent bitmap, rows from the bottom as the format has them.
bool PutPictureOnClipboard(const Bitmap& bitmap)
{
    // One movable memory block holds the header and the rows right behind it. At 32 bits per pixel
    // a row is a multiple of four bytes and needs no padding: a picture of 3 by 2 has rows of 12
    // bytes and a block of 40 + 24 = 64 bytes. An empty picture returns before the clipboard is
    // touched.
    const TPixels pixels = PixelsOf(bitmap);
    if (pixels.width <= 0 || pixels.height <= 0)
        return false;
    const size_t rowBytes = static_cast<size_t>(pixels.width) * 4;
    const size_t size = sizeof(BITMAPINFOHEADER) + rowBytes * static_cast<size_t>(pixels.height);
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, size);
    if (memory == nullptr)
        return false;
    auto* header = static_cast<BITMAPINFOHEADER*>(::GlobalLock(memory));
    if (header == nullptr)
    {
        ::GlobalFree(memory);
        return false;
    }
    *header = {};
    header->biSize = sizeof(BITMAPINFOHEADER);
    header->biWidth = pixels.width;
    // A positive height declares the rows as bottom-up, which is why the copy below turns them
    // over. With a height of 2, source row 0 lands in row 1 and source row 1 in row 0.
    header->biHeight = pixels.height;
    header->biPlanes = 1;
    header->biBitCount = 32;
    header->biCompression = BI_RGB;
    auto* rows = reinterpret_cast<uint8_t*>(header + 1);
    for (int y = 0; y < pixels.height; ++y)
        std::memcpy(rows + rowBytes * static_cast<size_t>(pixels.height - 1 - y),
                    pixels.data.data() + static_cast<size_t>(y) * static_cast<size_t>(pixels.width), rowBytes);
    ::GlobalUnlock(memory);
    ClipboardScope clipboard;
    // Once SetClipboardData succeeds the system owns the block, so it must not be freed on that
    // path. If opening, emptying or setting fails, the block is still ours and is released here.
    if (!clipboard.IsOpen() || !::EmptyClipboard() || ::SetClipboardData(CF_DIB, memory) == nullptr)
    {
        ::GlobalFree(memory);
        return false;
    }
    return true;
}

} // namespace

void SetViewerHistories(config::THistories* histories) noexcept
{
    HistoriesPointer() = histories;
}

bool ViewerHistoriesInstalled() noexcept
{
    return HistoriesPointer() != nullptr;
}

config::THistories& ViewerHistories() noexcept
{
    return Histories();
}

void TfrmViewer::cm_About(const commands::TCommandParams&)
{
    controls::MsgOK(rsViewAboutText.Str());
}

void TfrmViewer::StopAutoReload()
{
    // The timer is switched off whatever the action shows. The status field is rewritten just when
    // the action was checked, because that is when the name carries the "* " mark.
    TimerReload->SetEnabled(false);
    if (!Action("actAutoReload")->Checked())
        return;
    Action("actAutoReload")->SetChecked(false);
    SetStatus(5, m_fileName);
}

void TfrmViewer::cm_AutoReload(const commands::TCommandParams&)
{
    framework::Action& reload = *Action("actAutoReload");
    reload.SetChecked(!reload.Checked());
    if (reload.Checked())
        ViewerControl->GoEnd();
    TimerReload->SetEnabled(reload.Checked());
    SetStatus(5, (reload.Checked() ? "* " : "") + m_fileName);
}

void TfrmViewer::TimerReloadTimer()
{
    // Each tick compares the size on disk with the size the control has open, and equal sizes end
    // it there. A negative size means it could not be read, and the current view then stays as it
    // is.
    if (!ViewerControl->IsFileOpen() || ViewerControl->FileName().empty())
        return;
    const int64_t size = foundation::GetFileSizeByName(ViewerControl->FileName());
    if (size < 0 || size == ViewerControl->FileSize())
        return;
    Screen& screen = Screen::Instance();
    const int previousCursor = screen.GetCursor();
    screen.SetCursor(kCursorWait);
    // The encoding is read before the file is opened again and set afterwards, so a choice made by
    // the user lasts through the reload.
    const TViewerEncoding encoding = ViewerControl->Encoding();
    // A copy: opening again clears the control's own name first.
    const std::string fileName = ViewerControl->FileName();
    ViewerControl->SetFileName(fileName);
    ViewerControl->SetEncoding(encoding);
    ActivatePanel(TViewerPanel::Text);
    // The search state is reset because the positions it worked with belong to the content before
    // the reload.
    m_search.Reset();
    ViewerControl->GoEnd();
    screen.SetCursor(previousCursor);
}

void TfrmViewer::cm_CopyToClipboard(const commands::TCommandParams&)
{
    switch (m_panel)
    {
    case TViewerPanel::Plugin:
        SendPluginCommand(kPluginCommandCopy, 0);
        break;
    case TViewerPanel::Code:
        SynEdit->CopyToClipboard();
        break;
    case TViewerPanel::Text:
        ViewerControl->CopyToClipboard();
        break;
    case TViewerPanel::Image:
        // An animation gives the frame shown at this moment, a still picture its whole bitmap. A
        // bitmap of zero width is skipped, which leaves the clipboard's present content alone.
        if (m_animationShown)
        {
            if (const Bitmap frame = GifAnim->ShownFrameBitmap(); frame.Width() > 0)
                PutPictureOnClipboard(frame);
        }
        else if (Image->GetBitmap().Width() > 0)
            PutPictureOnClipboard(Image->GetBitmap());
        break;
    default:
        break;
    }
}

void TfrmViewer::cm_CopyToClipboardFormatted(const commands::TCommandParams&)
{
    const TViewerControlMode mode = ViewerControl->Mode();
    if (m_panel == TViewerPanel::Text && (mode == TViewerControlMode::vcmHex || mode == TViewerControlMode::vcmDec))
        ViewerControl->CopyToClipboardF();
}

void TfrmViewer::cm_SelectAll(const commands::TCommandParams&)
{
    if (m_panel == TViewerPanel::Plugin)
        SendPluginCommand(kPluginCommandSelectAll, 0);
    else if (m_panel == TViewerPanel::Code)
        SynEdit->SelectAll();
    else if (m_panel == TViewerPanel::Text)
        ViewerControl->SelectAll();
}

void TfrmViewer::cm_Find(const commands::TCommandParams&)
{
    if (m_panel == TViewerPanel::Code)
        CodeSearch(false, false);
    else if (m_panel == TViewerPanel::Text || m_pluginMode)
        DoSearch(false, m_findDialog != nullptr && m_findDialog->cbBackwards->Checked());
}

void TfrmViewer::cm_FindNext(const commands::TCommandParams&)
{
    if (m_panel == TViewerPanel::Code)
        CodeSearch(true, false);
    else if (m_panel == TViewerPanel::Text || m_pluginMode)
        DoSearch(true, false);
}

void TfrmViewer::cm_FindPrev(const commands::TCommandParams&)
{
    if (m_panel == TViewerPanel::Code)
        CodeSearch(true, true);
    else if (m_panel == TViewerPanel::Text || m_pluginMode)
        DoSearch(true, true);
}

void TfrmViewer::CodeSearch(bool quick, bool backwards)
{
    using namespace editor::search;
    // Both panels share one search history, and the code panel has no search for hexadecimal
    // bytes. The loop therefore passes over such entries and takes the first other one: with a
    // hexadecimal entry in front and "main" behind it, "main" is used.
    for (const config::THistoryItem& item : SearchHistory())
    {
        if ((item.tag & kSearchFlagHexadecimal) != 0)
            continue;
        m_codeSearch.SearchText = item.text;
        if ((item.tag & kSearchFlagCaseSensitive) != 0)
            m_codeSearch.Flags |= sfMatchCase;
        if ((item.tag & kSearchFlagRegExpr) != 0)
            m_codeSearch.Flags |= sfRegExpr;
        break;
    }
    // Find next and find previous need an earlier search to repeat. While FirstTextSearch is still
    // set they open the dialog instead, with the direction preset from the command. A plain find
    // keeps the direction already held in the flags.
    if (!quick || FirstTextSearch)
    {
        if (quick)
            m_codeSearch.Flags = backwards ? (m_codeSearch.Flags | sfBackwards) : (m_codeSearch.Flags & ~sfBackwards);
        ShowSearchReplaceDialog(ParentForm(), *SynEdit, TSearchDialogMode::SearchOnly, m_codeSearch, Histories(),
                                false);
        return;
    }
    // Going backwards, the selection is folded to its start, so the search continues in front of
    // the current match and does not meet it again. With columns 5 to 8 selected, it goes on from
    // column 5.
    if (backwards)
    {
        const Point start = SynEdit->BlockBegin();
        SynEdit->SetBlockBegin(start);
        SynEdit->SetBlockEnd(start);
    }
    DoSearchReplaceText(*SynEdit, false, backwards, m_codeSearch);
    // The entire-scope flag is dropped after a repeat, so the next one continues from the caret
    // and does not take the whole text again.
    m_codeSearch.Flags &= ~sfEntireScope;
}

void TfrmViewer::DoSearch(bool quick, bool backwards)
{
    // The plug-in is asked first, and true means the request is dealt with. If it declines, the
    // built-in search goes on just for the text panel, since it works on ViewerControl.
    if (PluginSearch(quick, backwards) || m_panel != TViewerPanel::Text)
        return;
    // The dialog is kept after it closes, because its boxes hold the options that a later quick
    // search reads without showing it.
    if (!m_findDialog)
        m_findDialog = std::make_unique<TfrmFindView>();
    TfrmFindView& dialog = *m_findDialog;
    config::THistoryList& history = SearchHistory();
    if (!history.empty())
    {
        const int64_t flags = history.front().tag;
        if ((flags & kSearchFlagCaseSensitive) != 0)
            dialog.cbCaseSens->SetChecked(true);
        if ((flags & kSearchFlagRegExpr) != 0)
            dialog.cbRegExp->SetChecked(true);
        if ((flags & kSearchFlagHexadecimal) != 0)
            dialog.chkHex->SetChecked(true);
    }
    std::string text;
    if (!quick || editor::search::FirstTextSearch)
    {
        dialog.chkHex->SetVisible(true);
        // Regular expressions depend on the text's encoding and on the PCRE library being loaded.
        // When they are not possible the box is hidden and also cleared, so an old tick cannot
        // force the direction forward just below.
        const bool regExpr = ViewerRegExprAllowed(ViewerControl->Encoding(), foundation::IsPcreLoaded());
        dialog.cbRegExp->SetVisible(regExpr);
        if (!regExpr)
            dialog.cbRegExp->SetChecked(false);
        // A regular expression is searched forwards, so a tick in that box overrides the direction
        // the command asked for.
        if (dialog.cbRegExp->Checked())
            backwards = false;
        dialog.cbBackwards->SetChecked(backwards);
        dialog.SetHistory(history);
        if (ViewerControl->SelectionEnd() > ViewerControl->SelectionStart())
            dialog.cbDataToFind->SetText(ViewerControl->GetSelectedText());
        if (dialog.ShowModal() != mrOk || dialog.cbDataToFind->Text().empty())
            return;
        text = dialog.cbDataToFind->Text();
        // The history is a reference into the shared store, so this assignment is what makes the
        // new entry available to CodeSearch and to later quick searches. A cancelled dialog or an
        // empty text returns earlier and changes neither the history nor FirstTextSearch.
        history = dialog.History();
        // This flag is shared with the code panel: after one accepted search here, find next in
        // the code panel no longer opens its dialog first.
        editor::search::FirstTextSearch = false;
    }
    else
    {
        if (history.empty())
            return;
        text = history.front().text;
        dialog.cbBackwards->SetChecked(backwards);
    }

    TViewerSearchOptions options;
    options.caseSensitive = dialog.cbCaseSens->Checked();
    options.hexadecimal = dialog.chkHex->Checked();
    // The tick counts just while the box is visible, which reflects what was possible when the
    // dialog was last prepared.
    options.regularExpression = dialog.cbRegExp->Visible() && dialog.cbRegExp->Checked();
    options.backwards = dialog.cbBackwards->Checked();
    // A search that runs past a second shows how far it came and can be cancelled.
    Form* owner = ParentForm();
    TfrmViewerSearchProgress progress(owner != nullptr ? owner->Handle() : nullptr);
    // The callback refers to the local progress object, which lives until this method returns and
    // so outlasts the search call. What Step returns is passed back to the search.
    options.progress = [&progress](int64_t done, int64_t total) { return progress.Step(done, total); };
    const auto started = std::chrono::steady_clock::now();
    const TViewerSearchResult result = m_search.Search(*ViewerControl, text, options);
    switch (result.outcome)
    {
    case TViewerSearchOutcome::Found:
        foundation::LogDebug(
            "Search time: ",
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count());
        ViewerControl->MakeVisible(result.position);
        ViewerControl->SetCaretPos(result.position);
        ViewerControl->SelectText(result.position, result.position + result.length);
        break;
    case TViewerSearchOutcome::NotFound:
        controls::MsgOK(rtl::Format(rsViewNotFound.Text(), {"\"" + text + "\""}));
        // If the selection is the searched text itself, it is the last match and stays marked. Any
        // other selection is reduced to an empty range at the caret.
        if (ViewerControl->GetSelectedText() != text)
            ViewerControl->SelectText(ViewerControl->CaretPos(), ViewerControl->CaretPos());
        break;
    case TViewerSearchOutcome::BadHexadecimal:
        controls::MsgError(result.message);
        break;
    case TViewerSearchOutcome::NotSupported:
        controls::MsgError(result.message.empty() ? rsMsgErrNotSupported.Str() : result.message);
        break;
    // Neither outcome gets a message: the caret and selection stay as they were.
    case TViewerSearchOutcome::NoData:
    case TViewerSearchOutcome::Cancelled:
        break;
    }
}

void TfrmViewer::cm_GotoLine(const commands::TCommandParams&)
{
    if (m_panel != TViewerPanel::Code || SynEdit == nullptr)
        return;
    std::string value;
    if (!controls::ShowInputQuery(rsEditGotoLineTitle.Str(), rsEditGotoLineQuery.Str(), value))
        return;
    char* end = nullptr;
    long line = std::strtol(value.c_str(), &end, 10);
    if (value.empty() || *end != '\0' || line < 1)
        line = 1;
    line = std::min<long>(line, std::max(1, SynEdit->Lines().Count()));
    SynEdit->SetCaretXY({1, static_cast<int>(line)});
    SynEdit->SetTopLine(std::max(1, static_cast<int>(line) - SynEdit->LinesInWindow() / 2));
    if (SynEdit->CanFocus() && SynEdit->Visible())
        SynEdit->SetFocus();
}

void TfrmViewer::cm_Preview(const commands::TCommandParams&)
{
    framework::Action& preview = *Action("actPreview");
    if (!preview.Enabled())
        return;
    preview.SetChecked(!preview.Checked());
    ViewerSettings().viewerPreviewVisible = preview.Checked();
    m_preview->Show(preview.Checked());
}

void TfrmViewer::cm_ShowPlugins(const commands::TCommandParams&)
{
    if (m_fileIndex < 0 || m_fileIndex >= static_cast<int>(m_fileList.size()))
        return;
    // The active one's index stays: forcing moves on to the next plug-in that takes the file.
    const int active = m_activePluginIndex;
    // This is noted before plug-in mode ends, because the fallback depends on it. If a plug-in was
    // showing and none takes the file now, the file must be loaded again; if a built-in panel was
    // showing, it stays and the menu alone is brought up to date.
    const bool wasPlugin = m_pluginMode;
    ExitPluginMode();
    m_activePluginIndex = active;
    const std::string& fileName = m_fileList[static_cast<size_t>(m_fileIndex)];
    if (CheckPlugins(fileName, true))
        ActivatePanel(TViewerPanel::Plugin);
    else if (wasPlugin)
        LoadFile(fileName); // none takes it now: a built-in panel, not an empty window
    else
        SyncPluginsMenu();
}

void TfrmViewer::cm_ShowCode(const commands::TCommandParams&)
{
    if (m_fileIndex < 0 || m_fileIndex >= static_cast<int>(m_fileList.size()))
        return;
    const std::string& fileName = m_fileList[static_cast<size_t>(m_fileIndex)];
    // The check comes before anything is changed, so a refusal leaves the current view standing.
    // It also picks the highlighter that LoadSynEdit applies, so the two calls must keep this
    // order and the same file name.
    if (!CheckSynEdit(fileName, true))
        return;
    ExitPluginMode();
    if (LoadSynEdit(fileName))
    {
        ClearPicture();
        ActivatePanel(TViewerPanel::Code);
    }
    else
        ShowTextPanel(fileName);
}

void TfrmViewer::cm_Print(const commands::TCommandParams&)
{
    if (!m_pluginMode || !Action("actPrint")->Enabled() || !onPluginPrint)
        return;
    onPluginPrint(foundation::ExtractNamePart(m_fileName), ViewerSettings().viewerPrintMargins);
}

void TfrmViewer::cm_PrintSetup(const commands::TCommandParams&)
{
    if (!m_pluginMode || !Action("actPrintSetup")->Enabled())
        return;
    ShowPrintSetup(ViewerSettings().viewerPrintMargins);
}

void TfrmViewer::cm_ShowCaret(const commands::TCommandParams&)
{
    if (m_panel == TViewerPanel::Image)
        return;
    config::TMainSettings& settings = ViewerSettings();
    settings.viewerShowCaret = !settings.viewerShowCaret;
    Action("actShowCaret")->SetChecked(settings.viewerShowCaret);
    ViewerControl->SetShowCaret(settings.viewerShowCaret);
    // The editor's option has the opposite sense: it is set when the caret is to be hidden. While
    // the code panel has not been created there is nothing to update, and CreateSynEdit reads the
    // setting later.
    if (SynEdit != nullptr)
        SynEdit->SetOptions(SynEdit->Options().With(eoNoCaret, !settings.viewerShowCaret));
}

void TfrmViewer::cm_WrapText(const commands::TCommandParams&)
{
    config::TMainSettings& settings = ViewerSettings();
    // The setting changes in every case, even while a picture or a hexadecimal view is showing.
    // The control's mode is switched just from text or wrap, so the other modes are not left by
    // this command.
    settings.viewerWrapText = !settings.viewerWrapText;
    Action("actWrapText")->SetChecked(settings.viewerWrapText);
    const TViewerControlMode mode = ViewerControl->Mode();
    if (m_pluginMode)
        SendPluginCommand(kPluginCommandNewParams, PluginShowFlags());
    else if (!m_imageShown && (mode == TViewerControlMode::vcmText || mode == TViewerControlMode::vcmWrap))
        ViewerControl->SetViewerMode(TextMode());
}

// Moves the viewer's font size and applies it to both the text control and the code editor, so
// that they stay equal. It returns false at a limit without changing anything: from 11 with a
// maximum of 12, the first step up gives 12 and the next gives false.
bool TfrmViewer::FontStep(int step)
{
    config::TRVFontOptions& options = ViewerSettings().fonts[config::rvfViewer];
    Font font = ViewerControl->GetFont();
    // Settings never loaded name no size: the control's own is the start.
    const int size = options.size > 0 ? options.size : (font.PointSize() > 0 ? font.PointSize() : 10);
    if ((step > 0 && size >= options.maxValue) || (step < 0 && size <= options.minValue))
        return false;
    options.size = size + step;
    font.SetPointSize(options.size);
    ViewerControl->SetFont(font);
    ViewerControl->Invalidate();
    if (SynEdit != nullptr)
    {
        // The top line is kept and set again after the font change, so the reader stays at the
        // same place in the code.
        const int topLine = SynEdit->TopLine();
        Font codeFont = SynEdit->GetFont();
        if (!options.name.empty())
            config::ApplyFontOptions(options, codeFont);
        // The size is set here for both cases: with no font name configured the editor keeps its
        // own face and still follows the size.
        codeFont.SetPointSize(options.size);
        SynEdit->SetFont(codeFont);
        SynEdit->SetTopLine(topLine);
        SynEdit->Invalidate();
    }
    return true;
}

bool TfrmViewer::WheelFontStep(unsigned shift, int delta)
{
    // Ctrl must be the sole modifier, so Ctrl+Shift with the wheel is not taken. Just the sign of
    // the movement counts: 120 and 240 both give one step.
    if (!ViewerSettings().mouseZoomWithCtrlWheel || (shift & kKeyModifiers) != ShiftCtrl || delta == 0)
        return false;
    return FontStep(delta > 0 ? 1 : -1);
}

bool TfrmViewer::QuickViewKey(std::string& character)
{
    // The keys act in the quick view and on single-byte characters; anything longer is passed on.
    // A handled key empties the character, which is how the key press handler in CreateSynEdit
    // tells the control that nothing is left to process, as it ignores the returned value.
    if (!m_quickView || character.size() != 1)
        return false;
    switch (character[0])
    {
    case '1':
        cm_ShowAsText({});
        break;
    case '2':
        cm_ShowAsBin({});
        break;
    case '3':
        cm_ShowAsHex({});
        break;
    case '4':
        cm_ShowAsDec({});
        break;
    case '6':
        cm_ShowGraphics({});
        break;
    case '7':
        cm_ShowPlugins({});
        break;
    case '8':
        cm_ShowOffice({});
        break;
    case 'N':
    case 'n':
        cm_LoadNextFile({});
        break;
    case 'P':
    case 'p':
        cm_LoadPrevFile({});
        break;
    default:
        return false;
    }
    character.clear();
    return true;
}

void TfrmViewer::CreateSynEdit()
{
    // The editor is created when code is first shown and then reused, so the other methods must
    // expect a null pointer until that has happened. The settings below are read at this one
    // moment; FontStep and cm_ShowCaret update the live editor themselves.
    if (SynEdit != nullptr)
        return;
    const config::TMainSettings& settings = ViewerSettings();
    SynEdit = &pnlCode->Add<TSynEdit>();
    SynEdit->SetName("SynEdit");
    SynEdit->SetAlign(Align::Client);
    SynEdit->SetReadOnly(true);
    SynEdit->SetPopupMenu(pmEditMenu);
    // The caret option is laid over the stored editor options, so the viewer's own setting decides
    // about the caret, not the editor's.
    SynEdit->SetOptions(TSynEditorOptions(static_cast<uint32_t>(settings.editorSynEditOptions))
                            .With(eoNoCaret, !settings.viewerShowCaret));
    SynEdit->SetTabWidth(settings.editorSynEditTabWidth);
    SynEdit->SetRightEdge(settings.editorSynEditRightEdge);
    SynEdit->SetVisibleSpecialChars(static_cast<unsigned>(settings.editorSynEditSpecialChars));
    if (!settings.fonts[config::rvfViewer].name.empty())
    {
        Font font = SynEdit->GetFont();
        config::ApplyFontOptions(settings.fonts[config::rvfViewer], font);
        SynEdit->SetFont(font);
    }
    SynEdit->onStatusChange = [this](TSynEdit&, TSynStatusChanges) { CodeStatus(); };
    SynEdit->onMouseWheel = [this](Control&, unsigned shift, int delta, Point) { return WheelFontStep(shift, delta); };
    // Without a caret the keys move the view, not a caret nobody sees.
    SynEdit->onKeyDown = [this](Control&, std::uint16_t& key, unsigned shift)
    {
        if (ViewerSettings().viewerShowCaret || (shift & kKeyModifiers) != 0)
            return;
        switch (key)
        {
        case VK_PRIOR:
            SynEdit->SetTopLine(std::max(1, SynEdit->TopLine() - SynEdit->LinesInWindow()));
            break;
        case VK_NEXT:
            SynEdit->SetTopLine(SynEdit->TopLine() + SynEdit->LinesInWindow());
            break;
        case VK_UP:
            SynEdit->SetTopLine(std::max(1, SynEdit->TopLine() - 1));
            break;
        case VK_DOWN:
            SynEdit->SetTopLine(SynEdit->TopLine() + 1);
            break;
        case VK_LEFT:
            SynEdit->SetLeftChar(std::max(1, SynEdit->LeftChar() - 1));
            break;
        case VK_RIGHT:
            SynEdit->SetLeftChar(SynEdit->LeftChar() + 1);
            break;
        default:
            return;
        }
        // Zero marks the key as used, so the editor does not also move its hidden caret. Other
        // keys return before this point and keep their normal effect.
        key = 0;
    };
    if (m_quickView)
        SynEdit->onKeyPress = [this](Control&, std::string& character) { QuickViewKey(character); };
}

void TfrmViewer::CodeStatus()
{
    if (m_panel != TViewerPanel::Code || SynEdit == nullptr)
        return;
    SetStatus(1, std::to_string(SynEdit->CaretX()) + ":" + std::to_string(SynEdit->CaretY()));
    SetStatus(2, std::to_string(SynEdit->Lines().Count()));
}

namespace
{

const config::ISearchTemplateList*& SearchTemplatesPointer() noexcept
{
    static const config::ISearchTemplateList* s_templates = nullptr;
    return s_templates;
}

// A mask naming a saved search takes the file when the search would find it; an empty one takes none.
bool CodeViewMaskMatches(const std::string& mask, const std::string& fileName)
{
    if (mask.empty())
        return false;
    // A mask that names no saved search is a list separated by semicolons, such as "*.cpp;*.h".
    if (!config::IsMaskSearchTemplate(mask))
        return foundation::MaskListMatches(fileName, mask, ";", 0);
    const config::ISearchTemplateList* templates = SearchTemplatesPointer();
    // Without installed templates, or when the name is unknown, the file is not taken. The same
    // holds below when no file object can be made from the disk entry.
    const config::ISearchTemplate* found = templates != nullptr ? templates->TemplateByName(mask) : nullptr;
    if (found == nullptr)
        return false;
    const std::unique_ptr<filesources::TFile> file = filesources::TFileSystemFileSource::CreateFileFromDisk(fileName);
    return file != nullptr && found->CheckFile(fileviews::TFileInfo(*file));
}

} // namespace

void SetViewerSearchTemplates(const config::ISearchTemplateList* templates) noexcept
{
    SearchTemplatesPointer() = templates;
}

bool HasViewerSearchTemplates() noexcept
{
    return SearchTemplatesPointer() != nullptr;
}

// Decides whether the file may open in the code panel, and leaves the matching highlighter in
// m_codeHighlighter for LoadSynEdit. Without force the mask, the size, a known language and the
// content must all agree; the content is read last, after the cheaper tests. With force the size
// limit alone can refuse.
bool TfrmViewer::CheckSynEdit(const std::string& fileName, bool force)
{
    const config::TMainSettings& settings = ViewerSettings();
    if (!force && !CodeViewMaskMatches(settings.viewerSynEditMask, fileName))
        return false;
    // Forced too: the code panel holds the whole file (twice, raw and converted), so a huge log
    // stays in the text control, which maps it.
    const int64_t size = foundation::GetFileSizeByName(fileName);
    // The limit is given in megabytes and is itself still allowed: 10 permits up to 10485760
    // bytes. The product is formed in 64 bits, since a limit of 2048 would already exceed a 32-bit
    // int.
    if (size < 0 || size > int64_t{settings.viewerMaxCodeSize} * 1024 * 1024)
    {
        if (force && size >= 0)
            SetStatus(4, rsViewCodeTooLarge.Str());
        return false;
    }
    const std::string extension = "." + foundation::ExtractExtWithoutDot(fileName);
    m_codeHighlighter = nullptr;
    if (editor::manager::dmHighl)
    {
        m_codeHighlighter =
            editor::manager::GetHighlighterFromFileExt(&editor::manager::dmHighl->SynHighlighterList, extension);
        // Forced, a file of no known language shows as plain text.
        if (m_codeHighlighter == nullptr && force)
            m_codeHighlighter = editor::manager::dmHighl->GetHighlighter(extension, false, {});
    }
    if (m_codeHighlighter == nullptr && !force)
        return false;
    if (!force)
    {
        // The window's elevation state is swapped in for the read and swapped out right after, so
        // the two calls must stay paired around it.
        filesources::SwapElevationState(m_elevationState);
        const bool text = foundation::LooksLikeTextFile(fileName);
        filesources::SwapElevationState(m_elevationState);
        if (!text)
            return false;
    }
    return true;
}

bool TfrmViewer::LoadSynEdit(const std::string& fileName)
{
    CreateSynEdit();
    if (editor::manager::dmHighl)
        editor::manager::dmHighl->SetHighlighter(*SynEdit, m_codeHighlighter);
    else
        SynEdit->SetHighlighter(nullptr);
    std::string raw;
    filesources::SwapElevationState(m_elevationState);
    // The destructor undoes the swap on each way out: the early return for the size, the return
    // from the catch block and the normal end. It refers to the member itself, so the state is
    // exchanged back into the same place.
    struct SwapBack
    {
        int32_t& state;
        ~SwapBack() { filesources::SwapElevationState(state); }
    } swapBack{m_elevationState};
    try
    {
        filesources::TFileStreamUAC stream(fileName, rtl::fmOpenRead | rtl::fmShareDenyNone);
        const int64_t size = stream.GetSize();
        // The size is tested again on the opened stream, because the file may have grown since
        // CheckSynEdit looked at it.
        if (size < 0 || size > int64_t{ViewerSettings().viewerMaxCodeSize} * 1024 * 1024)
            return false;
        raw.resize(static_cast<size_t>(size));
        size_t done = 0;
        // A read may deliver less than was asked for, so the loop continues until the buffer is
        // full. If the file has become shorter, a read of zero ends the loop and the buffer is cut
        // to what really arrived.
        while (done < raw.size())
        {
            const size_t read = stream.Read(raw.data() + done, raw.size() - done);
            if (read == 0)
                break;
            done += read;
        }
        raw.resize(done);
    }
    catch (const std::exception&)
    {
        return false;
    }
    // The member is replaced after the read has succeeded, so a failed load leaves the earlier
    // bytes in place.
    m_rawText = std::move(raw);
    SetStatus(3, {});
    // The first 4096 bytes decide the encoding, even for a larger file. Menu captions are compared
    // in their short form, so "UTF-16LE" matches "utf16le". If no item matches, the text is still
    // converted with the detected name and status field 3 stays empty as cleared above.
    const std::string encoding =
        ShortEncodingName(foundation::DetectTextEncoding(std::string_view(m_rawText).substr(0, 4096)));
    for (framework::MenuItem* item : m_encodingItems)
        if (ShortEncodingName(item->Caption()) == encoding)
        {
            item->SetChecked(true);
            ShowEncodingStatus(item->Caption());
            break;
        }
    SetCodeText(encoding);
    return true;
}

// Each conversion starts from the untouched bytes in m_rawText, so changing the encoding loses
// nothing to an earlier choice. The name must be in its short form, as the comparisons below are
// exact.
void TfrmViewer::SetCodeText(const std::string& encoding)
{
    if (SynEdit == nullptr)
        return;
    std::string_view raw = m_rawText;
    std::string text;
    if (encoding == "utf8")
        text = std::string(raw);
    else
    {
        // The byte order mark is removed when it agrees with the chosen encoding, so that it does
        // not appear as a character. As "utf16le" the bytes FF FE 41 00 become 41 00 and give "A";
        // as "utf16be" they are converted whole.
        if ((encoding == "utf16le" && raw.starts_with("\xFF\xFE")) ||
            (encoding == "utf16be" && raw.starts_with("\xFE\xFF")))
            raw.remove_prefix(2);
        text = foundation::ConvertTextEncoding(raw, encoding, "utf8");
    }
    // The editor shows the empty line after a last line break by itself.
    SynEdit->SetText(std::move(text));
    CodeStatus();
}

} // namespace viewer
