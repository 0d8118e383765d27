// Highlighting the 50 MB text of the open-and-page benchmark in the editor control: the toy
// highlighter of the tests styles every line through Scintilla's container styling, against the
// same highlighter scanning the same lines on its own (the yardstick: what is left is the control's
// share); then Lexilla's C lexer styling it inside Scintilla, and one key typed in the middle.
//   editor_highlight_bench.exe [<text file>]
#include "platform/framework/Application.h"
#include "platform/framework/EditorBenchText.h"
#include "platform/framework/Form.h"
#include "platform/framework/editor/SynEdit.h"
#include "platform/framework/editor/SynHighlighterLexilla.h"
#include "platform/framework/editor/ToyHighlighter.h"

#include <windows.h>

#include <cstdio>
#include <string>
#include <string_view>

using namespace framework;
using namespace bench;

int main(int argc, char** argv)
{
    const std::wstring path = PrepareFile(argc, argv);
    const std::string text = ReadWholeFile(path);
    Application& application = Application::Instance();
    TSynEdit& editor = ShowBenchEditor(application);
    editor.SetText(text);
    ::UpdateWindow(editor.Handle());

    // The yardstick: every line through SetLine and Next, the range carried along.
    testing_support::ToyHighlighter toy;
    auto start = std::chrono::steady_clock::now();
    long long tokens = 0;
    toy.ResetRange();
    for (size_t from = 0; from < text.size();)
    {
        size_t end = text.find('\n', from);
        if (end == std::string::npos)
            end = text.size();
        toy.SetLine(std::string_view(text).substr(from, end - from), 0);
        for (; !toy.GetEol(); toy.Next())
            ++tokens;
        from = end + 1;
    }
    const double scanMs = Ms(start);

    const int lines = editor.Lines().Count();
    std::string token;
    TSynHighlighterAttributes* attribute = nullptr;
    editor.SetHighlighter(&toy);
    toy.setLineCalls = 0;
    start = std::chrono::steady_clock::now();
    editor.GetHighlighterAttriAtRowCol({1, lines - 1}, token, attribute);
    const double styleMs = Ms(start);
    const long long styledLines = toy.setLineCalls;

    // One key in the middle: the line and nothing after it.
    editor.SetLogicalCaretXY({1, lines / 2});
    editor.SetTopLine(lines / 2 - 10);
    ::UpdateWindow(editor.Handle());
    toy.setLineCalls = 0;
    start = std::chrono::steady_clock::now();
    editor.Perform(WM_CHAR, 'x', 1);
    ::UpdateWindow(editor.Handle());
    editor.GetHighlighterAttriAtRowCol({1, lines - 1}, token, attribute);
    const double keyMs = Ms(start);
    const long long keyLines = toy.setLineCalls;
    editor.Undo();

    TSynLexillaHighlighter cpp("cpp");
    cpp.SetKeywords(0, "and of the a size");
    start = std::chrono::steady_clock::now();
    editor.SetHighlighter(&cpp);
    editor.GetHighlighterAttriAtRowCol({1, lines - 1}, token, attribute);
    const double lexerMs = Ms(start);

    std::printf("text: %.1f MB, %d lines, %lld tokens\n", static_cast<double>(text.size()) / 1e6, lines, tokens);
    std::printf("toy highlighter alone over the lines (yardstick): %.1f ms\n", scanMs);
    std::printf("the control styling every line with it: %.1f ms (%lld lines scanned): %.2f x the yardstick\n", styleMs,
                styledLines, scanMs > 0 ? styleMs / scanMs : 0.0);
    std::printf("a key typed in the middle, painted and styled to the end: %.2f ms, %lld line(s) scanned\n", keyMs,
                keyLines);
    std::printf("Lexilla's cpp lexer styling the whole text in Scintilla: %.1f ms = %.2f x the yardstick\n", lexerMs,
                scanMs > 0 ? lexerMs / scanMs : 0.0);
    // Styling to the end must have scanned (nearly) every line, and the key at least its own.
    if (tokens == 0 || styledLines < lines - 1 || keyLines < 1)
    {
        std::printf("the control styled fewer lines than the text has: the timing is void\n");
        return 1;
    }
    return 0;
}
