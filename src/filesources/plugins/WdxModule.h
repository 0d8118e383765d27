// The content plug-in host: fields of files supplied by modules (libraries, scripts and the built-in
// ones) for the columns, tool tips and searches. A module has a detect string that decides which
// files it serves, a list of typed fields with units, and a lock that lets one value request at a
// time into it. The configured modules live in one list, which loads from and saves to the
// configuration's "Plugins" element.
#pragma once

#include "filesources/FileProperty.h"
#include "filesources/plugins/DetectStr.h"
#include "filesources/plugins/Extension.h"
#include "filesources/plugins/WdxApi.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

namespace foundation
{
class TXmlConfig;
}
namespace xml
{
class Element;
}

namespace filesources
{

class TFile;

// Dates, times and date-times are carried as a date-time number (days since 1899-12-30).
constexpr bool IsDateTimeFieldType(int32_t fieldType) noexcept
{
    return fieldType == ft_date || fieldType == ft_time || fieldType == ft_datetime;
}

// A plug-in that never ends its field list stops being asked here.
constexpr int32_t kWdxMaxFields = 4096;
// A full text is not read past this many bytes of offset.
constexpr int64_t kWdxMaxFullTextOffset = int64_t{64} << 20;

class TWdxField
{
public:
    std::string UnitsText;
    std::string FieldName;
    std::string LocalizedName;
    int32_t FieldType = 0;
    std::vector<std::string> UnitNames;
    std::vector<std::string> LocalizedUnitNames;

    // The first unit equal to the name without regard to ASCII case; else -1 for a multiple-choice
    // field (whose "units" are its choices) and 0 for any other.
    int32_t GetUnitIndex(std::string_view unitName) const;
};

// The fields of a module in the plug-in's order, found by name without regard to case.
class TWdxFieldList
{
public:
    int32_t Count() const noexcept { return static_cast<int32_t>(m_fields.size()); }
    // Null for an index out of range.
    const TWdxField* Get(int32_t index) const noexcept;
    int32_t IndexOf(std::string_view name) const;
    void Add(std::unique_ptr<TWdxField> field) { m_fields.push_back(std::move(field)); }
    void Clear() noexcept { m_fields.clear(); }

private:
    std::vector<std::unique_ptr<TWdxField>> m_fields;
};

// A NUL-terminated text of a buffer the plug-in filled: what stands before the NUL, or the whole
// buffer when it holds none. The wide form counts UTF-16 units, read in pairs of bytes.
std::string_view WdxBufferText(const void* buffer, size_t size);
size_t WdxBufferWideLength(const void* buffer, size_t size);

// A value buffer as the plug-in filled it, converted by the type code it returned. Texts end at their
// NUL or at the end of the buffer, whichever comes first; `size` is the buffer's size in bytes.
TVariant WdxValueToVariant(int32_t fieldType, const void* buffer, size_t size);
std::string WdxValueToText(int32_t fieldType, const void* buffer, size_t size);

// The value a stored text stands for by field type: 1 and 2 integers, 3 a number in the user's
// notation, 4, 5 and 10 a date, a time or both in the user's formats, 6 true for "true" in any case or
// the catalogue's word for true, 7, 8, 9, 11 and 12 the text (12 too, or a wide full-text condition
// would lose its needle on reload); any other code an empty value. A text that does not convert
// raises rtl::EConvertError.
TVariant StrToVariantByFieldType(std::string_view text, int32_t fieldType);

// The ".lng" section of a program language code: "de" gives "DEU"; a code not in the table is used
// unchanged.
std::string LanguageCodeToLngSection(std::string_view languageCode);
// The code of the program's language file name: "de" for "ravlen.de.po"; empty when it has none.
std::string LanguageCodeOfPoFile(std::string_view poFileName);

class TWDXModule : public TRvxModule
{
public:
    TWDXModule();
    ~TWDXModule() override;

    virtual std::string GetDetectStr() const;
    virtual void SetDetectStr(std::string_view detectString);
    virtual std::string GetName() const = 0;
    virtual std::string GetFileName() const = 0;
    virtual void SetName(std::string name) = 0;
    virtual void SetFileName(std::string fileName) = 0;

    // True when the module is usable.
    virtual bool LoadModule() = 0;
    virtual void UnloadModule() = 0;
    virtual bool IsLoaded() const = 0;

