// A read-only log: lines that each carry a message type, drawn in the colours an owner's callback
// gives per line, with the text view's selection (mouse and keys), copying, select-all and clearing.
// A new line takes the caret and is scrolled into view, so the newest message is on screen.
#pragma once

#include "platform/framework/TextView.h"

#include <functional>
#include <string>

namespace framework
{

class LogView : public TextView
{
public:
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
    // view's own (the window's text colour on the view's background).
    LineColors ColorsOfLine(int line);

    // Asked for each line drawn, with the view's own colours; `special` set means the line takes
    // `foreground` and `background` (kColorNone: the view's background).
    std::function<void(LogView& sender, int line, bool& special, Color& foreground, Color& background)>
        onSpecialLineColors;

protected:
    void GetLineColors(int line, Color& foreground, Color& background) override;
};

} // namespace framework
