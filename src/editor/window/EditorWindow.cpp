/*
 * Runs the editor window from construction to its delayed destruction and moves text between files
 * and the edit control. OpenFile reads bytes, detects the encoding, decodes and then fills the
 * window; SaveFile encodes the text completely before it touches the disk. The bytes last decoded
 * stay in m_fileBuffer, so that another encoding can be tried without reading the file again.
 * Nearly every change ends in UpdateStatus, which redraws the status panels from the control's
 * state. Settings, histories and the options callback come from one shared services record, any of
 * which may be absent.
 */
#include "editor/window/EditorWindow.h"

#include "config/ConfigKeys.h"
#include "config/FormSessionStorage.h"
#include "config/SettingsUtils.h"
#include "controls/LUXStatusBar.h"
#include "controls/ShowMsg.h"
#include "editor/manager/HighlighterManager.h"
#include "editor/search/EditSearchReplace.h"
#include "editor/window/EditorText.h"
#include "filesources/filesystem/Elevation.h"
#include "filesources/filesystem/ElevationPolicy.h"
#include "foundation/ConvEncoding.h"
#include "foundation/DebugLog.h"
#include "foundation/FilePrimitives.h"
#include "foundation/PathUtils.h"
#include "foundation/PathVariables.h"
#include "foundation/SafeSave.h"
#include "platform/framework/Actions.h"
#include "platform/framework/Application.h"
#include "platform/framework/ExtControls.h"
#include "platform/framework/Menus.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/HandleStream.h"
#include "platform/rtl/ResourceStrings.h"
#include "platform/rtl/Streams.h"

#include <windows.h>

#include <new>
#include <stdexcept>

