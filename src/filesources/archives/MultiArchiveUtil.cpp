#include "filesources/archives/MultiArchiveUtil.h"

#include "filesources/File.h"
#include "filesources/Services.h"
#include "foundation/EncodingConversion.h"
#include "foundation/PathVariables.h"
#include "foundation/SystemCodePages.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StringList.h"

#include <optional>

namespace filesources
{

namespace
{

const TResourceString rsMsgArchiverNameWithQuote{
    "ulng.rsmsgarchivernamewithquote",
    "An archiver's command line cannot carry the name \"%s\": it holds a double quote."};
const TResourceString rsMsgArchiverEntryAsOption{
    "ulng.rsmsgarchiverentryasoption",
    "An archiver would read the entry \"%s\" as an option: it begins with \"-\" or \"@\"."};

constexpr const char* kMaskedPassword = "******";

enum Modifier : uint32_t
{
    kFilesOnly = 1,
    kQuoteWithSpace = 2,
    kQuoteAlways = 4,
    kNameOnly = 8,
    kPathOnly = 16,
    kUtf8List = 32,
    kAnsiList = 64,
};

uint32_t ModifierBit(char ch)
{
    switch (ch)
    {
    case 'F':
        return kFilesOnly;
    case 'Q':
        return kQuoteWithSpace;
    case 'q':
        return kQuoteAlways;
    case 'W':
        return kNameOnly;
    case 'P':
        return kPathOnly;
    case 'U':
        return kUtf8List;
    case 'A':
        return kAnsiList;
    default:
        return 0;
    }
}

size_t AfterLastDelimiter(std::string_view path)
{
    const size_t at = path.find_last_of("\\/:");
    return at == std::string_view::npos ? 0 : at + 1;
}

std::string ApplyNameModifiers(std::string value, uint32_t modifiers)
{
    if (modifiers & kNameOnly)
        value.erase(0, AfterLastDelimiter(value));
    if (modifiers & kPathOnly)
        value.erase(AfterLastDelimiter(value));
    return value;
}

std::string ApplyQuoteModifiers(std::string value, uint32_t modifiers)
{
    if ((modifiers & kQuoteWithSpace) && value.find(' ') != std::string::npos)
        value = "\"" + value + "\"";
    if (modifiers & kQuoteAlways)
        value = "\"" + value + "\"";
    return value;
}

void RefuseQuote(const std::string& name)
{
    if (name.find('"') != std::string::npos)
        throw EArchiverCommandError(rtl::Format(rsMsgArchiverNameWithQuote.Text(), {name}));
}

std::string AnsiToConsole(const std::string& ansi)
{
    bool usedDefault = false;
    const std::u16string wide = foundation::Utf8ToUtf16(foundation::SysToUtf8(ansi));
    if (std::optional<std::string> oem =
            foundation::SystemUtf16ToCodePage(foundation::SystemOemCodePage(), wide, usedDefault))
        return std::move(*oem);
    return ansi;
}

class CommandExpander
{
public:
    CommandExpander(const std::string& archiver, const TArchiverCommandArgs& args, bool forLog)
        : m_archiver(archiver)
        , m_args(args)
        , m_forLog(forLog)
    {
    }

    std::string Expand(std::string_view command)
    {
        m_command = command;
        for (size_t i = 0; i < m_command.size();)
        {
            const char ch = m_command[i];
            switch (m_state)
            {
            case State::Normal:
                if (ch == '%')
                {
                    m_percent = i;
                    m_state = State::AfterPercent;
                }
                else if (ch == '{')
                    m_brace = i;
                ++i;
                break;
            case State::AfterPercent:
                m_parameter = ch;
                m_state = State::Modifiers;
                ++i;
                break;
            case State::Modifiers:
                if (const uint32_t bit = ModifierBit(ch))
                {
                    m_modifiers |= bit;
                    ++i;
                }
                else if (ch == '}')
                {
                    m_closingBrace = true;
                    ++i;
                }
                else
                    Complete(i); // the character is scanned again as ordinary text
                break;
            }
        }
        if (m_state == State::Modifiers)
            Complete(m_command.size());
        else
            m_result.append(m_command, m_copied);
        return std::move(m_result);
    }

private:
    enum class State
    {
        Normal,
        AfterPercent,
        Modifiers
    };

    void Complete(size_t position)
    {
        const std::string value = Value();
        if (m_brace)
        {
            m_result.append(m_command, m_copied, *m_brace - m_copied);
            if (!value.empty())
                m_result.append(m_command, *m_brace + 1, m_percent - *m_brace - 1);
        }
        else
            m_result.append(m_command, m_copied, m_percent - m_copied);
        m_result += value;
        m_copied = position;
        m_state = State::Normal;
        m_parameter = 0;
        m_modifiers = 0;
        m_closingBrace = false;
        // A brace serves the first parameter after it, closed or not: text copied since then must not
        // be copied again by a later parameter.
        m_brace.reset();
    }

