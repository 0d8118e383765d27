// A content module served by a Lua script: the script's global functions named like a library's
// exports supply the fields and values, in a state of the module's own that lives from loading to
// unloading. Value calls arrive from the panels' workers and the search thread; the module lock lets
// one call at a time into the state.
#pragma once

#include "filesources/plugins/WdxModule.h"
#include "filesources/plugins/lua/LuaLibrary.h"

namespace lua
{

class TLuaWdx final : public filesources::TWDXModule
{
public:
    // Loads the Lua library from the configured path when no library is loaded yet.
    TLuaWdx();
    ~TLuaWdx() override;

    std::string GetName() const override;
    std::string GetFileName() const override;
    void SetName(std::string name) override;
    void SetFileName(std::string fileName) override;

    // False when the library is missing or the module already has a state; a script that fails to run
    // still leaves its state, so the module counts as loaded.
    bool LoadModule() override;
    void UnloadModule() override;
    bool IsLoaded() const override;

    void CallContentGetSupportedField() override;
    void CallContentSetDefaultParams() override;
    void CallContentStopGetValue(const std::string& fileName) override;
    bool CallContentGetDefaultSortOrder(int32_t fieldIndex) override;
    std::string CallContentGetDetectString() override;
    filesources::TVariant CallContentGetValueVByIndex(const std::string& fileName, int32_t fieldIndex,
                                                      int32_t unitIndex, int32_t flags) override;
    std::string CallContentGetValueByIndex(const std::string& fileName, int32_t fieldIndex, int32_t unitIndex,
                                           int32_t flags) override;
    std::string CallContentGetText(const std::string& fileName, int32_t fieldIndex, int32_t& offset) override;
    int32_t CallContentGetSupportedFieldFlags(int32_t fieldIndex) override;

    std::unique_ptr<filesources::TWDXModule> NewOfSameKind() const override;

private:
    // Pushes the global's value when it is a function; else leaves the stack as it was and says no.
    bool PushFunction(const char* name);
    // The script's value of "ContentGetValue" on the top of the stack; false when there is none (the
    // stack then as it was found).
    bool PushValue(const std::string& fileName, int32_t fieldIndex, int32_t unitIndex, int32_t flags);
    int32_t FieldTypeOf(int32_t fieldIndex) const;

    lua_State* m_state = nullptr;
    std::string m_name;
    std::string m_fileName;
};

// Makes ".lua" content modules TLuaWdx modules.
void InstallLuaWdx();
bool LuaWdxInstalled();

} // namespace lua
