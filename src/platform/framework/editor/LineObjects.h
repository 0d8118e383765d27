// The object the owner attaches to each line of the editor control (a pointer-sized value, 0 until
// set), kept beside the control's text so that it moves with its line as lines come and go, and comes
// back with its line when an undo brings back lines that an edit deleted.
#pragma once

#include <cstdint>
#include <vector>

namespace framework
{

class LineObjects
{
public:
    // A text of `lineCount` lines, none with an object.
    void Reset(int lineCount);
    int Count() const noexcept { return static_cast<int>(m_objects.size()); }
    std::intptr_t Get(int line) const;
    void Set(int line, std::intptr_t object);

    // What made a change: an edit, or the undo or redo of one.
    enum class Cause
    {
        Edit,
        Undo,
        Redo,
    };
    // Text with `linesAdded` line breaks went in at `position`, in `line`. Inserted at the line's start,
    // the new lines come before it and the line keeps its object below them; elsewhere the line keeps
    // its place and the new lines follow it. An undo that puts back deleted lines gives them their
    // objects again.
    void Inserted(int line, bool atLineStart, int linesAdded, Cause cause = Cause::Edit, std::int64_t position = 0);
    // Text spanning `linesRemoved` line breaks went out from `position`, in `line`. From the line's
    // start the lines deleted whole are the ones from `line` on; from inside it the line stays and the
    // lines joined to it go.
    void Deleted(int line, bool atLineStart, int linesRemoved, Cause cause = Cause::Edit, std::int64_t position = 0);
    // The undo history is gone (a new text, an emptied history): nothing can come back.
    void ForgetHistory();

private:
    // The objects of the lines one deletion took, for its undo: undo walks the history backwards, so
    // the deletions it reverses come in the opposite order of the stack's.
    struct Taken
    {
        std::int64_t position = 0;
        int lines = 0;
        std::vector<std::intptr_t> objects; // empty when all were 0
    };

    std::vector<std::intptr_t> m_objects{0};
    std::vector<Taken> m_undo;
    std::vector<Taken> m_redo;
};

} // namespace framework
