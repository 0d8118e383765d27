// Content plug-in libraries: the exports resolved once at load, every call guarded, and everything a
// plug-in hands back read within the buffers the host gave it. Windows only.
#pragma once

#include "filesources/plugins/WdxModule.h"

namespace filesources
{

class TPluginWDX : public TWDXModule
{
public:
    TPluginWDX() = default;
    ~TPluginWDX() override;

    std::string GetName() const override { return m_name; }
    std::string GetFileName() const override { return m_fileName; }
    void SetName(std::string name) override { m_name = std::move(name); }
    void SetFileName(std::string fileName) override { m_fileName = std::move(fileName); }

    bool LoadModule() override;
    void UnloadModule() override;
    bool IsLoaded() const override { return LibraryHandle() != nullptr; }

    void CallContentGetSupportedField() override;
    void CallContentSetDefaultParams() override;
    void CallContentStopGetValue(const std::string& fileName) override;
    bool CallContentGetDefaultSortOrder(int32_t fieldIndex) override;
    std::string CallContentGetDetectString() override;
    TVariant CallContentGetValueVByIndex(const std::string& fileName, int32_t fieldIndex, int32_t unitIndex,
                                         int32_t flags) override;
    std::string CallContentGetValueByIndex(const std::string& fileName, int32_t fieldIndex, int32_t unitIndex,
                                           int32_t flags) override;
    std::string CallContentGetText(const std::string& fileName, int32_t fieldIndex, int32_t& offset) override;
    int32_t CallContentGetSupportedFieldFlags(int32_t fieldIndex) override;
    std::unique_ptr<TWDXModule> NewOfSameKind() const override { return std::make_unique<TPluginWDX>(); }

    // True once the plug-in faulted in a call: what it held stays held, so nothing calls it again in
    // this run (it stays loaded, and loading it again fails).
    bool HasFaulted() const noexcept { return m_faulted.load(std::memory_order_acquire); }

protected:
    // The exports under a prefix of their own ("Content" here, "FsContent" for file-system plug-ins).
    virtual const char* ExportPrefix() const noexcept { return "Content"; }
    // Looks the content exports up in a library that another kind of module loaded.
    void ResolveContentExports(void* library);
    // The content start-up after loading: default parameters, fields and detect string. False when
    // the plug-in faulted; the module is then unloaded without "ContentPluginUnloading".
    bool StartContent();
    // "ContentPluginUnloading" once, when exported.
    void CallContentPluginUnloading() noexcept;
    bool HasValueExport() const noexcept { return m_exports.getValue != nullptr || m_exports.getValueW != nullptr; }

private:
    struct Exports
    {
        TContentGetSupportedField getSupportedField = nullptr;
        TContentGetValue getValue = nullptr;
        TContentGetDetectString getDetectString = nullptr;
        TContentSetDefaultParams setDefaultParams = nullptr;
        TContentStopGetValue stopGetValue = nullptr;
        TContentGetDefaultSortOrder getDefaultSortOrder = nullptr;
        TContentPluginUnloading pluginUnloading = nullptr;
        TContentGetSupportedFieldFlags getSupportedFieldFlags = nullptr;
        // Looked up and kept, never called.
        void* setValue = nullptr;
        void* editValue = nullptr;
        void* sendStateInformation = nullptr;
        TContentGetValueW getValueW = nullptr;
        TContentStopGetValueW stopGetValueW = nullptr;
        void* setValueW = nullptr;
        void* sendStateInformationW = nullptr;
    };

    // Under the lock: the type code the plug-in returned, the value in `buffer` (kWdxValueSize bytes).
    int32_t GetValue(const std::string& fileName, int32_t fieldIndex, int32_t unitIndex, int32_t flags,
                     uint8_t* buffer);
    // Marks the module faulted; the first fault is written to the operation log and the debug log.
    void NoteFault(const std::exception& fault) noexcept;

    std::string m_name;
    std::string m_fileName;
    Exports m_exports;
    std::atomic<bool> m_faulted{false};
};

} // namespace filesources