namespace editor::window
{
namespace
{

const rtl::ResourceString rsMsgErrECreate{"ulng.rsmsgerrecreate", "Cannot create file"};
const rtl::ResourceString rsMsgErrEOpen{"ulng.rsmsgerreopen", "Cannot open existing file"};
const rtl::ResourceString rsMsgErrERead{"ulng.rsmsgerreread", "Error reading from file"};
const rtl::ResourceString rsMsgErrSaveFile{"ulng.rsmsgerrsavefile", "Cannot save file"};
const rtl::ResourceString rsMsgNewFile{"ulng.rsmsgnewfile", "New file"};
const rtl::ResourceString rsMsgFileChangedSave{"ulng.rsmsgfilechangedsave", "File %s changed, save?"};
const rtl::ResourceString rsMsgReplaceThisText{"ulng.rsmsgreplacethistext", "Do you want to replace this text?"};
// The arguments are, in order, the character as "U+0416", its line, its column and the encoding.
// SaveFile fills them from a refused TEditorEncoded.
const rtl::ResourceString rsEditCannotEncode{
    "ulng.rseditcannotencode", "The character %s on line %s, column %s cannot be written in the encoding %s."};
const rtl::ResourceString rsEditNotRoundTrip{
    "ulng.rseditnotroundtrip",
    "The file does not read back unchanged in the encoding %s (or its line breaks are mixed): saving it will "
    "change bytes that were not edited."};
const rtl::ResourceString rsEditNotRoundTripSave{"ulng.rseditnotroundtripsave",
                                                 "Saving will change bytes of %s that were not edited. Save anyway?"};
const rtl::ResourceString rsEditHintModified{"ulng.rsedithintmodified", "Modified"};
const rtl::ResourceString rsEditHintCursorPos{"ulng.rsedithintcursorpos", "Cursor Position"};
const rtl::ResourceString rsEditHintInsertMode{"ulng.rsedithintinsertmode", "Insert Mode"};
const rtl::ResourceString rsEditHintSelectionMode{"ulng.rsedithintselectionmode", "Selection Mode"};
const rtl::ResourceString rsEditStatInsertModeIns{"ulng.rseditstatinsertmodeins", "INS"};
const rtl::ResourceString rsEditStatInsertModeOvr{"ulng.rseditstatinsertmodeovr", "OVR"};
const rtl::ResourceString rsEditStatSelModeLine{"ulng.rseditstatselmodeline", "LINE"};
const rtl::ResourceString rsEditStatSelModeCol{"ulng.rseditstatselmodecol", "COL"};
const rtl::ResourceString rsEditStatSelModeNorm{"ulng.rseditstatselmodenorm", "NORM"};

constexpr size_t kPanelCount = 7;

// A static inside a function is built at its first use, so it is ready whichever code asks first.
// Its settings and histories are pointers the editor does not own and tests before use.
TEditorServices& Services()
{
    static TEditorServices services;
    return services;
}

// Points at the editor last activated, shown by ShowEditor or set through SetLastEditor. It does
// not own the window.
TfrmEditor* s_lastEditor = nullptr;

// Together with TextStyle this translates between the line-break type of the file code and that of
// the control. The two must stay inverse, or a file would be saved with another break than the one
// it was opened with.
framework::TTextLineBreakStyle ControlStyle(rtl::TextLineBreakStyle style)
{
    switch (style)
    {
    case rtl::TextLineBreakStyle::LF:
        return framework::TTextLineBreakStyle::tlbsLF;
    case rtl::TextLineBreakStyle::CR:
        return framework::TTextLineBreakStyle::tlbsCR;
    case rtl::TextLineBreakStyle::CRLF:
        break;
    }
    return framework::TTextLineBreakStyle::tlbsCRLF;
}

rtl::TextLineBreakStyle TextStyle(framework::TTextLineBreakStyle style)
{
    switch (style)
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

// Turns a menu caption into plain text for the status hints: "En&coding" becomes "Encoding". Of a
// doubled ampersand before another character one is kept, so "A&&B" gives "A&B", and a single one
// at the end stays.
std::string WithoutAccelerator(std::string_view caption)
{
    std::string text;
    for (size_t i = 0; i < caption.size(); ++i)
    {
        if (caption[i] == '&' && i + 1 < caption.size() && caption[i + 1] != '&')
            continue;
        text += caption[i];
    }
    return text;
}

// "main.cpp" gives ".cpp"; a name without an extension gives an empty string rather than a lone
// dot.
std::string ExtensionWithDot(const std::string& fileName)
{
    const std::string extension = foundation::ExtractExtWithoutDot(fileName);
    return extension.empty() ? std::string() : "." + extension;
}

} // namespace

// Replaces the whole record, so a member left unset in the argument goes back to its default. Most
// code reads the record at each use; the options applied to a window that is already open stay
// until ApplyEditorOptions runs again.
void SetEditorServices(TEditorServices services)
{
    Services() = std::move(services);
}

bool HasEditorServices() noexcept
{
    // Only the settings decide: a record with histories or callbacks alone counts as none.
    return Services().settings != nullptr;
}

const TEditorServices& EditorServices() noexcept
{
    return Services();
}

TfrmEditor* LastEditor() noexcept
{
    return s_lastEditor;
}

void SetLastEditor(TfrmEditor* window) noexcept
{
    s_lastEditor = window;
}

// The order matters: Build makes the controls that the options are applied to, and the stored
// session is restored after that, so that it wins over the default bounds. The hot keys need the
// action list, and the status line comes last, when everything it shows is set.
TfrmEditor::TfrmEditor()
{
    Build();
    ApplyEditorOptions();
    foundation::TIniPropStorageEx& storage = config::CreateFormSessionStorage(*this, "TfrmEditor");
    storage.RestoreProperties();
    m_sessionStorage = &storage;
    // The search starts at the last text searched, unless that was the viewer's hexadecimal search.
    m_searchOptions.Flags = framework::ssoEntireScope;
    // As long as FirstTextSearch is set, RepeatSearch opens the dialog instead of using this text,
    // so it is filled in only for a window opened after a first search.
    if (!editor::search::FirstTextSearch && Services().histories)
    {
        for (const config::THistoryItem& item : (*Services().histories)[config::HistoryKind::SearchText])
        {
            // The tag is a set of bits: 4 skips the entry, 1 is match case and 2 is regular
            // expression. A tag of 3 thus sets both options, while 5 is passed over. The first
            // entry not skipped ends the loop.
            if ((item.tag & 4) != 0)
                continue;
            m_searchOptions.SearchText = item.text;
            if ((item.tag & 1) != 0)
                m_searchOptions.Flags |= framework::ssoMatchCase;
            if ((item.tag & 2) != 0)
                m_searchOptions.Flags |= framework::ssoRegExpr;
            break;
        }
    }
    // The hot keys skip a disabled command; its own key then says why nothing is saved.
    onKeyDown = [this](framework::Control&, std::uint16_t& key, unsigned shift)
    {
        // A new file is left out because cm_FileSave leads it to "Save as" instead.
        if (!m_newFile && !FindAction("actFileSave")->Enabled() && IsSaveKey(key, shift))
        {
            // Zero marks the key as used, so that it does not reach the edit control as well.
            key = 0;
            cm_FileSave({});
        }
    };
    RegisterHotkeys();
    UpdateStatus();
}

TfrmEditor::~TfrmEditor()
{
    if (s_lastEditor != nullptr)
        s_lastEditor = nullptr;
    // The registration refers to this object, so it has to go before the object does.
    UnregisterHotkeys();
    // The highlighters come from the shared module and may serve other editors; the control lets
    // go of its one while both still exist.
    m_editor->SetHighlighter(nullptr);
}

// Actions come before menus and tool bar, which look them up, and the menus before the edit
// control, which is given the context menu. The handlers capture this window, whose own controls
// hold them.
void TfrmEditor::Build()
{
    using framework::Align;
    SetCaption(rsMsgNewFile.Str());
    SetBounds(100, 100, 800, 560);
    BuildActions();
    BuildMenus();
    BuildToolBar();
    m_statusBar = &Add<controls::TLUXStatusBar>();
    m_statusBar->SetName("StatusBar");
    m_statusBar->SetAlign(Align::Bottom);
    // The position of a panel is its meaning: UpdateStatus writes and StatusHint explains the same
    // numbers 0 to 6. A panel added or moved here must be changed in both.
    m_statusBar->SetPanels({{"", Scale96(40)},
                            {"", Scale96(90)},
                            {"", Scale96(110)},
                            {"", Scale96(60)},
                            {"", Scale96(50)},
                            {"", Scale96(60)},
                            {"", Scale96(160)}});
    m_statusBar->SetShowHint(true);
    m_statusBar->onMouseMove = [this](framework::Control&, unsigned, framework::Point point)
    {
        const int x = point.x;
        int left = 0;
        for (size_t panel = 0; panel < m_statusBar->Panels().size(); ++panel)
        {
            // Adds up the widths until the mouse lies inside. With unscaled widths of 40, 90 and
            // 110, x = 100 is past 40 but below 130, so it is panel 1. The last panel also takes
            // everything to its right.
            left += m_statusBar->Panels()[panel].width;
            if (x < left || panel + 1 == m_statusBar->Panels().size())
            {
                // The hint follows the panel at once.
                const std::string hint = StatusHint(panel);
                // Without this test each small movement within a panel would cancel the hint being
                // shown.
                if (hint != m_statusBar->Hint())
                {
                    framework::Application::Instance().CancelHint();
                    m_statusBar->SetHint(hint);
                }
                break;
            }
        }
    };
    m_editor = &Add<framework::TSynEdit>();
    m_editor->SetName("Editor");
    m_editor->SetAlign(Align::Client);
    m_editor->SetPopupMenu(m_contextMenu);
    m_editor->onChange = [this](framework::TSynEdit&) { UpdateStatus(); };
    m_editor->onStatusChange = [this](framework::TSynEdit&, framework::TSynStatusChanges changes)
    { EditorStatusChange(changes); };
    m_editor->onReplaceText = [this](framework::TSynEdit&, const std::string& search, const std::string& replace, int,
                                     int, framework::TSynReplaceAction& action)
    { EditorReplaceText(search, replace, action); };
    m_editor->onMouseWheelUp = [this](framework::TSynEdit&, unsigned shift, framework::Point, bool& handled)
    { EditorMouseWheel(true, shift, handled); };
    m_editor->onMouseWheelDown = [this](framework::TSynEdit&, unsigned shift, framework::Point, bool& handled)
    { EditorMouseWheel(false, shift, handled); };
    SetActiveControl(m_editor);

    onCloseQuery = [this](framework::Form&, bool& canClose) { FormCloseQuery(canClose); };
    onClose = [this](framework::Form&, framework::CloseAction& action)
    {
        // Closing destroys the window instead of hiding it, so the session is saved here while the
        // window still exists.
        action = framework::CloseAction::Free;
        if (m_sessionStorage)
            m_sessionStorage->SaveProperties();
    };
    onActivate = [this](framework::Form&) { s_lastEditor = this; };
}

// Carries the user's settings into the edit control. Without settings the control keeps its own
// defaults. The font is taken out, changed and set again, so what ApplyFontOptions does not touch
// is preserved.
void TfrmEditor::ApplyEditorOptions()
{
    const config::TMainSettings* settings = Services().settings;
    if (!settings)
        return;
    m_editor->SetOptions(framework::TSynEditorOptions(static_cast<std::uint32_t>(settings->editorSynEditOptions)));
    framework::Font font = m_editor->GetFont();
    config::ApplyFontOptions(settings->fonts[config::rvfEditor], font);
    m_editor->SetFont(font);
    m_editor->SetTabWidth(settings->editorSynEditTabWidth);
    m_editor->SetRightEdge(settings->editorSynEditRightEdge);
    m_editor->SetBlockIndent(settings->editorSynEditBlockIndent);
    m_editor->SetVisibleSpecialChars(static_cast<unsigned>(settings->editorSynEditSpecialChars));
}

LRESULT TfrmEditor::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The highlighter is put on again first, and the message still goes on to the base class,
    // which has its own handling.
    if (message == kThemeChangedMessage)
        ThemeChanged();
    return TAloneForm::WindowProc(message, wParam, lParam);
}

// Files

void TfrmEditor::SetEditorText(std::string text)
{
    // New, opened and re-decoded text all arrive through here. The modified flag is left to the
    // callers, which clear it afterwards.
    m_editor->SetText(std::move(text));
}

// Works in two halves. Reading and decoding fill local variables only, and each failure there
// returns false with the old text, name and encoding untouched. Past the second try block the
// window is changed step by step and no failure is reported any more.
bool TfrmEditor::OpenFile(const std::string& fileName)
{
    filesources::SwapElevationState(m_elevationAnswer);
    // The answer about elevation belongs to this window and is swapped in for the length of the
    // call. The destructor swaps it out again on every way out, the early returns included.
    struct SwapBack
    {
        int32_t& answer;
        ~SwapBack() { filesources::SwapElevationState(answer); }
    } swapBack{m_elevationAnswer};
    std::string buffer;
    // The handlers go from special to general: the first that matches wins, so std::exception must
    // come last, or it would swallow the messages for opening and for lack of memory.
    try
    {
        buffer = filesources::ReadWholeFileUAC(fileName);
    }
    catch (const rtl::EFOpenError& error)
    {
        foundation::LogDebug(error.what());
        controls::MsgError(rsMsgErrEOpen.Str() + " " + fileName);
        return false;
    }
    catch (const rtl::EFCreateError& error)
    {
        foundation::LogDebug(error.what());
        controls::MsgError(rsMsgErrECreate.Str() + " " + fileName);
        return false;
    }
    catch (const std::bad_alloc&)
    {
        // Larger than this process can hold: said, and nothing else changes.
        controls::MsgError(rsMsgErrEOpen.Str() + " " + fileName + "\n" + rtl::SysErrorMessage(ERROR_NOT_ENOUGH_MEMORY));
        return false;
    }
    catch (const std::exception& error)
    {
        foundation::LogDebug(error.what());
        controls::MsgError(rsMsgErrERead.Str() + " " + fileName);
        return false;
    }
    const uint32_t attributes = filesources::FileGetAttrUAC(fileName);
    // Attributes that cannot be read do not forbid saving; the save itself will then tell.
    // Otherwise one of the three bits is enough: a hidden file that is not read-only is still
    // refused by cm_FileSave.
    const bool writable = attributes == foundation::kInvalidFileAttributes ||
                          (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) == 0;
    // The encoding is judged by the first 4096 bytes, or by the whole file if it is shorter.
    std::string encoding = foundation::DetectTextEncoding(std::string_view(buffer).substr(0, 4096));
    const std::string_view mark = Utf16Mark(encoding);
    // UTF-16 can also be detected in a file that has no mark, so the bytes themselves are
    // compared. The mark is cut off because DecodeEditorBuffer expects the text without it, and
    // m_fileHasMark remembers it for the next save.
    const bool hasMark = !mark.empty() && std::string_view(buffer).substr(0, 2) == mark;
    if (hasMark)
        buffer.erase(0, 2);
    TEditorDecoded decoded;
    try
    {
        decoded = DecodeEditorBuffer(buffer, encoding);
    }
    catch (const std::bad_alloc&)
    {
        controls::MsgError(rsMsgErrEOpen.Str() + " " + fileName + "\n" + rtl::SysErrorMessage(ERROR_NOT_ENOUGH_MEMORY));
        return false;
    }
    // From here on the window takes over the new file. Both encodings start equal, so a plain save
    // writes the form that was read.
    FindAction("actFileSave")->SetEnabled(writable);
    m_fileBuffer = std::move(buffer);
    m_encodingIn = encoding;
    m_encodingOut = encoding;
    // For the "Open as" menu this also sets m_encodingCaption, which the status panel and the
    // warning below show.
    CheckEncodingItem(*m_miEncodingIn, m_encodingIn);
    CheckEncodingItem(*m_miEncodingOut, m_encodingOut);
    SetEditorText(std::move(decoded.text));
    SetLineBreak(decoded.lineBreak);
    framework::TSynCustomHighlighter* highlighter = nullptr;
    if (editor::manager::dmHighl)
        highlighter = editor::manager::dmHighl->GetHighlighter(*m_editor, ExtensionWithDot(fileName));
    ChooseHighlighter(highlighter);
    SetFileName(fileName);
    // Cleared after text, line break and highlighter are in place, so that loading does not count
    // as an edit.
    m_editor->SetModified(false);
    m_newFile = false;
    m_lossyOpen = !decoded.roundTrips;
    m_fileHasMark = hasMark;
    UpdateStatus();
    // Said last, when the window already shows the file the warning is about. SaveFile asks again
    // before it overwrites such a file.
    if (m_lossyOpen)
        controls::MsgWarning(rtl::Format(rsEditNotRoundTrip.Text(), {m_encodingCaption}));
    return true;
}

// Encodes first, writes second and updates the window's state only after the write succeeded.
// Returning false means the text still counts as unsaved, which cm_FileSaveAs and CanDiscardText
// build on.
bool TfrmEditor::SaveFile(const std::string& fileName)
{
    filesources::SwapElevationState(m_elevationAnswer);
    struct SwapBack
    {
        int32_t& answer;
        ~SwapBack() { filesources::SwapElevationState(answer); }
    } swapBack{m_elevationAnswer};
    // Shows the reason and returns false, so that each failure below is a single return statement.
    const auto fail = [&fileName](const std::string& why)
    {
        controls::MsgError(rsMsgErrSaveFile.Str() + " " + fileName + "\n" + why);
        return false;
    };
    if (m_lossyOpen && !controls::MsgYesNo(rtl::Format(rsEditNotRoundTripSave.Text(), {fileName})))
        return false;
    const std::string key = foundation::NormalizeEncodingName(m_encodingOut);
    TEditorEncoded encoded;
    try
    {
        // The whole text is encoded in memory before the file is opened. A character the encoding
        // cannot hold is thus reported while the file on disk is still as it was.
        encoded = EncodeEditorText(m_editor->Text(), key, TextStyle(m_editor->Lines().TextLineBreakStyle()));
    }
    catch (const std::bad_alloc&)
    {
        return fail(rtl::SysErrorMessage(ERROR_NOT_ENOUGH_MEMORY));
    }
    if (encoded.failed)
        return fail(
            rtl::Format(rsEditCannotEncode.Text(), {CodePointName(encoded.codePoint), std::to_string(encoded.line),
                                                    std::to_string(encoded.column), m_encodingOut}));
    const std::string_view mark = Utf16Mark(key);
    // "Open as" UTF-16 on a file without a mark keeps the file's own form.
    const bool keepsNoMark = !mark.empty() && !m_fileHasMark && !m_newFile && fileName == m_fileName &&
                             foundation::NormalizeEncodingName(m_encodingIn) == key;
    // The encoder puts the mark in front of UTF-16, so it is taken off again here: the bytes FF FE
    // 41 00 become 41 00.
    if (keepsNoMark && std::string_view(encoded.bytes).substr(0, mark.size()) == mark)
        encoded.bytes.erase(0, mark.size());
    const foundation::SafeSaveResult saved = foundation::SafeSaveFile(fileName, encoded.bytes);
    if (!saved.Succeeded())
    {
        // Only a failed write is tried again through elevation; any other status ends the save
        // with its message.
        if (saved.status != foundation::SafeSaveStatus::WriteFailed)
            return fail(saved.message);
        try
        {
            filesources::SaveFileElevated(fileName, encoded.bytes);
        }
        catch (const std::exception&)
        {
            // The message is that of the first, ordinary attempt, not that of the elevated one.
            return fail(saved.message);
        }
    }
    // Utf16Mark is empty for encodings other than UTF-16, so for those this is false, "utf8bom"
    // included.
    const bool markWritten = !mark.empty() && !keepsNoMark;
    if (foundation::NormalizeEncodingName(m_encodingIn) != key || m_fileBuffer.empty() || m_lossyOpen)
    {
        // The buffer "Open as" decodes holds what the file now does.
        m_encodingIn = m_encodingOut;
        CheckEncodingItem(*m_miEncodingIn, m_encodingIn);
        // The buffer is kept without a UTF-16 mark, as OpenFile leaves it: with a mark written,
        // the copy starts at byte 2.
        m_fileBuffer = encoded.bytes.substr(markWritten ? mark.size() : 0);
    }
    m_fileHasMark = markWritten;
    // The file now holds what the text encodes to, so the question about bytes that were not
    // edited need not come again.
    m_lossyOpen = false;
    // This is also the sign of success for CanDiscardText, which reads the flag after calling
    // cm_FileSave.
    m_editor->SetModified(false);
    m_editor->MarkTextAsSaved();
    UpdateStatus();
    return true;
}

// The member keeps the name as given, since files are opened and saved by it; only the caption
// gets the form for display.
void TfrmEditor::SetFileName(const std::string& fileName)
{
    m_fileName = fileName;
    SetCaption(foundation::PathForDisplay(fileName));
}

// Sets the break and its menu mark without marking the text as modified, which is what loading
// needs. A change made by the user goes through ChangeLineBreak.
void TfrmEditor::SetLineBreak(rtl::TextLineBreakStyle style)
{
    m_editor->Lines().SetTextLineBreakStyle(ControlStyle(style));
    // The names stand in the numeric order of TextLineBreakStyle, because the loop compares the
    // index with the value. Reordering one without the other would check the wrong item.
    const char* const names[] = {"actEditLineEndLf", "actEditLineEndCrLf", "actEditLineEndCr"};
    for (int i = 0; i < 3; ++i)
        FindAction(names[i])->SetChecked(i == static_cast<int>(style));
    UpdateStatus();
}

void TfrmEditor::ChangeLineBreak(rtl::TextLineBreakStyle style)
{
    // Choosing the break already in use is no edit and must not raise the question about saving.
    if (TextStyle(m_editor->Lines().TextLineBreakStyle()) == style)
        return;
    SetLineBreak(style);
    // No character changes, but the bytes of the next save do, so the file counts as modified.
    m_editor->SetModified(true);
    UpdateStatus();
}

// Encodings and highlighters

void TfrmEditor::CheckEncodingItem(framework::MenuItem& menu, std::string_view encoding)
{
    // Names are compared in normalized form, because the detected name and the menu caption may be
    // spelled differently. The loop visits each item, which also clears the old mark.
    const std::string key = foundation::NormalizeEncodingName(encoding);
    for (framework::MenuItem* item : menu.Items())
    {
        const bool match = foundation::NormalizeEncodingName(item->Caption()) == key;
        item->SetChecked(match);
        if (match && &menu == m_miEncodingIn)
            m_encodingCaption = item->Caption();
    }
    // A name the list lacks (a code page the detection found) is shown as it is.
    if (&menu == m_miEncodingIn && foundation::NormalizeEncodingName(m_encodingCaption) != key)
        m_encodingCaption = std::string(encoding);
}

void TfrmEditor::ChooseEncodingIn(const std::string& caption)
{
    // The text is about to be rebuilt from the file's bytes, which would drop unsaved edits.
    // EditorStatusChange disables the menu in that state, and this covers calls that come another
    // way.
    if (m_editor->Modified())
        return;
    m_encodingCaption = caption;
    m_encodingIn = caption;
    m_encodingOut = caption;
    CheckEncodingItem(*m_miEncodingIn, caption);
    CheckEncodingItem(*m_miEncodingOut, caption);
    // Read before the text is replaced and put back after it: another encoding leaves the chosen
    // line break alone, and the one found by the decoder is not used.
    const rtl::TextLineBreakStyle style = TextStyle(m_editor->Lines().TextLineBreakStyle());
    TEditorDecoded decoded = DecodeEditorBuffer(m_fileBuffer, caption);
    SetEditorText(std::move(decoded.text));
    SetLineBreak(style);
    m_editor->SetModified(false);
    // Judged anew for each encoding: one that gives the bytes back ends the question at saving,
    // another may start it.
    m_lossyOpen = !decoded.roundTrips;
    UpdateStatus();
}

// Affects the next save only. The text stays, and so does the encoding in the status line, which
// is the one of "Open as".
void TfrmEditor::ChooseEncodingOut(const std::string& caption)
{
    m_encodingOut = caption;
    CheckEncodingItem(*m_miEncodingOut, caption);
}

// A null highlighter means plain text. The name is stored besides being shown, because
// ThemeChanged finds the highlighter again by it.
void TfrmEditor::ChooseHighlighter(framework::TSynCustomHighlighter* highlighter)
{
    if (editor::manager::dmHighl)
        editor::manager::dmHighl->SetHighlighter(*m_editor, highlighter);
    else
        m_editor->SetHighlighter(highlighter);
    m_highlighterName =
        highlighter ? editor::manager::GetHighlighterLanguage(*highlighter) : editor::manager::rsSynLangPlainText.Str();
    UpdateStatus();
}

void TfrmEditor::ThemeChanged()
{
    if (!editor::manager::dmHighl)
        return;
    const int index = editor::manager::dmHighl->SynHighlighterHashList.IndexOf(m_highlighterName);
    // A name that is not in the list leaves the control as it is.
    if (index < 0)
        return;
    // The list holds untyped pointers, so this cast relies on its entries being stored as
    // TSynCustomHighlighter pointers.
    auto* highlighter = static_cast<framework::TSynCustomHighlighter*>(
        editor::manager::dmHighl->SynHighlighterHashList.Items(index).data);
    editor::manager::dmHighl->SetHighlighter(*m_editor, highlighter);
}

// Status

void TfrmEditor::EditorStatusChange(framework::TSynStatusChanges changes)
{
    // Decoding again would lose edits, so "Open as" is available only while the text is
    // unmodified; saving enables it again.
    if ((changes & framework::scModified) != 0)
        m_miEncodingIn->SetEnabled(!m_editor->Modified());
    UpdateStatus();
}

void TfrmEditor::UpdateStatus()
{
    // Handlers and setters may call this before both controls exist, in which case there is
    // nothing to show yet.
    if (!m_statusBar || !m_editor)
        return;
    const auto set = [this](size_t panel, const std::string& text) { m_statusBar->SetPanelText(panel, " " + text); };
    set(0, m_editor->Modified() ? "*" : "");
    set(1, std::to_string(m_editor->CaretX()) + ":" + std::to_string(m_editor->CaretY()));
    set(2, m_encodingCaption);
    const rtl::TextLineBreakStyle style = TextStyle(m_editor->Lines().TextLineBreakStyle());
    set(3, style == rtl::TextLineBreakStyle::LF ? "LF" : style == rtl::TextLineBreakStyle::CRLF ? "CRLF" : "CR");
    set(4, m_editor->InsertMode() ? rsEditStatInsertModeIns.Str() : rsEditStatInsertModeOvr.Str());
    std::string selection;
    switch (m_editor->SelectionMode())
    {
    case framework::TSynSelectionMode::smLine:
        selection = rsEditStatSelModeLine.Str();
        break;
    case framework::TSynSelectionMode::smColumn:
        selection = rsEditStatSelModeCol.Str();
        break;
    case framework::TSynSelectionMode::smNormal:
        // Line and column mode are shown even without a selection, the normal mode only when
        // something is selected.
        if (m_editor->SelAvail())
            selection = rsEditStatSelModeNorm.Str();
        break;
    }
    set(5, selection);
    set(6, m_highlighterName);
}

std::string TfrmEditor::StatusText(size_t panel) const
{
    return panel < m_statusBar->Panels().size() ? m_statusBar->Panels()[panel].text : std::string();
}

// Numbers the panels as UpdateStatus does. Three hints reuse the captions of menus, so they need
// no texts of their own; the access-key mark is removed where the caption has one.
std::string TfrmEditor::StatusHint(size_t panel) const
{
    switch (panel)
    {
    case 0:
        return rsEditHintModified.Str();
    case 1:
        return rsEditHintCursorPos.Str();
    case 2:
        return WithoutAccelerator(m_miEncoding->Caption());
    case 3:
        return m_miLineEnd->Caption();
    case 4:
        return rsEditHintInsertMode.Str();
    case 5:
        return rsEditHintSelectionMode.Str();
    case 6:
        return WithoutAccelerator(m_miHighlight->Caption());
    default:
        return {};
    }
}

// Zoom, wheel and replace

void TfrmEditor::ZoomFont(bool zoomIn)
{
    // With settings, the stored size and its limits count rather than the size of this control;
    // without them the limits are 6 and 200 points.
    config::TMainSettings* settings = Services().settings;
    framework::Font font = m_editor->GetFont();
    int size = static_cast<int>(font.PointSize());
    int minimum = 6;
    int maximum = 200;
    if (settings)
    {
        const config::TRVFontOptions& options = settings->fonts[config::rvfEditor];
        size = options.size;
        minimum = options.minValue;
        maximum = options.maxValue;
    }
    // At the limit nothing happens at all: zooming in at 200 with a maximum of 200 leaves font and
    // setting alone.
    if (zoomIn ? size >= maximum : size <= minimum)
        return;
    size += zoomIn ? 1 : -1;
    // The setting itself changes, so that every editor opened later starts at this size.
    if (settings)
        settings->fonts[config::rvfEditor].size = size;
    // Remembered and set again around the font change, so that the same line stays at the top of
    // the window.
    const int topLine = m_editor->TopLine();
    font.SetPointSize(size);
    m_editor->SetFont(font);
    m_editor->SetTopLine(topLine);
    m_editor->Invalidate();
}

void TfrmEditor::EditorMouseWheel(bool up, unsigned shift, bool& handled)
{
    const config::TMainSettings* settings = Services().settings;
    // Ctrl must be the only modifier held: Ctrl with Shift does not zoom. Without settings the
    // wheel zoom is on. When this returns, the handled flag stays as the caller set it.
    if ((settings && !settings->mouseZoomWithCtrlWheel) || (shift & framework::kKeyModifiers) != framework::ShiftCtrl)
        return;
    const int before = static_cast<int>(m_editor->GetFont().PointSize());
    ZoomFont(up);
    // Counts as handled only if the size really changed, so at the smallest or largest size the
    // wheel event is left to the control.
    handled = static_cast<int>(m_editor->GetFont().PointSize()) != before;
}

void TfrmEditor::EditorReplaceText(const std::string& search, const std::string& replace,
                                   framework::TSynReplaceAction& action)
{
    using framework::TSynReplaceAction;
    // Replacing a text by itself would change nothing, so such a match is passed over without a
    // question.
    if (search == replace)
    {
        action = TSynReplaceAction::raSkip;
        return;
    }
    switch (controls::MsgBox(rsMsgReplaceThisText.Str(),
                             {filesources::msmbYes, filesources::msmbNo, filesources::msmbCancel, filesources::msmbAll},
                             filesources::msmbYes, filesources::msmbNo))
    {
    case filesources::msmbYes:
        action = TSynReplaceAction::raReplace;
        break;
    case filesources::msmbNo:
        action = TSynReplaceAction::raSkip;
        break;
    case filesources::msmbAll:
        action = TSynReplaceAction::raReplaceAll;
        break;
    // Cancel, and any answer not named above, ends the whole replace run.
    default:
        action = TSynReplaceAction::raCancel;
        break;
    }
}

// Closing

bool TfrmEditor::CanDiscardText()
{
    // The common gate before text is thrown away, used by cm_FileNew, cm_FileOpen and the closing
    // of the window. True means the text may go.
    if (!m_editor->Modified())
        return true;
    switch (controls::MsgYesNoCancel(rtl::Format(rsMsgFileChangedSave.Text(), {m_fileName})))
    {
    case filesources::msmbNo:
        return true;
    case filesources::msmbYes:
        cm_FileSave({});
        // The command returns nothing, so the flag tells the outcome. A cancelled "Save as", a
        // protected file or a failed write leaves it set, and the window keeps its text.
        return !m_editor->Modified();
    default:
        return false;
    }
}

void TfrmEditor::FormCloseQuery(bool& canClose)
{
    canClose = CanDiscardText();
}

void TfrmEditor::Discard()
{
    // A second call must not queue a second destruction of the same window.
    if (m_discarded)
        return;
    m_discarded = true;
    // The window disappears at once but is destroyed only when the queued call runs, since the
    // caller and this method are still working with it. Without an owner it is merely hidden.
    Hide();
    framework::Application& application = framework::Application::Instance();
    if (Component* owner = Owner())
        application.QueueAsyncCall([owner, this] { owner->DestroyComponent(*this); }, owner);
}

// Creates a window and loads a file or starts a new one. Returns null if the file could not be
// opened; OpenFile has told the user by then. With showAsync the window returned is not visible
// yet.
TfrmEditor* ShowEditor(const std::string& fileName, bool showAsync, const std::function<void(TfrmEditor&)>& prepare)
{
    TfrmEditor& window = framework::Application::Instance().Make<TfrmEditor>();
    // Runs before anything is loaded, so that what it sets on the window already holds for the
    // opening.
    if (prepare)
        prepare(window);
    // A fresh window has no edits, so cm_FileNew asks no question here.
    if (fileName.empty())
        window.cm_FileNew({});
    else if (!window.OpenFile(fileName))
    {
        window.Discard();
        return nullptr;
    }
    // The window opened by a key takes the keys that follow, also once the caller that handled the key
    // (and may give the focus back to its own control) has returned.
    const auto activate = [&window]
    {
        ::SetForegroundWindow(window.Handle());
        window.Editor().SetFocus();
    };
    const auto show = [&window, activate]
    {
        window.Show();
        activate();
        // Activated a second time from the queue, after the current handler has finished and may
        // have moved the focus.
        framework::Application::Instance().QueueAsyncCall(activate, &window);
    };
    if (showAsync)
        framework::Application::Instance().QueueAsyncCall(show, &window);
    else
        show();
    // Set here as well as on activation, because a window shown later has not been activated yet.
    s_lastEditor = &window;
    return &window;
}

} // namespace editor::window
