#include "config/ConfigPaths.h"
#include "filesources/OperationServices.h"
#include "filesources/plugins/PluginGuard.h"
#include "filesources/plugins/PluginWdx.h"
#include "foundation/DebugLog.h"
#include "foundation/EncodingConversion.h"
#include "foundation/Environment.h"
#include "foundation/OperationLog.h"
#include "foundation/PathVariables.h"
#include "foundation/ResourceStrings.h"
#include "foundation/RunningPrograms.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/MainThread.h"
#include "platform/rtl/Utf8.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace filesources
{

namespace
{

template <class Function> Function ExportOf(void* library, const std::string& name)
{
    return reinterpret_cast<Function>(
        reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(library), name.c_str())));
}

const foundation::ResourceString rsMsgContentPluginFaulted{
    "ulng.rsmsgcontentpluginfaulted", "The content plug-in \"%s\" failed and is not called again until the program "
                                      "is restarted: %s"};

bool IsBlank(char c)
{
    return static_cast<unsigned char>(c) < 33;
}

} // namespace

TPluginWDX::~TPluginWDX()
{
    UnloadModule();
}

bool TPluginWDX::LoadModule()
{
    std::lock_guard guard(m_lock);
    if (HasFaulted())
        return false;
    if (LibraryHandle() != nullptr)
        return true;
    const std::string path = foundation::ExpandFullPath(m_fileName);
    void* library = foundation::LoadModuleQuietly(path);
    if (library == nullptr)
        return false;
    SetModuleFileName(path);
    ResolveContentExports(library);
    SetLibraryHandle(library);
    return StartContent();
}

void TPluginWDX::ResolveContentExports(void* library)
{
    const std::string prefix = ExportPrefix();
    Exports& e = m_exports;
    e.getSupportedField = ExportOf<TContentGetSupportedField>(library, prefix + "GetSupportedField");
    e.getValue = ExportOf<TContentGetValue>(library, prefix + "GetValue");
    e.getDetectString = ExportOf<TContentGetDetectString>(library, prefix + "GetDetectString");
    e.setDefaultParams = ExportOf<TContentSetDefaultParams>(library, prefix + "SetDefaultParams");
    e.stopGetValue = ExportOf<TContentStopGetValue>(library, prefix + "StopGetValue");
    e.getDefaultSortOrder = ExportOf<TContentGetDefaultSortOrder>(library, prefix + "GetDefaultSortOrder");
    e.pluginUnloading = ExportOf<TContentPluginUnloading>(library, prefix + "PluginUnloading");
    e.getSupportedFieldFlags = ExportOf<TContentGetSupportedFieldFlags>(library, prefix + "GetSupportedFieldFlags");
    e.setValue = ExportOf<void*>(library, prefix + "SetValue");
    e.editValue = ExportOf<void*>(library, prefix + "EditValue");
    e.sendStateInformation = ExportOf<void*>(library, prefix + "SendStateInformation");
    e.getValueW = ExportOf<TContentGetValueW>(library, prefix + "GetValueW");
    e.stopGetValueW = ExportOf<TContentStopGetValueW>(library, prefix + "StopGetValueW");
    e.setValueW = ExportOf<void*>(library, prefix + "SetValueW");
    e.sendStateInformationW = ExportOf<void*>(library, prefix + "SendStateInformationW");
}

bool TPluginWDX::StartContent()
{
    try
    {
        CallContentSetDefaultParams();
        CallContentGetSupportedField();
        if (GetDetectStr().empty())
            SetDetectStr(CallContentGetDetectString());
    }
    catch (const std::exception& error)
    {
        // A plug-in that faults while it starts is not used.
        foundation::LogDebug(error.what());
        m_exports.pluginUnloading = nullptr;
        UnloadModule();
        return false;
    }
    return true;
}

void TPluginWDX::CallContentPluginUnloading() noexcept
{
    const TContentPluginUnloading unloading = m_exports.pluginUnloading;
    m_exports.pluginUnloading = nullptr;
    if (unloading == nullptr)
        return;
    try
    {
        auto call = [&] { unloading(); };
        CallPluginGuarded(ModuleFileName(), "ContentPluginUnloading", call);
    }
    catch (const std::exception& error)
    {
        foundation::LogDebug(error.what());
    }
}

void TPluginWDX::UnloadModule()
{
    std::lock_guard guard(m_lock);
    void* library = LibraryHandle();
    // A faulted plug-in may hold a lock or have a thread of its own inside: its code stays mapped.
    if (library == nullptr || HasFaulted())
        return;
    CallContentPluginUnloading();
    foundation::UnloadModule(library);
    SetLibraryHandle(nullptr);
    m_exports = Exports();
}