    std::string NameValue(std::string name, bool checkOption)
    {
        RefuseQuote(name);
        name = ApplyNameModifiers(std::move(name), m_modifiers);
        if (checkOption && !name.empty() && (name.front() == '-' || name.front() == '@'))
        {
            if (m_args.names == ArchiverNames::ArchiveEntries)
                throw EArchiverCommandError(rtl::Format(rsMsgArchiverEntryAsOption.Text(), {name}));
            name = ".\\" + name;
        }
        return ApplyQuoteModifiers(std::move(name), m_modifiers);
    }

    std::string ListFileValue(bool ansiNames)
    {
        if (!m_args.files)
            return {};
        if (m_forLog)
            return m_args.listFileName;
        rtl::TStringList lines;
        for (int index = 0; index < m_args.files->GetCount(); ++index)
        {
            const TFile& file = *m_args.files->GetItem(index);
            if ((m_modifiers & kFilesOnly) && file.IsDirectory())
                continue;
            std::string name = file.GetFullPath();
            if (ansiNames)
                name = foundation::SysToUtf8(detail::ArchiverAnsiFileName(name));
            name = ApplyQuoteModifiers(ApplyNameModifiers(std::move(name), m_modifiers), m_modifiers);
            if (m_modifiers & kAnsiList)
                name = foundation::Utf8ToSys(name);
            else if (!(m_modifiers & kUtf8List))
                name = UTF8ToConsole(name);
            lines.Add(std::move(name));
        }
        try
        {
            lines.SaveToFile(m_args.listFileName);
        }
        catch (const rtl::Exception&)
        {
            return {};
        }
        return m_args.listFileName;
    }

    std::string Value()
    {
        switch (m_parameter)
        {
        case 'P':
            return "\"" + foundation::ExpandFullPath(m_archiver) + "\"";
        case 'p':
            return "\"" + detail::ArchiverAnsiFileName(foundation::ExpandFullPath(m_archiver)) + "\"";
        case 'A':
            return NameValue(m_args.archiveName, false);
        case 'a':
            RefuseQuote(m_args.archiveName);
            return NameValue(detail::ArchiverAnsiFileName(m_args.archiveName), false);
        case 'L':
            return ListFileValue(false);
        case 'l':
            return ListFileValue(true);
        case 'F':
            return NameValue(m_args.fileName, true);
        case 'R':
            return NameValue(m_args.targetPath, false);
        case 'V':
            return m_args.volumeSize;
        case 'W':
            if (m_args.password.empty())
                return {};
            return m_forLog ? kMaskedPassword : QuoteArchiverArgument(m_args.password);
        case 'S':
            return m_args.customParams;
        default:
            return {};
        }
    }

    const std::string& m_archiver;
    const TArchiverCommandArgs& m_args;
    const bool m_forLog;
    std::string m_command;
    std::string m_result;
    State m_state = State::Normal;
    size_t m_copied = 0;
    size_t m_percent = 0;
    std::optional<size_t> m_brace;
    char m_parameter = 0;
    uint32_t m_modifiers = 0;
    bool m_closingBrace = false;
};

} // namespace

TArchiverCommand FormatArchiverCommand(const std::string& archiver, std::string_view command,
                                       const TArchiverCommandArgs& args)
{
    TArchiverCommand result;
    result.line = CommandExpander(archiver, args, false).Expand(command);
    result.logLine = CommandExpander(archiver, args, true).Expand(command);
    return result;
}

int32_t ExtractErrorLevel(std::string& command)
{
    const size_t at = command.find("%E");
    if (at == std::string::npos)
        return 0;
    size_t end = at + 2;
    int64_t value = 0;
    bool overflow = false;
    while (end < command.size() && command[end] >= '0' && command[end] <= '9')
    {
        value = value * 10 + (command[end] - '0');
        overflow = overflow || value > INT32_MAX;
        if (overflow)
            value = 0;
        ++end;
    }
    command.erase(at, end - at);
    return overflow ? 0 : static_cast<int32_t>(value);
}

std::string UTF8ToConsole(std::string_view text)
{
    return AnsiToConsole(foundation::Utf8ToSys(text));
}

std::string QuoteArchiverArgument(std::string_view value)
{
    if (value.find_first_of(" \t\"") == std::string_view::npos)
        return std::string(value);
    std::string quoted = "\"";
    size_t backslashes = 0;
    for (const char ch : value)
    {
        if (ch == '\\')
        {
            ++backslashes;
            continue;
        }
        // Backslashes read literally unless a quote follows them: then each one needs its double.
        quoted.append(ch == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        quoted += ch;
    }
    quoted.append(backslashes * 2, '\\');
    quoted += '"';
    return quoted;
}

} // namespace filesources
