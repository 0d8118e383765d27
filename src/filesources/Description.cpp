#include "filesources/Description.h"

#include "filesources/FileSourceSettings.h"
#include "filesources/Services.h"
#include "foundation/EncodingConversion.h"
#include "foundation/PathUtils.h"
#include "foundation/UnicodeUtils.h"
#include "platform/rtl/Utf8Case.h"

#include <exception>

namespace filesources
{

namespace
{

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LEBom = "\xFF\xFE";
constexpr std::string_view kUtf16BEBom = "\xFE\xFF";

std::string_view NamePart(std::string_view path)
{
    const size_t separator = path.find_last_of("\\/");
    return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

std::string DescriptionFileOf(std::string_view fileName)
{
    const size_t separator = fileName.find_last_of("\\/");
    const std::string_view directory =
        separator == std::string_view::npos ? std::string_view() : fileName.substr(0, separator + 1);
    return std::string(directory) + std::string(kDescriptionFileName);
}

// Names compare without regard to case; the key groups names that may be equal, FileNamesEqual decides.
std::string FoldedName(std::string_view name)
{
    return rtl::Utf8UpperCase(name);
}

std::vector<std::string> SplitLines(std::string_view text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        lines.emplace_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.emplace_back(text.substr(start));
    return lines;
}

std::string ErrorText()
{
    try
    {
        throw;
    }
    catch (const std::exception& e)
    {
        return e.what();
    }
    catch (...)
    {
        return "unknown error";
    }
}

} // namespace

TDescription::TDescription(bool withDestination, IDescriptionFiles& files)
    : m_files(files)
    , m_encoding(g_fileSourceSettings.descriptionDefaultEncoding)
    , m_newFileEncoding(g_fileSourceSettings.descriptionCreateNewUnicode
                            ? g_fileSourceSettings.descriptionCreateNewEncoding
                            : g_fileSourceSettings.descriptionDefaultEncoding)
{
    if (withDestination)
        m_destination = std::make_unique<TDescription>(false, files);
}

TDescription::~TDescription() = default;

std::string TDescription::DecodeText(std::string_view bytes, TMacroEncoding encoding)
{
    switch (encoding)
    {
    case TMacroEncoding::meOEM:
        return foundation::OemToUtf8(bytes);
    case TMacroEncoding::meANSI:
        return foundation::AnsiToUtf8(bytes);
    case TMacroEncoding::meUTF8:
        return std::string(bytes);
    case TMacroEncoding::meUTF8BOM:
        return std::string(bytes.starts_with(kUtf8Bom) ? bytes.substr(kUtf8Bom.size()) : bytes);
    case TMacroEncoding::meUTF16LE:
        return foundation::DecodeUtf16LEBytes(bytes.starts_with(kUtf16LEBom) ? bytes.substr(2) : bytes);
    case TMacroEncoding::meUTF16BE:
        return foundation::DecodeUtf16BEBytes(bytes.starts_with(kUtf16BEBom) ? bytes.substr(2) : bytes);
    }
    return std::string(bytes);
}

std::string TDescription::EncodeText(std::string_view text, TMacroEncoding encoding)
{
    switch (encoding)
    {
    case TMacroEncoding::meOEM:
        return foundation::Utf8ToOem(text);
    case TMacroEncoding::meANSI:
        return foundation::Utf8ToAnsi(text);
    case TMacroEncoding::meUTF8:
        return std::string(text);
    case TMacroEncoding::meUTF8BOM:
        return std::string(kUtf8Bom) + std::string(text);
    case TMacroEncoding::meUTF16LE:
        return std::string(kUtf16LEBom) + foundation::EncodeUtf16LEBytes(text);
    case TMacroEncoding::meUTF16BE:
        return std::string(kUtf16BEBom) + foundation::EncodeUtf16BEBytes(text);
    }
    return std::string(text);
}

bool TDescription::LineFileName(std::string_view line, std::string_view& name)
{
    if (line.empty())
        return false;
    const bool quoted = line.front() == '"';
    const char delimiter = quoted ? '"' : ' ';
    const size_t nameStart = quoted ? 1 : 0;
    // The delimiter may not be the last character: a description must follow it.
    if (line.size() < 3)
        return false;
    const size_t delimiterAt = line.substr(0, line.size() - 1).find(delimiter, 1);
    if (delimiterAt == std::string_view::npos)
        return false;
    name = line.substr(nameStart, delimiterAt - nameStart);
    return true;
}

std::string TDescription::LineDescription(std::string_view line)
{
    size_t start;
    if (!line.empty() && line.front() == '"')
    {
        start = line.find("\" ");
        if (start != std::string_view::npos)
            return std::string(line.substr(start + 2));
    }
    start = line.find(' ');
    return start == std::string_view::npos ? std::string(line) : std::string(line.substr(start + 1));
}

void TDescription::Fail(std::string_view where, std::string_view message)
{
    // `message` may be LastError itself.
    std::string text(message);
    m_failed = true;
    LogDebug(std::string(where) + " - " + text);
    m_lastError = std::move(text);
}

void TDescription::Clear()
{
    m_lines.clear();
    m_index.clear();
    m_lineCount = 0;
}

void TDescription::IndexLine(int index)
{
    std::string_view name;
    if (m_lines[index] && LineFileName(*m_lines[index], name))
        m_index[FoldedName(name)].push_back(index);
}

std::vector<std::string> TDescription::Lines() const
{
    std::vector<std::string> lines;
    lines.reserve(m_lineCount);
    for (const auto& line : m_lines)
        if (line)
            lines.push_back(*line);
    return lines;
}

bool TDescription::Find(std::string_view fileName, int& index) const
{
    const std::string_view wanted = NamePart(fileName);
    const auto found = m_index.find(FoldedName(wanted));
    if (found == m_index.end())
        return false;
    const std::vector<int>& candidates = found->second;
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it)
    {
        std::string_view name;
        if (LineFileName(*m_lines[*it], name) && foundation::FileNamesEqual(name, wanted))
        {
            index = *it;
            return true;
        }
    }
    return false;
}

void TDescription::SetDescription(int index, std::string_view text)
{
    m_modified = true;
    std::string& line = *m_lines[index];
    size_t keep = std::string::npos;
    if (!line.empty() && line.front() == '"')
    {
        const size_t close = line.find("\" ");
        if (close != std::string::npos)
            keep = close + 2;
    }
    if (keep == std::string::npos)
    {
        const size_t blank = line.find(' ');
        keep = blank == std::string::npos ? line.size() : blank + 1;
    }
    line = line.substr(0, keep) + std::string(text);
}

int TDescription::AddDescription(std::string_view fileName, std::string_view text)
{
    m_modified = true;
    const std::string_view name = NamePart(fileName);
    std::string line = name.find(' ') != std::string_view::npos ? "\"" + std::string(name) + "\"" : std::string(name);
    line += ' ';
    line += text;
    m_lines.push_back(std::make_unique<std::string>(std::move(line)));
    ++m_lineCount;
    const int index = static_cast<int>(m_lines.size()) - 1;
    IndexLine(index);
    return index;
}

void TDescription::RemoveLine(int index)
{
    std::string_view name;
    if (LineFileName(*m_lines[index], name))
    {
        const auto found = m_index.find(FoldedName(name));
        if (found != m_index.end())
        {
            std::erase(found->second, index);
            if (found->second.empty())
                m_index.erase(found);
        }
    }
    m_lines[index].reset();
    --m_lineCount;
}

void TDescription::LoadFromFile(const std::string& fileName)
{
    m_modified = false;
    Clear();
    const std::string bytes = m_files.Read(fileName);
    m_encoding = static_cast<TMacroEncoding>(
        foundation::DetectUtf8Kind(bytes, static_cast<int>(m_encoding), /*requireMultiByte=*/true));
    for (std::string& line : SplitLines(DecodeText(bytes, m_encoding)))
    {
        m_lines.push_back(std::make_unique<std::string>(std::move(line)));
        ++m_lineCount;
        IndexLine(static_cast<int>(m_lines.size()) - 1);
    }
}

bool TDescription::SaveToFile(const std::string& fileName)
{
    if (m_unreadable)
    {
        m_lastError = "The file " + fileName + " could not be read, so it is not replaced";
        return false;
    }
    std::string text;
    for (const auto& line : m_lines)
        if (line)
        {
            text += *line;
            text += "\r\n";
        }
    std::string error;
    if (!m_files.Save(fileName, EncodeText(text, m_encoding), error))
    {
        m_lastError = error;
        return false;
    }
    m_modified = false;
    return true;
}

bool TDescription::FlushCurrent()
{
    if (m_lineCount == 0)
    {
        std::string error;
        if (m_unreadable || !m_files.Delete(m_currentFileName, error))
        {
            m_lastError = m_unreadable ? "The file " + m_currentFileName + " could not be read, so it is kept" : error;
            return false;
        }
        m_modified = false;
        return true;
    }
    return SaveToFile(m_currentFileName);
}

void TDescription::Release()
{
    if (m_modified && !m_currentFileName.empty() && !FlushCurrent())
        Fail("TDescription.Release", m_lastError);
    m_currentFileName.clear();
    m_modified = false;
    m_unreadable = false;
    Clear();
}

void TDescription::PrepareDescrFile(std::string_view fileName)
{
    const std::string descriptionFile = DescriptionFileOf(fileName);
    if (descriptionFile == m_currentFileName)
        return;
    try
    {
        if (m_modified && !m_currentFileName.empty() && !FlushCurrent())
            Fail("TDescription.PrepareDescrFile", m_lastError);
        // One file, one object: the destination gives up the file it holds before it is read here,
        // or the one saved last would undo the other's changes.
        if (m_destination && m_destination->m_currentFileName == descriptionFile)
            m_destination->Release();
        m_currentFileName = descriptionFile;
        m_modified = false;
        m_unreadable = false;
        Clear();
        if (m_files.Exists(descriptionFile))
        {
            m_encoding = g_fileSourceSettings.descriptionDefaultEncoding;
            try
            {
                LoadFromFile(descriptionFile);
            }
            catch (...)
            {
                m_unreadable = true;
                throw;
            }
            if (m_destination)
                m_destination->SetNewFileEncoding(m_encoding);
        }
        else
        {
            m_encoding = m_newFileEncoding;
        }
    }
    catch (...)
    {
        Fail("TDescription.PrepareDescrFile", ErrorText());
    }
}

std::string TDescription::ReadDescription(std::string_view fileName)
{
    PrepareDescrFile(fileName);
    int index;
    return Find(fileName, index) ? LineDescription(*m_lines[index]) : std::string();
}

void TDescription::WriteDescription(std::string_view fileName, std::string_view text)
{
    PrepareDescrFile(fileName);
    int index;
    if (Find(fileName, index))
        SetDescription(index, text);
    else
        AddDescription(fileName, text);
}

bool TDescription::DeleteDescription(std::string_view fileName)
{
    PrepareDescrFile(fileName);
    int index;
    if (!Find(fileName, index))
        return false;
    RemoveLine(index);
    m_modified = true;
    if (m_lineCount == 0 && !FlushCurrent())
        Fail("TDescription.DeleteDescription", m_lastError);
    return true;
}

bool TDescription::CopyDescription(std::string_view sourceFileName, std::string_view targetFileName)
{
    PrepareDescrFile(sourceFileName);
    int index;
    if (!Find(sourceFileName, index))
        return false;
    const std::string text = LineDescription(*m_lines[index]);
    // A target in the source's own folder goes into the file this object holds already.
    const bool sameFile = DescriptionFileOf(targetFileName) == m_currentFileName;
    (m_destination && !sameFile ? *m_destination : *this).WriteDescription(targetFileName, text);
    return true;
}

bool TDescription::MoveDescription(std::string_view sourceFileName, std::string_view targetFileName)
{
    if (!CopyDescription(sourceFileName, targetFileName))
        return false;
    DeleteDescription(sourceFileName);
    return true;
}

bool TDescription::RenameDescription(std::string_view fileName, std::string_view newName)
{
    PrepareDescrFile(fileName);
    int index;
    if (!Find(fileName, index))
        return false;
    const std::string text = LineDescription(*m_lines[index]);
    RemoveLine(index);
    AddDescription(NamePart(newName), text);
    m_modified = true;
    return true;
}

bool TDescription::SaveDescription()
{
    try
    {
        if (m_modified && !m_currentFileName.empty() && !FlushCurrent())
            Fail("TDescription.SaveDescription", m_lastError);
    }
    catch (...)
    {
        Fail("TDescription.SaveDescription", ErrorText());
    }
    bool saved = !m_failed;
    m_failed = false;
    if (m_destination && !m_destination->SaveDescription())
    {
        if (saved)
            m_lastError = m_destination->LastError();
        saved = false;
    }
    return saved;
}

void TDescription::DeleteDescrFile()
{
    if (!m_modified)
        return;
    m_modified = false;
    std::string error;
    if (!m_currentFileName.empty() && !m_files.Delete(m_currentFileName, error))
        Fail("TDescription.DeleteDescrFile", error);
    m_currentFileName.clear();
    Clear();
}

void TDescription::Reset()
{
    m_currentFileName.clear();
    m_modified = false;
    m_unreadable = false;
    Clear();
}

} // namespace filesources