    // Rebuilt on every load; read it from the thread that loads.
    const TWdxFieldList& FieldList() const noexcept { return m_fieldList; }
    // -1 when the module has no field of that name.
    virtual int32_t GetFieldIndex(std::string_view fieldName) const;
    virtual bool FileMatchesDetectString(const TFile& file);

    virtual void CallContentGetSupportedField() = 0;
    virtual void CallContentSetDefaultParams() = 0;
    // Takes no lock, so that it reaches a plug-in busy with a value for the file on another thread.
    virtual void CallContentStopGetValue(const std::string& fileName) = 0;
    // True when the field sorts descending by default.
    virtual bool CallContentGetDefaultSortOrder(int32_t fieldIndex) = 0;
    virtual std::string CallContentGetDetectString() = 0;
    // Empty when the module knows no value or has no such field.
    virtual TVariant CallContentGetValueV(const std::string& fileName, const std::string& fieldName,
                                          const std::string& unitName, int32_t flags);
    virtual TVariant CallContentGetValueVByIndex(const std::string& fileName, int32_t fieldIndex, int32_t unitIndex,
                                                 int32_t flags) = 0;
    virtual std::string CallContentGetValue(const std::string& fileName, const std::string& fieldName,
                                            const std::string& unitName, int32_t flags);
    // Unit index -1 tells the plug-in to release a full text it has begun to deliver.
    virtual std::string CallContentGetValueByIndex(const std::string& fileName, int32_t fieldIndex, int32_t unitIndex,
                                                   int32_t flags) = 0;
    // The next piece of a full-text field from `offset`, which it moves on; empty at the end.
    virtual std::string CallContentGetText(const std::string& fileName, int32_t fieldIndex, int32_t& offset) = 0;
    virtual int32_t CallContentGetSupportedFieldFlags(int32_t fieldIndex) = 0;

    // Held, no call runs in the module and it neither loads nor unloads (waits for a call in it).
    std::unique_lock<std::recursive_mutex> LockCalls() const { return std::unique_lock(m_lock); }

    // A new module of the same kind, unloaded, with no name, file or detect string yet.
    virtual std::unique_ptr<TWDXModule> NewOfSameKind() const = 0;
    // Built-in modules are not written to the configuration.
    virtual bool IsBuiltIn() const noexcept { return false; }

protected:
    void AddField(std::string name, std::string units, int32_t fieldType);
    // The localized names and units of the ".lng" file beside the module, in the program's language.
    void TranslateFieldNames();
    void ClearFields() noexcept { m_fieldList.Clear(); }

    // A critical section: the thread that holds it may take it again.
    mutable std::recursive_mutex m_lock;
    TWdxFieldList m_fieldList;

private:
    // The field's index and the unit's, under the lock; false when there is no such field.
    bool FindFieldAndUnit(std::string_view fieldName, std::string_view unitName, int32_t& fieldIndex,
                          int32_t& unitIndex) const;

