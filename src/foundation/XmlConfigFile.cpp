// The file side of the XML configuration store: loading a bound file and saving it safely.
#include "foundation/AppName.h"
#include "foundation/DebugLog.h"
#include "foundation/Environment.h"
#include "foundation/FilePrimitives.h"
#include "foundation/SafeSave.h"
#include "foundation/StoreErrors.h"
#include "foundation/SystemText.h"
#include "foundation/XmlConfig.h"
#include "platform/xml/XmlReader.h"
#include "platform/xml/XmlWriter.h"

#include <windows.h>

namespace foundation
{

TXmlConfig::TXmlConfig(std::string fileName, bool autoLoad)
    : m_fileName(std::move(fileName))
{
    Clear();
    if (autoLoad)
        TryLoad();
}

bool TXmlConfig::Load()
{
    if (m_fileName.empty())
        return false;
    LoadFromFile(m_fileName);
    return true;
}

bool TXmlConfig::TryLoad()
{
    try
    {
        return Load();
    }
    catch (const std::exception& e)
    {
        const std::string_view message = e.what();
        if (message.empty())
            LogDebug("Error loading configuration file ", m_fileName);
        else
            LogDebug("Error loading configuration file ", m_fileName, ": ", message);
    }
    catch (...)
    {
        LogDebug("Error loading configuration file ", m_fileName);
    }
    return false;
}

void TXmlConfig::LoadFromFile(const std::string& fileName)
{
    if (!FileExists(fileName))
        throw EXmlConfigNotFound();
    if (!FileAccessible(fileName, kOpenRead | kShareRead))
        throw EFOpenError(GetSystemErrorText(::GetLastError()));
    const std::string bytes = ReadWholeFile(fileName);
    if (bytes.empty())
        throw EXmlConfigEmpty();
    std::unique_ptr<xml::Document> document = xml::ReadXml(bytes);
    if (document->Root()->Name() != GetAppName())
        throw xml::EXMLReadError("Root element is not <" + std::string(GetAppName()) + ">.");
    ReplaceDocument(std::move(document));
}

void TXmlConfig::WriteToFile(const std::string& fileName) const
{
    WriteFileFlushed(fileName, SaveToString());
}

bool TXmlConfig::Save()
{
    if (m_fileName.empty())
        return false;
    std::string text;
    try
    {
        text = SaveToString();
    }
    catch (const std::exception& e)
    {
        LogDebug("Error saving configuration file ", m_fileName, ": ", std::string_view(e.what()));
        return false;
    }
    const SafeSaveResult result = SafeSaveFile(m_fileName, text);
    switch (result.status)
    {
    case SafeSaveStatus::Saved:
        return true;
    case SafeSaveStatus::NotWritable:
        LogDebug("Cannot save configuration file ", m_fileName, " - check permissions");
        break;
    case SafeSaveStatus::RenameFailed:
        LogDebug("Cannot save configuration file ", m_fileName);
        break;
    case SafeSaveStatus::NoFileName:
        break;
    case SafeSaveStatus::BrokenLink:
    case SafeSaveStatus::WriteFailed:
        LogDebug("Error saving configuration file ", m_fileName, ": ", result.message);
        break;
    }
    return false;
}

} // namespace foundation
