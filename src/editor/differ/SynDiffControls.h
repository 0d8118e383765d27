// The two text panes of the differ: editor controls whose lines carry a difference tag (DiffLineTags),
// coloured by kind as special lines, with a gutter of the file's own line numbers and a bar of change
// colours. The differ window writes the tags between StartCompare and FinishCompare.
#pragma once

#include "editor/differ/DiffLineTags.h"
#include "platform/framework/editor/SynEdit.h"

#include <functional>
#include <string>

namespace editor::differ
{

class TSynDiffEdit;

// The colours of added, deleted and modified lines, by kind.
class TDiffColors
{
public:
    framework::Color Color(TDiffKind kind) const noexcept;
    void SetColor(TDiffKind kind, framework::Color color);
    framework::Color Added() const noexcept { return m_colors[1]; }
    framework::Color Modified() const noexcept { return m_colors[3]; }
    framework::Color Deleted() const noexcept { return m_colors[2]; }
    void SetAdded(framework::Color color) { SetColor(TDiffKind::dkAdd, color); }
    void SetModified(framework::Color color) { SetColor(TDiffKind::dkModify, color); }
    void SetDeleted(framework::Color color) { SetColor(TDiffKind::dkDelete, color); }

    // A colour set to a new value.
    std::function<void(TDiffColors& sender)> onChange;

private:
    framework::Color m_colors[4] = {framework::kColorNone, framework::Rgb(0xAA, 0xFF, 0xAA),
                                    framework::Rgb(0xFF, 0xAA, 0xAA), framework::Rgb(0xAA, 0xAA, 0xFF)};
};

class TSynDiffGutter : public framework::TSynGutter
{
public:
    using TSynGutter::TSynGutter;
    // The line numbers and the change bars, on the left only.
    void CreateDefaultGutterParts() override;
};

class TSynDiffGutterLineNumber : public framework::TSynGutterLineNumber
{
public:
    explicit TSynDiffGutterLineNumber(framework::TSynGutter& gutter);
    using TSynGutterLineNumber::FormatLineNumber;
    // The tag's number of line `line` (1-based), or a fake or typed line's mark.
    std::string FormatLineNumber(int line) const override;
    std::string FormatLineNumber(std::uint64_t number, TDiffKind kind) const;
    void LineCountChanged(int count) override;

protected:
    bool NumbersLinesItself() const override { return true; }
};

class TSynDiffGutterChanges : public framework::TSynGutterPartBase
{
public:
    explicit TSynDiffGutterChanges(framework::TSynGutter& gutter);
    framework::TSynGutterMargin Margin() const override { return framework::TSynGutterMargin::LineBars; }
    framework::Color LineBarColor(int line) const override;
};

class TSynDiffEdit : public framework::TSynEdit
{
public:
    TSynDiffEdit();
    ~TSynDiffEdit() override;

    // True colours the background of changed lines and characters, false their text.
    bool PaintBackground() const noexcept { return m_paintBackground; }
    void SetPaintBackground(bool paintBackground);
    // The encoding the pane's file was read in and is written in; the differ window keeps it.
    const std::string& Encoding() const noexcept { return m_encoding; }
    void SetEncoding(std::string encoding) { m_encoding = std::move(encoding); }
    TDiffColors& Colors() noexcept { return m_colors; }
    // Saving the text as it was read would change bytes nobody edited: mixed line breaks, a byte-order
    // mark the encoding adds, a character the encoding does not give back. The window asks first.
    bool ChangesUneditedBytes() const noexcept { return m_changesUneditedBytes; }
    void SetChangesUneditedBytes(bool changes) { m_changesUneditedBytes = changes; }

    // The partner pane holding the original (left) file, set on the right pane; and the one holding
    // the modified (right) file, set on the left pane. A pane has at most one of them.
    TSynDiffEdit* OriginalFile() const noexcept { return m_originalFile; }
    void SetOriginalFile(TSynDiffEdit* pane);
    TSynDiffEdit* ModifiedFile() const noexcept { return m_modifiedFile; }
    void SetModifiedFile(TSynDiffEdit* pane);

    // The differ's compare writes the tags between these: the fake lines gone first, the gutter and
    // the colours laid out once at the end. A compare is no edit: a pane that was not modified before
    // it is not modified after it; in an edited pane it is one undo step.
    void StartCompare();
    void FinishCompare();
    bool Comparing() const noexcept { return m_comparing > 0; }
    // Another pane's view for this one to follow: at once, or when a compare running in this pane
    // ends, so that the follower never waits for it.
    void FollowView(int topLine, int leftChar);
    // The first and the last line of the run of lines (0-based) of the kind of `line`.
    int DiffBegin(int line) const;
    int DiffEnd(int line) const;
    void Renumber();
    // The tags changed outside a compare: the gutter, the colours and the in-line runs follow them.
    void TagsChanged();

protected:
    std::unique_ptr<framework::TSynGutter> CreateGutter(framework::TSynGutterSide side) override;

private:
    void SpecialLineMarkup(int line, bool& special, framework::Color& foreground, framework::Color& background);

    bool m_paintBackground = true;
    std::string m_encoding;
    TDiffColors m_colors;
    TSynDiffEdit* m_originalFile = nullptr;
    TSynDiffEdit* m_modifiedFile = nullptr;
    int m_comparing = 0;
    bool m_modifiedBeforeCompare = false;
    bool m_changesUneditedBytes = false;
    int m_pendingTopLine = 0; // 0: no view to follow after the compare
    int m_pendingLeftChar = 0;
};

} // namespace editor::differ
