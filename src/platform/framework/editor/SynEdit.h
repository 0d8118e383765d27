// The editor control: a framework control around one Scintilla window, with the names and behaviour
// the editor, the differ panes and the viewer's code panel expect. Scintilla keeps the text, the undo
// history, the selections and the change history; this layer calls it through its direct function
// and adds only what it lacks (objects per line, the option set, trimming the line the caret left).
// Nothing above this folder includes a Scintilla header.
#pragma once

#include "platform/framework/Control.h"
#include "platform/framework/editor/LineObjects.h"
#include "platform/framework/editor/SynEditOptions.h"
#include "platform/framework/editor/SynEditSearch.h"
#include "platform/framework/editor/SynGutter.h"
#include "platform/framework/editor/SynHighlighter.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace framework
{

class TSynEdit;

enum class TSynSelectionMode
{
    smNormal, // a stream of characters
    smLine,   // whole lines
    smColumn, // a rectangle
};

// What a status change is about (`OnStatusChange`).
enum TSynStatusChange : unsigned
{
    scCaretX = 1,
    scCaretY = 2,
    scLeftChar = 4,
    scTopLine = 8,
    scInsertMode = 16,
    scModified = 32,
    scSelection = 64,
    scReadOnly = 128,
    scSelectionMode = 256,
};
using TSynStatusChanges = unsigned;

// The answer to OnReplaceText for one occurrence.
enum class TSynReplaceAction
{
    raCancel,
    raSkip,
    raReplace,
    raReplaceAll,
};

// A line's state in the change history since the text was loaded.
enum class TSynLineChange
{
    None,               // as loaded
    Modified,           // changed and not saved
    Saved,              // changed and saved
    RevertedToOrigin,   // changed, then undone back to the loaded text
    RevertedToModified, // changed and saved, then undone back to an unsaved state
};

// The lines of the control's text as UTF-8 bytes without their breaks. A text ending in a break has
// one more, empty, line after it, so that the lines joined with the break give the text back; an empty
// text has none.
class TSynEditLines
{
public:
    explicit TSynEditLines(TSynEdit& editor)
        : m_editor(editor)
    {
    }
    int Count() const;
    std::string operator[](int index) const { return Get(index); }
    std::string Get(int index) const;
    // These change the text as edits do (undoable, marking it modified).
    void Set(int index, std::string_view line);
    void Insert(int index, std::string_view line);
    void Delete(int index);
    void Add(std::string_view line);
    void Clear();
    // The whole text with its breaks as they are (a loaded text byte for byte); the style's break
    // is that of the lines added since.
    std::string Text() const;
    void SetText(std::string_view text);
    std::intptr_t Objects(int index) const;
    void SetObject(int index, std::intptr_t object);
    TTextLineBreakStyle TextLineBreakStyle() const;
    void SetTextLineBreakStyle(TTextLineBreakStyle style);

private:
    TSynEdit& m_editor;
};

class TSynEdit : public Control
{
public:
    TSynEdit();
    ~TSynEdit() override;

    // Makes Scintilla's window class known; start-up calls it once, the first control otherwise.
    static void RegisterWindowClass();

    TSynEditLines& Lines() noexcept { return m_lines; }
    const TSynEditLines& Lines() const noexcept { return m_lines; }
    // Setting the text loads it: no undo step, not modified, every line unchanged in the history.
    // The style of its first line break becomes the text's line-break style; its lines are split at
    // every CR LF, CR and LF, and Text gives it back byte for byte.
    std::string Text() const override;
    void SetText(std::string text) override;

    bool Modified() const;
    void SetModified(bool modified);
    // The text as it is now is the saved one: not modified, and the changed lines count as saved.
    void MarkTextAsSaved();
    TSynLineChange LineChange(int line) const; // line 1-based

    // The caret in screen columns (tabs expanded) and lines, both 1-based.
    int CaretX() const;
    int CaretY() const;
    void SetCaretX(int x) { SetCaretXY({x, CaretY()}); }
    void SetCaretY(int y) { SetCaretXY({CaretX(), y}); }
    Point CaretXY() const { return {CaretX(), CaretY()}; }
    void SetCaretXY(Point caret);
    // The caret as the byte in its line (1-based) and the line.
    Point LogicalCaretXY() const;
    void SetLogicalCaretXY(Point caret);
    int TopLine() const;
    void SetTopLine(int line);
    int LeftChar() const;
    void SetLeftChar(int column);
    int LinesInWindow() const;
    int LineHeight() const;
    // The client point of a logical position's left top, and the logical position under a point.
    Point RowColumnToPixels(Point logical) const;
    Point PixelsToRowColumn(Point client) const;

    bool SelAvail() const;
    // The selection's ends as logical positions (byte in line, line; 1-based), begin before end.
    Point BlockBegin() const;
    Point BlockEnd() const;
    void SetBlockBegin(Point position);
    void SetBlockEnd(Point position);
    std::string SelText() const;
    void SetSelText(std::string_view text);
    void SelectAll();
    // Deletes the selected text.
    void ClearSelection();
    TSynSelectionMode SelectionMode() const;
    void SetSelectionMode(TSynSelectionMode mode);
    bool InsertMode() const;
    void SetInsertMode(bool insert);

    bool CanUndo() const;
    bool CanRedo() const;
    void Undo();
    void Redo();
    void ClearUndo();
    // The edits between these are one undo step; nested pairs count as their outermost.
    void BeginUndoBlock();
    void EndUndoBlock();
    void BeginUpdate() { BeginUndoBlock(); }
    void EndUpdate() { EndUndoBlock(); }
    void CutToClipboard();
    void CopyToClipboard();
    void PasteFromClipboard();
    bool CanPaste() const;
    bool ReadOnly() const noexcept { return m_readOnly; }
    void SetReadOnly(bool readOnly);

    TSynEditorOptions Options() const noexcept { return m_options; }
    void SetOptions(TSynEditorOptions options);
    int TabWidth() const noexcept { return m_tabWidth; }
    void SetTabWidth(int width);
    int BlockIndent() const noexcept { return m_blockIndent; }
    void SetBlockIndent(int indent);
    // Moves the selected lines (or the caret's) by BlockIndent columns, as one undo step.
    void BlockIndentSelection();
    void BlockUnindentSelection();
    int RightEdge() const noexcept { return m_rightEdge; }
    void SetRightEdge(int column);
    unsigned VisibleSpecialChars() const noexcept { return m_specialChars; }
    void SetVisibleSpecialChars(unsigned chars);

    // Keys of the table run their command before Scintilla's own binding of the same key.
    const TSynEditKeyStrokes& Keystrokes() const noexcept { return m_keystrokes; }
    void SetKeystrokes(TSynEditKeyStrokes keystrokes) { m_keystrokes = std::move(keystrokes); }
    // Runs an editor command by its number; false for one this control does not know.
    bool ExecuteCommand(int command);

    // The highlighter colours the text (not owned; one highlighter may serve many controls). Only the
    // lines whose start state an edit changed are scanned again.
    TSynCustomHighlighter* Highlighter() const noexcept { return m_highlighter; }
    void SetHighlighter(TSynCustomHighlighter* highlighter);

    // The token and attribute at a logical position (byte in line, line; 1-based), styled first if
    // need be; false without a highlighter or past the line's end.
    bool GetHighlighterAttriAtRowCol(Point logical, std::string& token, TSynHighlighterAttributes*& attribute);

    TSynGutter& Gutter();
    TSynGutter& RightGutter();
    // The gutter's parts changed outside the gutter's own setters (a descendant's line texts).
    void InvalidateGutter();

    // Asked for every line shown (1-based): a special line gets the colours given (kColorNone keeps
    // the text's own). Call InvalidateSpecialLines when the answers change without an edit.
    std::function<void(TSynEdit&, int line, bool& special, Color& foreground, Color& background)> onSpecialLineColors;
    void InvalidateSpecialLines();

    // Searches (and replaces) as the option bits say; the count of occurrences found or replaced. A
    // search selects what it found. A bad regular expression, or one that runs into the engine's
    // limits, raises foundation::ERegExpr with the engine's message. Replacing all is one undo step.
    int SearchReplace(std::string_view search, std::string_view replace, TSynSearchOptions options);
    // With ssoPrompt, asked before each replacement, the occurrence selected (line and byte 1-based).
    std::function<void(TSynEdit&, const std::string& search, const std::string& replace, int line, int column,
                       TSynReplaceAction& action)>
        onReplaceText;
    // The word at a logical position (byte in line, line; 1-based), empty where there is none.
    std::string GetWordAtRowCol(Point logical) const;

    // The carets: Ctrl+click adds one, typing acts at every caret, Escape leaves the main one.
    int CaretCount() const;
    void AddCaret(Point logical);
    void ClearCarets();

    std::function<void(TSynEdit&)> onChange;
    std::function<void(TSynEdit&, TSynStatusChanges changes)> onStatusChange;
    // The wheel before the control scrolls or zooms: set `handled` to keep it from doing so.
    std::function<void(TSynEdit&, unsigned shift, Point point, bool& handled)> onMouseWheelUp;
    std::function<void(TSynEdit&, unsigned shift, Point point, bool& handled)> onMouseWheelDown;

    bool WantsKey(std::uint16_t key, unsigned shift) const override;
    bool CanFocus() const override;

protected:
    // The gutter factory: a descendant gives its gutters parts of its own.
    virtual std::unique_ptr<TSynGutter> CreateGutter(TSynGutterSide side);
    void FillCreateParams(CreateParams& params) override;
    void HandleCreated() override;
    void HandleDestroying() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool OnNotify(NMHDR& header, LRESULT& result) override;
    bool OnKeyDown(std::uint16_t& key, unsigned shift) override;
    void FontChanged() override;
    void ColorChanged() override;
    Color DefaultColor() const override;

private:
    friend class TSynEditLines;
    using DirectFunction = std::intptr_t (*)(std::intptr_t, unsigned, std::uintptr_t, std::intptr_t);

    // Sends a Scintilla message through the direct function (the window must exist).
    std::intptr_t Call(unsigned message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0) const;
    std::intptr_t Position(Point logical) const;
    Point LogicalOf(std::intptr_t position) const;
    int DocumentLines() const;
    // From the start of the selection's first line to the start of the line after its last.
    std::pair<std::intptr_t, std::intptr_t> WholeLinesSelected() const;
    void IndentSelectedLines(int columns);
    void UndoOrRedo(unsigned message);
    // After edits Scintilla did not report: the ranges go, the text's watchers hear of it.
    void LinesChangedQuietly();
    void ReplaceRange(std::intptr_t from, std::intptr_t to, std::string_view text);
    void LoadText(std::string_view text);
    void ApplyStyle();
    void ApplyOptions();
    void Modified(const void* notification);
    void CharAdded(int character);
    // Tab to the column under the next word start of the line above; false where there is none.
    bool SmartTab();
    void UpdateUi();
    void TrimLineLeft();
    void HighlightBracket();
    void CheckStatus(TSynStatusChanges forced = 0);
    void HighlighterChanged();
    void AttachHighlighter();
    void ApplyHighlighterStyles();
    int StyleOfAttribute(const TSynHighlighterAttributes* attribute) const;
    void StyleNeeded(std::intptr_t end);
    void StyleLine(std::intptr_t line);
    void KeepRangesInStep(std::intptr_t line, std::intptr_t linesAdded);
    void LayoutGutters();
    void LayoutLineBars(const TSynGutterPartBase* part, int width);
    void ApplySpecialLines();
    int MarkerForBackground(std::uint32_t rgb);
    void Reveal(std::intptr_t from, std::intptr_t to);

    struct Status
    {
        int caretX = 0;
        int caretY = 0;
        int leftChar = 0;
        int topLine = 0;
        bool insertMode = true;
        bool modified = false;
        bool readOnly = false;
        std::intptr_t anchor = 0;
        std::intptr_t caret = 0;
        int selections = 1;
        TSynSelectionMode selectionMode = TSynSelectionMode::smNormal;
    };
    Status ReadStatus() const;

    TSynEditLines m_lines{*this};
    LineObjects m_objects;
    DirectFunction m_direct = nullptr;
    std::intptr_t m_directPointer = 0;
    // What lives only in the window while it exists, kept here before and after.
    std::string m_pendingText;
    TTextLineBreakStyle m_lineBreakStyle = TTextLineBreakStyle::tlbsCRLF;
    TSynEditorOptions m_options;
    TSynSelectionMode m_selectionMode = TSynSelectionMode::smNormal;
    int m_tabWidth = 8;
    int m_blockIndent = 2;
    int m_rightEdge = 80;
    unsigned m_specialChars = 0;
    bool m_readOnly = false;
    bool m_insertMode = true;
    int m_undoBlocks = 0;
    std::intptr_t m_spaceWidth = 8; // the default style's, for LeftChar
    // Text changed by this layer (a load, Lines, a trim): no user's edit, so no line to trim later.
    bool m_ownEdit = false;
    bool m_forcedModified = false;
    bool m_pendingModified = false;
    bool m_closing = false;
    // What the next user-interface update does about the line to trim: mark the caret's line as
    // edited, or forget the mark (an undo or redo changed the text, and trimming then would fork it).
    enum class TrimPending
    {
        None,
        Mark,
        Clear,
    };
    TrimPending m_trimPending = TrimPending::None;
    Status m_status;
    TSynEditKeyStrokes m_keystrokes;

    TSynCustomHighlighter* m_highlighter = nullptr;
    int m_highlighterListener = 0;
    bool m_lexerStyles = false; // a Lexilla lexer styles Scintilla itself
    // The range each line ended in when it was last scanned; a line whose text changed since is
    // Dirty (its old range kept to compare), one never scanned Unknown.
    enum class RangeState : std::uint8_t
    {
        Unknown,
        Known,
        Dirty,
    };
    struct KeptRange
    {
        std::intptr_t range = 0;
        RangeState state = RangeState::Unknown;
    };
    std::vector<KeptRange> m_ranges;
    std::vector<int> m_frameIndicators; // by attribute index, 0 for none
    std::string m_lineStyles;           // the styles of the line being styled
    std::unique_ptr<TSynGutter> m_leftGutter;
    std::unique_ptr<TSynGutter> m_rightGutter;
    std::uint32_t m_markerColours[8]{};
    bool m_markerUsed[8]{};
    unsigned m_markerAge[8]{};
    unsigned m_markerClock = 0;
    bool m_specialLinesShown = false;
    TSynEditSearch m_search;
    // The undo (or redo) step on top is a replace all that moved no line break.
    bool m_quietUndo = false;
    bool m_quietRedo = false;
};

} // namespace framework