void TPluginWDX::CallContentSetDefaultParams()
{
    const TContentSetDefaultParams setDefaultParams = m_exports.setDefaultParams;
    if (setDefaultParams == nullptr)
        return;
    TContentDefaultParamStruct params{};
    params.size = sizeof params;
    params.pluginInterfaceVersionLow = kWdxInterfaceVersionLow;
    params.pluginInterfaceVersionHi = kWdxInterfaceVersionHigh;
    const std::string iniName = foundation::FileNameToAnsi(config::ConfigDir + "wdx.ini");
    std::memcpy(params.defaultIniName, iniName.data(), std::min(iniName.size(), sizeof params.defaultIniName - 1));
    auto call = [&] { setDefaultParams(&params); };
    CallPluginGuarded(ModuleFileName(), "ContentSetDefaultParams", call);
}

void TPluginWDX::CallContentGetSupportedField()
{
    ClearFields();
    if (const TContentGetSupportedField getSupportedField = m_exports.getSupportedField)
    {
        int32_t index = 0;
        for (; index < kWdxMaxFields; ++index)
        {
            std::array<char, kWdxFieldNameSize> name{};
            std::array<char, kWdxFieldNameSize> units{};
            int32_t type = 0;
            auto call = [&] { type = getSupportedField(index, name.data(), units.data(), kWdxFieldNameSize); };
            CallPluginGuarded(ModuleFileName(), "ContentGetSupportedField", call);
            if (type <= 0)
                break;
            AddField(foundation::AnsiToUtf8(WdxBufferText(name.data(), name.size())),
                     std::string(WdxBufferText(units.data(), units.size())), type);
        }
        if (index == kWdxMaxFields)
            foundation::LogDebug("WDX: ", ModuleFileName(), " lists more than ", std::to_string(kWdxMaxFields),
                                 " fields; the rest are ignored");
    }
    TranslateFieldNames();
}