    // Guards the parser alone, taken after m_lock where both are.
    mutable std::mutex m_detectLock;
    TParserControl m_parser;
};

// Reads a full-text field piece by piece into `onPiece` until the text ends, the plug-in stops moving
// its offset, the offset passes kWdxMaxFullTextOffset, `onPiece` returns false or `stop` is set.
// Tells the plug-in to release the text when it stopped before the end. True when the text ended.
bool ReadFullText(TWDXModule& module, const std::string& fileName, int32_t fieldIndex,
                  const std::function<bool(const std::string& piece)>& onPiece,
                  const std::atomic<bool>* stop = nullptr);

// The base of the modules built into the program: always loaded, fixed fields, never written to the
// configuration.
class TEmbeddedWDX : public TWDXModule
{
public:
    std::string GetName() const override { return {}; }
    std::string GetFileName() const override;
    void SetName(std::string) override {}
    void SetFileName(std::string) override {}
    bool LoadModule() override { return true; }
    void UnloadModule() override {}
    bool IsLoaded() const override { return true; }
    // By field name, else by the exact localized name.
    int32_t GetFieldIndex(std::string_view fieldName) const override;
    bool IsBuiltIn() const noexcept override { return true; }

protected:
    // Fields without units.
    void AddField(std::string name, std::string localizedName, int32_t fieldType);
};

// A module whose kind can't be served in this build (a script while no script host is installed, a
// library on a system without libraries): it keeps its entry so that saving loses nothing, and never
// loads.
class TUnavailableWdx final : public TWDXModule
{
public:
    std::string GetName() const override { return m_name; }
    std::string GetFileName() const override { return m_fileName; }
    void SetName(std::string name) override { m_name = std::move(name); }
    void SetFileName(std::string fileName) override { m_fileName = std::move(fileName); }
    bool LoadModule() override { return false; }
    void UnloadModule() override {}
    bool IsLoaded() const override { return false; }
    void CallContentGetSupportedField() override {}
    void CallContentSetDefaultParams() override {}
    void CallContentStopGetValue(const std::string&) override {}
    bool CallContentGetDefaultSortOrder(int32_t) override { return false; }
    std::string CallContentGetDetectString() override { return {}; }
    TVariant CallContentGetValueVByIndex(const std::string&, int32_t, int32_t, int32_t) override { return {}; }
    std::string CallContentGetValueByIndex(const std::string&, int32_t, int32_t, int32_t) override { return {}; }
    std::string CallContentGetText(const std::string&, int32_t, int32_t&) override { return {}; }
    int32_t CallContentGetSupportedFieldFlags(int32_t) override { return 0; }
    std::unique_ptr<TWDXModule> NewOfSameKind() const override { return std::make_unique<TUnavailableWdx>(); }

private:
    std::string m_name;
    std::string m_fileName;
};

// The module for a configured path: a script host's for ".lua" (any case), else a library's.
using TWdxModuleFactory = std::function<std::unique_ptr<TWDXModule>(const std::string& fileName)>;
std::unique_ptr<TWDXModule> CreateWdxModule(const std::string& fileName);
// A library's module (TPluginWDX on Windows; natively one that never loads).
std::unique_ptr<TWDXModule> CreateLibraryWdxModule(const std::string& fileName);
// Where scripts become content modules; until it is set they are unavailable.
void SetLuaWdxFactory(TWdxModuleFactory factory);

class TWDXModuleList
{
public:
    TWDXModuleList() = default;
    virtual ~TWDXModuleList();
    TWDXModuleList(const TWDXModuleList&) = delete;
    TWDXModuleList& operator=(const TWDXModuleList&) = delete;

    // Given the "Plugins" element.
    void Load(const foundation::TXmlConfig& config, const xml::Element* node);
    void Save(foundation::TXmlConfig& config, xml::Element* node) const;

    int32_t Add(const std::string& name, const std::string& fileName, const std::string& detectString);
    // Named after the file up to its first '.'; takes the detect string the plug-in proposes.
    int32_t AddFromFile(const std::string& fileName);
    int32_t AddModule(std::unique_ptr<TWDXModule> module);
    void Assign(const TWDXModuleList& other);
    // Assign for a list that workers read (the program's): the modules it held are freed only once no
    // TContentModulesUse that may still be calling into them is left.
    void Replace(const TWDXModuleList& other);
    void DeleteItem(int32_t index);
    void Move(int32_t from, int32_t to);
    void Clear() noexcept;
    int32_t Count() const noexcept { return static_cast<int32_t>(m_modules.size()); }

    // Names compare without regard to case.
    int32_t IndexOfName(std::string_view name) const;
    // Null for an index out of range.
    TWDXModule* GetWdxModule(int32_t index) const noexcept;
    virtual TWDXModule* GetWdxModuleByName(std::string_view name) const;
    bool IsLoaded(std::string_view name) const;
    bool LoadModule(std::string_view name);
    bool LoadModuleByIndex(int32_t index);

    uint32_t ComputeSignature(uint32_t seed) const;

private:
    struct Entry
    {
        std::string name; // upper case
        std::unique_ptr<TWDXModule> module;
    };
    std::vector<Entry> m_modules;
    // Taken by the look-ups by name and by Replace, so that a worker's look-up never meets the
    // entries half swapped.
    mutable std::shared_mutex m_entriesLock;
};

// A worker's stretch of calls into the program's content modules (a value fetched, a file searched):
// what a Replace took out meanwhile lives until the last such stretch that began before it ends.
class TContentModulesUse
{
public:
    TContentModulesUse();
    ~TContentModulesUse();
    TContentModulesUse(const TContentModulesUse&) = delete;
    TContentModulesUse& operator=(const TContentModulesUse&) = delete;
};
// How many modules a Replace took out are waiting for the workers (for the tests).
size_t RetiredContentModuleCount();

// The program's content plug-ins, set at start-up; null until then.
void SetContentModules(TWDXModuleList* modules) noexcept;
TWDXModuleList* ContentModules() noexcept;

} // namespace filesources
