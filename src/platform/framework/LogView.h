// A read-only log: lines that each carry a message type, drawn in the colours an owner's callback
// gives per line, with the text view's selection, copying and select-all. A new line takes the
// caret and is scrolled into view, so the newest message is always on screen.
#pragma once

#include "platform/framework/TextView.h"

#include <functional>
#include <string>

namespace framework
{

class LogView : public TextView
{
public:
    LogView();

    // Appends the text as a new line of the type, moves the caret onto it and scrolls to it.
    void AppendLine(std::string text, int type);
    int LineCount() const noexcept { return Lines().LineCount(); }
    const std::string& LineText(int line) const { return Lines().LineText(line); }
    int LineType(int line) const;

    struct LineColors
    {
        bool special = false;
        Color foreground = kColorWindowText;
        Color background = kColorNone;
    };
    // The colours the line is drawn in: the callback's when it marks the line special, else the
    // view's own (the window's text colour on no background of its own).
    LineColors ColorsOfLine(int line);

    // Asked for each line drawn; `special` set means the line takes `foreground` and `background`
    // (kColorNone: the view's background).
    std::function<void(LogView& sender, int line, bool& special, Color& foreground, Color& background)>
        onSpecialLineColors;
};

} // namespace framework
