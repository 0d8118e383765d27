/*
 * Expands the parameters in a command's text by reading it character by character through a state
 * machine. ExpandParameters puts one snapshot of both panels into a TContext for a TScanner; Step
 * collects a parameter, Complete turns it into text, and Reset readies the next. Literal text is
 * copied late, from m_copied on, so an unfinished or unknown parameter stays as typed. Prompts run
 * a nested scanner over the same context, so settings changed there hold afterwards, and clearing
 * goOn empties the result at both levels. The services must be set before an expansion.
 */
#include "filesources/shell/CommandParameters.h"

#include "foundation/PathUtils.h"
#include "foundation/PathVariables.h"
#include "foundation/Quoting.h"
#include "foundation/RunningPrograms.h"
#include "platform/rtl/AsciiCase.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Utf8.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>
#include <vector>

namespace filesources::shell
{

namespace
{

// Function-local, so the object exists at the first call whatever the order of static
// initialisation; the setter and both accessors share it.
TCommandParameterServices& Services()
{
    static TCommandParameterServices services;
    return services;
}

// Where the scan stands inside a parameter. "%fs2{<}{>}" passes AfterCharacter, AfterLetter,
// AfterSelector, InNumber, InPrefix, AfterPrefix and InSuffix. Complete is left at once: Run
// writes the parameter and returns to Literal before another character is read.
enum class TScan
{
    Literal,
    AfterCharacter,
    AfterLetter,
    AfterSelector,
    InNumber,
    InPrefix,
    AfterPrefix,
    InSuffix,
    InPromptText,
    InPromptDefault,
    InOutputCommand,
    Complete,
};

enum class TKind
{
    None,
    File,  // one of the file letters
    Panel, // "D", "Z", "A"
    List,  // "L", "F", "R"
    Literal,
    Confirmation,
    Quoting,
    TrailingDelimiter,
    Terminal,
    Message,
    Input,
    OutputCapture,
};

// Bits for the letters Q, U and W right after the parameter letter. WriteListFile alone reads
// them; with other kinds they are consumed without effect, so "%fQ" gives the same as "%f".
constexpr unsigned kModifierQ = 1;
constexpr unsigned kModifierU = 2;
constexpr unsigned kModifierW = 4;

// What one call shares with the prompts' nested expansions.
struct TContext
{
    // Owns the files that TParameter points into, so it must stay unchanged while a scanner runs.
    TCommandSnapshot snapshot;
    std::unique_ptr<TFiles> givenFiles;
    // Switched between '%' and '#' by "%#" and "#%", for the text that follows.
    char parameterCharacter = '%';
    bool quoteNames = true;
    bool keepTrailingDelimiter = false;
    // Cleared by a cancelled prompt or a failed list file and not set again during the call, so
    // that outer scanners stop too.
    bool goOn = true;
    TCommandFlags flags;

