#include "filesources/archives/OutputParser.h"

#include "filesources/archives/MultiArc.h"
#include "filesources/archives/MultiArchiveUtil.h"
#include "foundation/DebugLog.h"
#include "foundation/EncodingConversion.h"
#include "foundation/PathUtils.h"
#include "foundation/ResourceStrings.h"

#include <algorithm>
#include <mutex>

namespace filesources
{

namespace
{

const foundation::ResourceString rsMsgPasswordEnter{"ulng.rsmsgpasswordenter", "Please enter the password:"};

std::mutex g_queryMutex;
TArchiverPasswordQuery g_passwordQuery;

std::string NoConversion(std::string_view text)
{
    return std::string(text);
}

bool IsBlankLine(const std::string& line) noexcept
{
    for (char c : line)
        if (static_cast<unsigned char>(c) > ' ')
            return false;
    return true;
}

} // namespace

void SetArchiverPasswordQuery(TArchiverPasswordQuery query)
{
    std::lock_guard lock(g_queryMutex);
    g_passwordQuery = std::move(query);
}

bool ArchiverPasswordQueryInstalled()
{
    std::lock_guard lock(g_queryMutex);
    return static_cast<bool>(g_passwordQuery);
}

bool AskArchiverPassword(const std::string& caption, std::string& value)
{
    TArchiverPasswordQuery query;
    {
        std::lock_guard lock(g_queryMutex);
        query = g_passwordQuery;
    }
    return query && query(caption, std::string(rsMsgPasswordEnter.Text()), value);
}

bool ArchiverMarkerMatches(std::string_view marker, std::string_view line) noexcept
{
    if (!marker.empty() && marker.front() == '^')
        return line.substr(0, marker.size() - 1) == marker.substr(1);
    return line.find(marker) != std::string_view::npos;
}

TOutputParser::TOutputParser(const TMultiArcItem& archiver, const std::string& archiveName)
    : m_archiver(archiver)
    , m_parser(CreateArchiveParser(archiver))
    , m_archiveName(archiveName)
{
    foundation::LogDebug(std::string(m_parser->ClassName()) + ".Create");
}

TOutputParser::~TOutputParser() = default;

void TOutputParser::Prepare()
{
    m_listingStarted = false;
    m_stoppedAtEnd = false;
    m_failed = false;
    m_process.reset();
    std::string command = m_archiver.List;
    m_errorLevel = ExtractErrorLevel(command);
    m_convertOutput = &foundation::OemToUtf8;
    const size_t at = command.find("%O");
    if (at != std::string::npos && at + 2 < command.size())
    {
        if (command[at + 2] == 'A')
            m_convertOutput = &foundation::AnsiToUtf8;
        else if (command[at + 2] == 'U')
            m_convertOutput = &NoConversion;
        command.erase(at, 3);
    }
    TArchiverCommandArgs args;
    args.archiveName = m_archiveName;
    args.password = m_password;
    const TArchiverCommand formatted = FormatArchiverCommand(m_archiver.Archiver, command, args);
    if (m_archiver.Debug)
        foundation::LogDebug(formatted.logLine);

    m_process = std::make_unique<TExProcess>(formatted.line);
    m_process->OnReadLn = [this](const std::string& line) { OnReadLn(line); };
    m_process->OnProcessExit = [this] { OnProcessExit(); };
    m_process->Process().CurrentDirectory = foundation::ExtractDirPart(m_archiveName);
    if (!m_archiver.PasswordQuery.empty())
    {
        m_process->QueryString = UTF8ToConsole(m_archiver.PasswordQuery);
        m_process->OnQueryString = [this](const std::string& text) { OnQueryString(text); };
    }
}

void TOutputParser::Execute()
{
    m_parser->Prepare();
    m_process->Execute();
}

void TOutputParser::OnReadLn(const std::string& bytes)
{
    // Every code page reads ASCII as ASCII: most lines need no conversion call.
    const bool ascii =
        std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    std::string converted;
    if (!ascii)
        converted = m_convertOutput(bytes);
    const std::string& line = ascii ? bytes : converted;
    if (m_archiver.Debug)
        foundation::LogDebug(line);
    if (IsBlankLine(line))
        return;
    if (!m_listingStarted && m_archiver.Start.empty())
        m_listingStarted = true;
    if (m_listingStarted)
    {
        if (!m_archiver.End.empty() && ArchiverMarkerMatches(m_archiver.End, line))
        {
            m_stoppedAtEnd = true;
            m_process->Stop();
            return;
        }
        for (const std::string& ignore : m_archiver.IgnoreString)
            if (ArchiverMarkerMatches(ignore, line))
                return;
        m_parser->AddLine(line);
        return;
    }
    m_listingStarted = ArchiverMarkerMatches(m_archiver.Start, line);
}

void TOutputParser::OnQueryString(const std::string& text)
{
    if (m_archiver.Debug)
        foundation::LogDebug(text);
    TArchiverPasswordQuery query = m_passwordQuery;
    if (!query)
    {
        std::lock_guard lock(g_queryMutex);
        query = g_passwordQuery;
    }
    std::string password = m_password;
    if (query && query(m_archiver.Description, std::string(rsMsgPasswordEnter.Text()), password))
    {
        m_password = password;
        const std::string answer = UTF8ToConsole(password + "\r\n");
        m_process->Process().Input()->Write(answer);
    }
    else
        m_process->Stop();
}

void TOutputParser::OnProcessExit()
{
    const int32_t exitCode = m_process->ExitStatus();
    // A crash leaves a negative code (0xC0000005), which a signed comparison would let pass.
    m_failed = !m_stoppedAtEnd && (exitCode < 0 || exitCode > m_errorLevel);
    m_parser->ParseLines();
}

} // namespace filesources
