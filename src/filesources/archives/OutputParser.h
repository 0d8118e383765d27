// An archive's listing read from its archiver: the "List" command run, the listing cut out between
// the "Start" and "End" markers, ignored lines dropped, a password prompt answered, and the rest
// turned into entries by the parser the format lines call for.
#pragma once

#include "filesources/archives/ExProcess.h"
#include "filesources/archives/MultiArchiveParser.h"

#include <functional>
#include <memory>
#include <string>

namespace filesources
{

class TMultiArcItem;

// The masked input dialog that asks for an archive's password; false on Cancel.
using TArchiverPasswordQuery =
    std::function<bool(const std::string& caption, const std::string& prompt, std::string& value)>;
void SetArchiverPasswordQuery(TArchiverPasswordQuery query);
bool ArchiverPasswordQueryInstalled();
// Asks through the installed query with the usual prompt; false on Cancel or without one.
bool AskArchiverPassword(const std::string& caption, std::string& value);

class TOutputParser
{
public:
    // The archiver item outlives the parser.
    TOutputParser(const TMultiArcItem& archiver, const std::string& archiveName);
    ~TOutputParser();
    TOutputParser(const TOutputParser&) = delete;
    TOutputParser& operator=(const TOutputParser&) = delete;

    void SetOnGetArchiveItem(TOnGetArchiveItem handler) { m_parser->OnGetArchiveItem = std::move(handler); }
    const std::string& Password() const noexcept { return m_password; }
    void SetPassword(const std::string& password) { m_password = password; }
    // Null: the hook start-up installs.
    void SetPasswordQuery(TArchiverPasswordQuery query) { m_passwordQuery = std::move(query); }

    void Prepare();
    // Raises foundation::EProcess when the archiver does not start.
    void Execute();
    // A negative exit code (a crash) or one above the error level, unless the listing's "End" marker
    // stopped the archiver.
    bool Failed() const noexcept { return m_failed; }
    int32_t ExitCode() const noexcept { return m_process ? m_process->ExitStatus() : 0; }
    TMultiArchiveParser& Parser() noexcept { return *m_parser; }

private:
    void OnReadLn(const std::string& line);
    void OnQueryString(const std::string& text);
    void OnProcessExit();

    std::string m_password;
    std::unique_ptr<TExProcess> m_process;
    const TMultiArcItem& m_archiver;
    std::unique_ptr<TMultiArchiveParser> m_parser;
    int32_t m_errorLevel = 0;
    bool m_failed = false;
    std::string (*m_convertOutput)(std::string_view) = nullptr;
    std::string m_archiveName;
    bool m_listingStarted = false;
    bool m_stoppedAtEnd = false;
    TArchiverPasswordQuery m_passwordQuery;
};

// Whether a "Start", "End" or "IgnoreString" marker matches: "^text" at the line's beginning, other
// text anywhere in it, case-sensitive.
bool ArchiverMarkerMatches(std::string_view marker, std::string_view line) noexcept;

} // namespace filesources