    TCommandPanel& Active() { return snapshot.leftIsActive ? snapshot.left : snapshot.right; }
    TCommandPanel& Inactive() { return snapshot.leftIsActive ? snapshot.right : snapshot.left; }
};

// The parameter being read. File pointers are borrowed from TContext, and a null one means no
// file. The argument serves several kinds: the digit after a switch, the character of a literal,
// the default of an input or the command to capture.
struct TParameter
{
    size_t start = 0;
    TKind kind = TKind::None;
    char letter = 0;
    unsigned modifiers = 0;
    const TFiles* firstFiles = nullptr;
    const TFiles* secondFiles = nullptr;
    const TFile* firstCursor = nullptr;
    const TFile* secondCursor = nullptr;
    std::string path;
    std::string address;
    std::string number;
    std::string prefix;
    std::string suffix;
    std::string argument;
    std::string prompt;
};

// "h" and "n" are accepted so that they are consumed, though Format gives nothing for them. A zero
// byte doesn't match, since the view excludes the terminator.
bool IsFileLetter(char c)
{
    return std::string_view("fdzpoevahn").find(c) != std::string_view::npos;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Good for one text: Run doesn't clear m_result or m_copied, so a nested expansion needs a scanner
// of its own. The context must outlive it.
class TScanner
{
public:
    explicit TScanner(TContext& context)
        : m_context(context)
    {
    }

    std::string Run(std::string_view text)
    {
        m_text = text;
        Reset();
        size_t position = 0;
        while (position < m_text.size() && m_context.goOn)
        {
            const char c = m_text[position];
            if (Step(c, position))
                return m_result;
            // A closing character has been stepped over by now, as in "%[Hi]". In "%f," the comma
            // ends the parameter without belonging to it, so it is read again and copied.
            if (m_state == TScan::Complete)
            {
                Complete(position);
                continue; // the same position is read again as literal text
            }
            ++position;
        }
        if (m_context.goOn)
        {
            // At the end of the text a parameter that needs no closing character is complete, as
            // in "copy %f". One still waiting for its bracket, such as "%[Name", is copied as
            // typed.
            switch (m_state)
            {
            case TScan::AfterLetter:
            case TScan::AfterPrefix:
            case TScan::AfterSelector:
            case TScan::InNumber:
                Complete(m_text.size());
                break;
            default:
                break;
            }
            CopyUpTo(m_text.size());
        }
        // Checked after the last Complete, because a list file at the very end of the text can
        // also stop the expansion.
        if (!m_context.goOn)
        {
            if (m_context.flags.aborted)
                *m_context.flags.aborted = true;
            return {};
        }
        return m_result;
    }

private:
    // Sets what a parameter means without a selector. A given file replaces the active panel's
    // selection but not its cursor file, so "%f0" still names the one from the snapshot.
    void Reset()
    {
        m_state = TScan::Literal;
        m_parameter = TParameter();
        TCommandPanel& active = m_context.Active();
        m_parameter.firstFiles = m_context.givenFiles ? m_context.givenFiles.get() : active.selection.get();
        m_parameter.firstCursor = active.cursorFile.get();
        m_parameter.path = active.path;
        m_parameter.address = active.address;
    }

    // m_copied marks how far the source text is settled, copied or replaced. It doesn't move back,
    // so nothing is copied twice.
    void CopyUpTo(size_t position)
    {
        if (position > m_copied)
            m_result.append(m_text.substr(m_copied, position - m_copied));
        m_copied = std::max(m_copied, position);
    }

    // Overrides the defaults from Reset, a given file included. The order of the two panels for
    // "b" and "p" also decides the output order and the numbering. Path and address come from the
    // first panel alone, so relative names of the second panel's files are built against it too.
    void ApplySelector(char selector)
    {
        TCommandSnapshot& s = m_context.snapshot;
        TCommandPanel* first = nullptr;
        TCommandPanel* second = nullptr;
        switch (selector)
        {
        case 'l':
            first = &s.left;
            break;
        case 'r':
            first = &s.right;
            break;
        case 's':
            first = &m_context.Active();
            break;
        case 't':
            first = &m_context.Inactive();
            break;
        case 'b':
            first = &s.left;
            second = &s.right;
            break;
        default: // 'p'
            first = &m_context.Active();
            second = &m_context.Inactive();
            break;
        }
        m_parameter.firstFiles = first->selection.get();
        m_parameter.firstCursor = first->cursorFile.get();
        m_parameter.secondFiles = second ? second->selection.get() : nullptr;
        m_parameter.secondCursor = second ? second->cursorFile.get() : nullptr;
        m_parameter.path = first->path;
        m_parameter.address = first->address;
    }

    // After "D" and "Z" a digit isn't part of the parameter: "%D1" gives the path followed by 1.
    // The switches take at most one, so in "%t10" the 0 is literal text. Otherwise it joins the
    // number.
    void Digit(char c, size_t& position)
    {
        switch (m_parameter.kind)
        {
        case TKind::Panel:
            if (m_parameter.letter == 'D' || m_parameter.letter == 'Z')
            {
                m_state = TScan::Complete;
                return;
            }
            break;
        case TKind::Quoting:
        case TKind::TrailingDelimiter:
        case TKind::Terminal:
            m_parameter.argument = std::string(1, c);
            ++position;
            m_state = TScan::Complete;
            return;
        default:
            break;
        }
        m_parameter.number += c;
        m_state = TScan::InNumber;
    }

    // After the letter, the selector or a digit: more digits, the prefix, or the end of the parameter.
    void NumberOrBrace(char c, size_t& position)
    {
        if (IsDigit(c))
            Digit(c, position);
        else if (c == '{')
            m_state = TScan::InPrefix;
        else
            m_state = TScan::Complete;
    }

    // The parameter ends after this character.
    void Finish(TKind kind, size_t& position)
    {
        m_parameter.kind = kind;
        ++position;
        m_state = TScan::Complete;
    }

    // A character of a bracketed part: the closing one ends the parameter as `kind`, any other is kept.
    void CloseOrAppend(char c, char closing, TKind kind, std::string& into, size_t& position)
    {
        if (c == closing)
            Finish(kind, position);
        else
            into += c;
    }

    // One character; true when the scan ends here (the code-16 stop).
    bool Step(char c, size_t& position)
    {
        switch (m_state)
        {
        case TScan::Literal:
            if (c == m_context.parameterCharacter)
            {
                m_parameter.start = position;
                m_state = TScan::AfterCharacter;
            }
            return false;
        // This character picks the kind. One without a meaning resets the scan; m_copied hasn't
        // moved, so "%x" stays in the text as it is.
        case TScan::AfterCharacter:
            if (IsFileLetter(c))
            {
                m_parameter.kind = TKind::File;
                m_parameter.letter = c;
                m_state = TScan::AfterLetter;
            }
            else if (c == 'D' || c == 'Z' || c == 'A')
            {
                m_parameter.kind = TKind::Panel;
                m_parameter.letter = c;
                m_state = TScan::AfterLetter;
            }
            else if (c == 'L' || c == 'F' || c == 'R')
            {
                m_parameter.kind = TKind::List;
                m_parameter.letter = c;
                m_state = TScan::AfterLetter;
            }
            else if (c == '"' || c == '/' || c == 't')
            {
                m_parameter.kind = c == '"' ? TKind::Quoting : c == '/' ? TKind::TrailingDelimiter : TKind::Terminal;
                m_parameter.letter = c;
                m_state = TScan::AfterLetter;
            }
            else if (c == '%' || c == '#')
            {
                m_parameter.argument = std::string(1, c);
                Finish(TKind::Literal, position);
            }
            else if (c == '?')
                Finish(TKind::Confirmation, position);
            else if (c == '[')
                m_state = TScan::InPromptText;
            else if (c == '<')
                m_state = TScan::InOutputCommand;
            else if (c == '\x10')
            {
                // Both characters of the stop are dropped and the rest is taken over unread, so
                // Run must return without copying it again.
                CopyUpTo(m_parameter.start);
                m_result.append(m_text.substr(position + 1));
                return true;
            }
            else
                Reset();
            return false;
        // Modifiers may come in any order but must precede the selector: in "%LUs" U is a
        // modifier, in "%LsU" it ends the parameter and stays in the text.
        case TScan::AfterLetter:
            if (c == 'Q' || c == 'U' || c == 'W')
                m_parameter.modifiers |= c == 'Q' ? kModifierQ : c == 'U' ? kModifierU : kModifierW;
            else if (std::string_view("blrstp").find(c) != std::string_view::npos)
            {
                ApplySelector(c);
                m_state = TScan::AfterSelector;
            }
            else
                NumberOrBrace(c, position);
            return false;
        case TScan::AfterSelector:
        case TScan::InNumber:
            NumberOrBrace(c, position);
            return false;
        case TScan::InPrefix:
            if (c == '}')
                m_state = TScan::AfterPrefix;
            else
                m_parameter.prefix += c;
            return false;
        case TScan::AfterPrefix:
            // A suffix must follow the prefix directly; "{}" as the prefix allows a suffix alone.
            m_state = c == '{' ? TScan::InSuffix : TScan::Complete;
            return false;
        case TScan::InSuffix:
            CloseOrAppend(c, '}', m_parameter.kind, m_parameter.suffix, position);
            return false;
        case TScan::InPromptText:
            // The first semicolon makes this an input instead of a message; later ones belong to
            // the default.
            if (c == ';')
                m_state = TScan::InPromptDefault;
            else
                CloseOrAppend(c, ']', TKind::Message, m_parameter.prompt, position);
            return false;
        case TScan::InPromptDefault:
            CloseOrAppend(c, ']', TKind::Input, m_parameter.argument, position);
            return false;
        case TScan::InOutputCommand:
            CloseOrAppend(c, '>', TKind::OutputCapture, m_parameter.argument, position);
            return false;
        case TScan::Complete:
            return false;
        }
        return false;
    }

    // The parameter reaches up to `end`, where the literal text goes on.
    void Complete(size_t end)
    {
        // The literal text before the parameter goes out first, then the copy position jumps over
        // the parameter's own characters. The value must be appended before Reset clears what it
        // is built from.
        CopyUpTo(m_parameter.start);
        m_copied = end;
        const TParameter& p = m_parameter;
        // A number beyond the 32-bit range counts as none.
        std::optional<int64_t> index;
        // At most ten digits keep std::stoll from overflowing. "%f1" gives index 0 and "%f0" gives
        // -1, the cursor file. "%f4294967296" fails the second check, so the whole selection is
        // written.
        if (!p.number.empty() && p.number.size() <= 10 && std::stoll(p.number) <= INT32_MAX)
            index = std::stoll(p.number) - 1;
        if (index)
            AppendIndexed(*index);
        else
            AppendWhole();
        Reset();
    }

    // Numbers run on from the first panel into the second: with three files left and two right,
    // "%fb4" has index 3, the right panel's first file. An index past both gives nothing.
    void AppendIndexed(int64_t index)
    {
        const TParameter& p = m_parameter;
        if (p.kind == TKind::List)
            return; // a list with a number gives nothing
        if (index == -1)
        {
            std::string text;
            if (p.firstCursor)
                text = Format(p.firstCursor);
            if (p.secondCursor)
                text = JoinWithSpace(text, Format(p.secondCursor));
            m_result += text;
            return;
        }
        const int64_t first = p.firstFiles ? p.firstFiles->GetCount() : 0;
        if (index < first)
            m_result += Format((*p.firstFiles)[static_cast<int>(index)]);
        else if (p.secondFiles && index - first < p.secondFiles->GetCount())
            m_result += Format((*p.secondFiles)[static_cast<int>(index - first)]);
    }

    // An empty side adds no space, so a missing cursor file leaves no gap.
    static std::string JoinWithSpace(const std::string& a, const std::string& b)
    {
        if (a.empty())
            return b;
        if (b.empty())
            return a;
        return a + " " + b;
    }

    void AppendWhole()
    {
        const TParameter& p = m_parameter;
        switch (p.kind)
        {
        case TKind::File:
        {
            std::string text;
            for (const TFiles* files : {p.firstFiles, p.secondFiles})
                if (files)
                    for (int i = 0; i < files->GetCount(); ++i)
                        text = JoinWithSpace(text, Format((*files)[i]));
            m_result += text;
            break;
        }
        case TKind::Panel:
            // No file is needed: D, Z and A read the panel's path and address.
            m_result += Format(nullptr);
            break;
        case TKind::List:
            if (const std::optional<std::string> name = WriteListFile())
                m_result += *name;
            break;
        case TKind::Literal:
            // The current character doubled gives itself once: "%%" becomes "%". Followed by the
            // other one it switches, so after "%#" the text uses "#f" and "%" is plain until "#%".
            if (!p.argument.empty() && p.argument[0] == m_context.parameterCharacter)
                m_result += p.argument;
            else
                m_context.parameterCharacter = m_context.parameterCharacter == '%' ? '#' : '%';
            break;
        case TKind::Confirmation:
            if (m_context.flags.showCommandLine)
                *m_context.flags.showCommandLine = true;
            break;
        // The switches act on what follows: in "%"0%f %"1%f" the first names come unquoted, the
        // second quoted. Without a digit, names are quoted, the trailing delimiter is removed and
        // the terminal stays open.
        case TKind::Quoting:
            m_context.quoteNames = p.argument != "0";
            break;
        case TKind::TrailingDelimiter:
            m_context.keepTrailingDelimiter = p.argument == "1";
            break;
        case TKind::Terminal:
            if (m_context.flags.runInTerminal)
                *m_context.flags.runInTerminal = true;
            if (m_context.flags.keepTerminalOpen)
                *m_context.flags.keepTerminalOpen = p.argument != "0";
            break;
        case TKind::Message:
        {
            const std::string text = TScanner(m_context).Run(p.prompt);
            if (m_context.goOn && Services().msgOK)
                Services().msgOK(text);
            break;
        }
        case TKind::Input:
        {
            // The default is expanded, while the prompt is shown as written. The nested run may
            // already have stopped the expansion, so goOn is checked before the user is asked.
            std::string value = TScanner(m_context).Run(p.argument);
            if (!m_context.goOn)
                break;
            if (Services().inputQuery && Services().inputQuery(rsMsgCofirmUserParam.Str(), p.prompt, value))
                m_result += value;
            else
                m_context.goOn = false;
            break;
        }
        case TKind::OutputCapture:
        {
            // The command runs while the text is still being expanded, and the parameter becomes
            // the name of the file that takes its output. Without a name nothing runs.
            const TCommandParameterServices& services = Services();
            const std::string name = services.makeTempFileName ? services.makeTempFileName("", ".tmp") : std::string();
            if (services.runShellCommand && !name.empty())
                services.runShellCommand(p.argument + " > " + foundation::QuoteText(name));
            m_result += name;
            break;
        }
        case TKind::None:
            break;
        }
    }

    // The value of one file (or of the panel, for a null file), with prefix, suffix and quotes.
    std::string Format(const TFile* file) const
    {
        const TParameter& p = m_parameter;
        std::string value;
        // Letters that read the file need it non-null; callers pass null for the panel kind alone.
        switch (p.letter)
        {
        case 'f':
            value = file->GetName();
            break;
        case 'd':
            value = file->GetPath();
            break;
        case 'z':
            value = foundation::LastPathComponent(file->GetPath());
            break;
        case 'p':
            value = file->GetFullPath();
            break;
        case 'o':
            value = file->GetNameNoExt();
            break;
        case 'e':
            value = file->GetExtension();
            break;
        case 'v':
            value = PathRelativeTo(file->GetFullPath(), p.path);
            break;
        case 'a':
            value = p.address + file->GetFullPath();
            break;
        case 'A':
            value = p.address;
            break;
        case 'D':
            value = p.path;
            break;
        case 'Z':
            value = foundation::LastPathComponent(p.path);
            break;
        default: // "h" and "n" carry no value at all
            return {};
        }
        value = p.prefix + value + p.suffix;
        if (p.letter == 'd' || p.letter == 'z' || p.letter == 'D' || p.letter == 'Z')
            value = TrailingDelimiter(value);
        if (m_context.quoteNames)
            value = QuoteParameterValue(value);
        // Inside an output group the command interpreter reads the value: it stays one literal text.
        if (InOutputGroup())
            value = foundation::EscapeForCmd(value);
        return value;
    }

    // Whether the parameter stands between an opening "<?" and its closing "?>".
    bool InOutputGroup() const
    {
        // Judged on the source text, not the result. In "<?dir %f?>" the last "<?" is still open
        // and a "?>" follows, so the parameter is inside; in "<?dir?> %f" it isn't. Starting two
        // characters on keeps the "?" of "<?" from counting as part of a "?>".
        const std::string_view before = m_text.substr(0, m_parameter.start);
        const size_t open = before.rfind("<?");
        return open != std::string_view::npos && before.find("?>", open + 2) == std::string_view::npos &&
               m_text.find("?>", m_parameter.start) != std::string_view::npos;
    }

    std::string TrailingDelimiter(const std::string& value) const
    {
        // Either slash counts as a delimiter already present; a missing one is added as a
        // backslash.
        if (m_context.keepTrailingDelimiter)
            return !value.empty() && (value.back() == '\\' || value.back() == '/') ? value : value + "\\";
        return foundation::StripTrailingDelimiter(value);
    }

    // The list file of the parameter; none after telling the user it could not be written, which
    // ends the expansion so that no command runs without its list.
    std::optional<std::string> WriteListFile()
    {
        const TParameter& p = m_parameter;
        const TCommandParameterServices& services = Services();
        const std::string name =
            services.makeTempFileName ? services.makeTempFileName("Filelist", ".lst") : std::string();
        std::string text;
        const auto addLines = [&](const TFiles* files)
        {
            for (int i = 0; files && i < files->GetCount(); ++i)
            {
                const TFile& file = *(*files)[i];
                std::string line = p.letter == 'L'   ? file.GetFullPath()
                                   : p.letter == 'F' ? file.GetName()
                                                     : PathRelativeTo(file.GetFullPath(), p.path);
                // Done before the quoting, so that the delimiter stands inside the quotes.
                if (file.IsDirectory() || file.IsLinkToDirectory())
                    line = TrailingDelimiter(line);
                if (p.modifiers & kModifierQ)
                    line = foundation::QuoteText(line);
                text += line + "\r\n";
            }
        };
        addLines(p.firstFiles);
        // A blank line separates the panels, but not when the second has no files.
        if (p.secondFiles && p.secondFiles->GetCount() > 0)
        {
            text += "\r\n";
            addLines(p.secondFiles);
        }
        std::string bytes;
        // W wins over U. UTF-16 goes out low byte first behind its byte order mark, so "A" becomes
        // 41 00; U writes UTF-8 without a mark. Otherwise the text is converted to ANSI, or stays
        // UTF-8 when toAnsi is unset.
        if (p.modifiers & kModifierW)
        {
            bytes = "\xFF\xFE";
            for (const char16_t unit : rtl::Utf8ToUtf16(text))
            {
                bytes += static_cast<char>(unit & 0xFF);
                bytes += static_cast<char>(unit >> 8);
            }
        }
        else if (p.modifiers & kModifierU)
            bytes = text;
        else
            bytes = services.toAnsi ? services.toAnsi(text) : text;
        // A missing name or service counts as a failed write. An empty selection is no error: its
        // file just has no lines.
        if (name.empty() || !services.writeFile || !services.writeFile(name, bytes))
        {
            if (services.msgError)
                services.msgError(rtl::Format(rsMsgCannotWriteListFile.Text(), {name}));
            m_context.goOn = false;
            return std::nullopt;
        }
        return name;
    }

    TContext& m_context;
    std::string_view m_text;
    std::string m_result;
    size_t m_copied = 0;
    TScan m_state = TScan::Literal;
    TParameter m_parameter;
};

} // namespace

void SetCommandParameterServices(TCommandParameterServices services)
{
    Services() = std::move(services);
}

const TCommandParameterServices& CommandParameterServices()
{
    return Services();
}

TCommandParameterServices& MutableCommandParameterServices()
{
    return Services();
}

std::string QuoteParameterValue(std::string_view value)
{
    std::string text = "\"";
    size_t backslashes = 0;
    for (const char c : value)
    {
        if (c == '\\')
        {
            ++backslashes;
            text += c;
            continue;
        }
        // The backslashes before the quote are already in the text; as many again double them, and
        // one more escapes the quote. For a\"b the count is 1, two are added, and three stand
        // before the quote.
        if (c == '"')
        {
            text.append(backslashes + 1, '\\');
        }
        backslashes = 0;
        text += c;
    }
    return text + "\"";
}

std::string PathRelativeTo(std::string_view fullPath, std::string_view panelPath)
{
    const auto split = [](std::string_view path)
    {
        std::vector<std::string_view> parts;
        size_t at = 0;
        while (at <= path.size())
        {
            const size_t end = std::min(path.find('\\', at), path.size());
            if (end > at)
                parts.push_back(path.substr(at, end - at));
            at = end + 1;
        }
        return parts;
    };
    const std::vector<std::string_view> file = split(fullPath);
    const std::vector<std::string_view> panel = split(panelPath);
    if (file.empty() || panel.empty() || !foundation::FileNamesEqual(file[0], panel[0]))
        return std::string(fullPath);
    size_t shared = 0;
    // The file's last part isn't counted as shared, so that a name remains: C:\a seen from the
    // panel path C:\a is "..\a".
    while (shared < panel.size() && shared + 1 < file.size() && foundation::FileNamesEqual(file[shared], panel[shared]))
        ++shared;
    std::string text;
    // For C:\a\b\f.txt and the panel path C:\a\c two parts are shared; c gives one "..\" and the
    // result is "..\b\f.txt".
    for (size_t i = shared; i < panel.size(); ++i)
        text += "..\\";
    for (size_t i = shared; i < file.size(); ++i)
        text += std::string(file[i]) + (i + 1 < file.size() ? "\\" : "");
    // Splitting lost the backslash that ended the path, so it is put back.
    if (!fullPath.empty() && fullPath.back() == '\\' && !text.empty())
        text += '\\';
    return text;
}

std::string ExpandParameters(std::string_view text, const TFile* file, TCommandFlags flags)
{
    TContext context;
    // Taken once per call, so that the parameters agree with one another even if the panels change
    // while a prompt is open.
    if (Services().takeSnapshot)
        context.snapshot = Services().takeSnapshot();
    if (file)
    {
        context.givenFiles = std::make_unique<TFiles>(file->GetPath());
        context.givenFiles->Add(file->Clone());
    }
    context.flags = flags;
    return TScanner(context).Run(text);
}

std::string PrepareCommandParameters(std::string_view text, const TFile* file, unsigned options, TCommandFlags flags)
{
    std::string result(text);
    if (options & ppoUnifySeparators)
        result = foundation::UnifyPathSeparators(result);
    if (options & ppoFromUserInput)
        result = foundation::PathFromUserInput(result);
    // Variables come before the parameters so that inserted names aren't searched for them: a file
    // called %TEMP%.txt keeps its name. The path options run earlier for the same reason.
    if (Services().expandVariables)
        result = Services().expandVariables(result);
    result = ExpandParameters(result, file, flags);
    // The cast keeps bytes from 128 up, as in UTF-8 names, from being negative and trimmed where
    // char is signed.
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    size_t from = 0;
    size_t to = result.size();
    while (from < to && blank(result[from]))
        ++from;
    while (to > from && blank(result[to - 1]))
        --to;
    return result.substr(from, to - from);
}

} // namespace filesources::shell