std::string TPluginWDX::CallContentGetDetectString()
{
    const TContentGetDetectString getDetectString = m_exports.getDetectString;
    if (getDetectString == nullptr)
        return {};
    std::array<char, kWdxDetectStringSize> buffer{};
    auto call = [&] { getDetectString(buffer.data(), kWdxDetectStringSize); };
    CallPluginGuarded(ModuleFileName(), "ContentGetDetectString", call);
    std::string_view text = WdxBufferText(buffer.data(), buffer.size());
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

bool TPluginWDX::CallContentGetDefaultSortOrder(int32_t fieldIndex)
{
    const TContentGetDefaultSortOrder getDefaultSortOrder = m_exports.getDefaultSortOrder;
    if (getDefaultSortOrder == nullptr || HasFaulted())
        return false;
    int32_t result = 0;
    try
    {
        auto call = [&] { result = getDefaultSortOrder(fieldIndex); };
        CallPluginGuarded(ModuleFileName(), "ContentGetDefaultSortOrder", call);
    }
    catch (const std::exception& error)
    {
        NoteFault(error);
        return false;
    }
    return result == -1;
}

int32_t TPluginWDX::CallContentGetSupportedFieldFlags(int32_t fieldIndex)
{
    const TContentGetSupportedFieldFlags getFlags = m_exports.getSupportedFieldFlags;
    if (getFlags == nullptr || HasFaulted())
        return 0;
    int32_t result = 0;
    try
    {
        auto call = [&] { result = getFlags(fieldIndex); };
        CallPluginGuarded(ModuleFileName(), "ContentGetSupportedFieldFlags", call);
    }
    catch (const std::exception& error)
    {
        NoteFault(error);
        return 0;
    }
    return result;
}

void TPluginWDX::CallContentStopGetValue(const std::string& fileName)
{
    // No lock: the plug-in is meant to be busy with the file on another thread.
    if (HasFaulted())
        return;
    try
    {
        if (const TContentStopGetValueW stopW = m_exports.stopGetValueW)
        {
            const std::u16string wide = rtl::Utf8ToUtf16(fileName);
            auto call = [&] { stopW(wide.c_str()); };
            CallPluginGuarded(ModuleFileName(), "ContentStopGetValueW", call);
        }
        else if (const TContentStopGetValue stop = m_exports.stopGetValue)
        {
            const std::string ansi = foundation::Utf8ToAnsi(fileName);
            auto call = [&] { stop(ansi.c_str()); };
            CallPluginGuarded(ModuleFileName(), "ContentStopGetValue", call);
        }
    }
    catch (const std::exception& error)
    {
        NoteFault(error);
    }
}

int32_t TPluginWDX::GetValue(const std::string& fileName, int32_t fieldIndex, int32_t unitIndex, int32_t flags,
                             uint8_t* buffer)
{
    // Enough for every number type; texts are read no further than the buffer whatever it holds.
    std::memset(buffer, 0, 16);
    int32_t type = ft_nosuchfield;
    if (HasFaulted())
        return ft_fileerror;
    try
    {
        if (const TContentGetValueW getValueW = m_exports.getValueW)
        {
            const std::u16string wide = rtl::Utf8ToUtf16(fileName);
            auto call = [&] { type = getValueW(wide.c_str(), fieldIndex, unitIndex, buffer, kWdxValueSize, flags); };
            CallPluginGuarded(ModuleFileName(), "ContentGetValueW", call);
        }
        else if (const TContentGetValue getValue = m_exports.getValue)
        {
            const std::string ansi = foundation::FileNameToAnsi(fileName);
            auto call = [&] { type = getValue(ansi.c_str(), fieldIndex, unitIndex, buffer, kWdxValueSize, flags); };
            CallPluginGuarded(ModuleFileName(), "ContentGetValue", call);
        }
    }
    catch (const std::exception& error)
    {
        NoteFault(error);
        return ft_fileerror;
    }
    return type;
}

void TPluginWDX::NoteFault(const std::exception& fault) noexcept
{
    // Only a fault of the plug-in's code leaves it in a state nobody knows; other errors were ours.
    if (dynamic_cast<const EPluginFault*>(&fault) == nullptr)
    {
        foundation::LogDebug(fault.what());
        return;
    }
    if (m_faulted.exchange(true, std::memory_order_acq_rel))
        return;
    try
    {
        const std::string text = rtl::Format(rsMsgContentPluginFaulted.Text(), {m_name, fault.what()});
        foundation::LogDebug(text);
        const auto say = [line = foundation::rsMsgLogError.Str() + text]
        { LogWrite(nullptr, line, TLogMessageType::Error, true, true); };
        // The caller holds the module's lock, which the main thread may be waiting for (the options
        // page takes every module's), and the log shows its window through the main thread: a worker
        // hands the line over rather than wait.
        if (rtl::IsMainThread())
            say();
        else
            rtl::Queue(say);
    }
    catch (...)
    {
        // The module is out of use all the same.
    }
}

TVariant TPluginWDX::CallContentGetValueVByIndex(const std::string& fileName, int32_t fieldIndex, int32_t unitIndex,
                                                 int32_t flags)
{
    std::lock_guard guard(m_lock);
    std::array<uint8_t, kWdxValueSize> buffer;
    const int32_t type = GetValue(fileName, fieldIndex, unitIndex, flags, buffer.data());
    return WdxValueToVariant(type, buffer.data(), buffer.size());
}

std::string TPluginWDX::CallContentGetValueByIndex(const std::string& fileName, int32_t fieldIndex, int32_t unitIndex,
                                                   int32_t flags)
{
    std::lock_guard guard(m_lock);
    std::array<uint8_t, kWdxValueSize> buffer;
    const int32_t type = GetValue(fileName, fieldIndex, unitIndex, flags, buffer.data());
    return WdxValueToText(type, buffer.data(), buffer.size());
}

std::string TPluginWDX::CallContentGetText(const std::string& fileName, int32_t fieldIndex, int32_t& offset)
{
    std::lock_guard guard(m_lock);
    std::array<uint8_t, kWdxValueSize> buffer;
    const int32_t type = GetValue(fileName, fieldIndex, offset, 0, buffer.data());
    if (type == ft_fulltext)
    {
        const std::string_view text = WdxBufferText(buffer.data(), buffer.size());
        offset += static_cast<int32_t>(text.size());
        return foundation::AnsiToUtf8(text);
    }
    if (type == ft_fulltextw)
    {
        const size_t units = WdxBufferWideLength(buffer.data(), buffer.size());
        offset += static_cast<int32_t>(2 * units);
        return std::get<std::string>(WdxValueToVariant(type, buffer.data(), buffer.size()));
    }
    return {};
}

std::unique_ptr<TWDXModule> CreateLibraryWdxModule(const std::string&)
{
    return std::make_unique<TPluginWDX>();
}

} // namespace filesources
