// The configured lists of the program, which only the Windows build keeps.
#include "filesources/archives/WcxModuleList.h"
#include "filesources/plugins/RsxModule.h"
#include "filesources/plugins/TweakPlugin.h"
#include "filesources/plugins/WdxHost.h"
#include "filesources/plugins/WfxModule.h"
#include "filesources/plugins/WlxModule.h"

namespace filesources
{

namespace
{

// A null pointer here means the configured list of that kind. The accessors test it on every call,
// so a scope that starts or ends takes effect at once, with no lock around the change.
TTweakPluginLists s_lists;

TRSXModuleList& SearchList()
{
    return s_lists.search ? *s_lists.search : ConfiguredSearchPlugins();
}
TWDXModuleList& ContentList()
{
    return s_lists.content ? *s_lists.content : ConfiguredContentModules();
}
TWFXModuleList& FileSystemList()
{
    return s_lists.fileSystem ? *s_lists.fileSystem : ConfiguredFileSystemPlugins();
}
TWLXModuleList& ListerList()
{
    return s_lists.lister ? *s_lists.lister : ConfiguredListerPlugins();
}

} // namespace

TTweakPluginListsScope::TTweakPluginListsScope(const TTweakPluginLists& lists)
    : m_previous(s_lists)
{
    s_lists = lists;
}

// Restores the set that was current when this scope began, so nested scopes have to end in reverse
// order.
TTweakPluginListsScope::~TTweakPluginListsScope()
{
    s_lists = m_previous;
}

TWCXModuleList& TweakPackerList()
{
    return s_lists.packer ? *s_lists.packer : ConfiguredPackerPlugins();
}

// Returns copies of the entry's texts in the order path, name, detect string, description. An
// index without an entry gives empty fields, as does pkPacker.
TTweakOtherFields ReadTweakFields(TPluginKind kind, int32_t index)
{
    TTweakOtherFields fields;
    switch (kind)
    {
    case pkSearch:
        if (const TRsxModule* module = SearchList().GetRsxModule(index))
            fields = {module->FileName, module->Name, {}, module->Description};
        break;
    case pkContent:
        if (TWDXModule* module = ContentList().GetWdxModule(index))
            fields = {module->GetFileName(), module->GetName(), module->GetDetectStr(), {}};
        break;
    case pkFileSystem:
        // This list is read by index instead of through a module pointer, so the range is checked
        // here: with two entries only 0 and 1 pass.
        if (index >= 0 && index < FileSystemList().Count())
            fields = {FileSystemList().GetFileName(index), FileSystemList().GetName(index), {}, {}};
        break;
    case pkLister:
        if (const TWlxModule* module = ListerList().GetWlxModule(index))
            fields = {module->FileName, module->Name, module->GetDetectStr(), {}};
        break;
    case pkPacker:
        break;
    }
    return fields;
}

// Overwrites only the texts its kind has: a description reaches search plug-ins alone, a detect
// string content and lister plug-ins. Without an entry at the index nothing is written and the
// caller is not told.
void WriteTweakFields(TPluginKind kind, int32_t index, const TTweakOtherFields& fields)
{
    switch (kind)
    {
    case pkSearch:
        if (TRsxModule* module = SearchList().GetRsxModule(index))
        {
            module->FileName = fields.path;
            module->Description = fields.description;
            module->Name = fields.name;
        }
        break;
    case pkContent:
        if (TWDXModule* module = ContentList().GetWdxModule(index))
        {
            module->SetFileName(fields.path);
            module->SetDetectStr(fields.detectString);
            module->SetName(fields.name);
        }
        break;
    case pkFileSystem:
        if (index >= 0 && index < FileSystemList().Count())
        {
            FileSystemList().SetFileName(index, fields.path);
            // The name goes through SanitizeRootName first, so reading the entry again may give
            // another text than the one passed in.
            FileSystemList().SetName(index, SanitizeRootName(fields.name));
        }
        break;
    case pkLister:
        if (TWlxModule* module = ListerList().GetWlxModule(index))
        {
            module->FileName = fields.path;
            module->SetDetectStr(fields.detectString);
            module->Name = fields.name;
        }
        break;
    // Packer entries are reached through TweakPackerList instead.
    case pkPacker:
        break;
    }
}

} // namespace filesources
