// The object the owner attaches to each line of the editor control (a pointer-sized value, 0 until
// set), kept beside the control's text so that it moves with its line as lines come and go.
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

    // Text with `linesAdded` line breaks went in at a position of `line`. Inserted at the line's start,
    // the new lines come before it and the line keeps its object below them; elsewhere the line keeps
    // its place and the new lines follow it.
    void Inserted(int line, bool atLineStart, int linesAdded);
    // Text spanning `linesRemoved` line breaks went out from a position of `line`. From the line's
    // start the lines deleted whole are the ones from `line` on; from inside it the line stays and the
    // lines joined to it go.
    void Deleted(int line, bool atLineStart, int linesRemoved);

private:
    std::vector<std::intptr_t> m_objects{0};
};

} // namespace framework
