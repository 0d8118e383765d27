// Any bytes as a ".hotlist" file: what the import reads goes through the options page's tree and its
// "Import all!", and every submenu start it yields gets its end.
#include "config/DirectoryHotlist.h"
#include "platform/framework/TreeModel.h"

#include <cstdlib>
#include <string>

namespace
{

// Every submenu start is closed by an end, and no end comes without a start.
void CheckBalanced(const config::TDirectoryHotlist& list)
{
    int depth = 0;
    for (size_t i = 0; i < list.Count(); ++i)
    {
        if (list.GetHotDir(i).kind == config::hdkSubmenuStart)
            ++depth;
        else if (list.GetHotDir(i).kind == config::hdkSubmenuEnd && --depth < 0)
            std::abort();
    }
    if (depth != 0)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    config::TMemoryConfigFiles files;
    files.files["C:\\in.hotlist"] = std::string(reinterpret_cast<const char*>(data), size);
    config::TDirectoryHotlist read;
    if (!read.ImportXmlFile(files, "C:\\in.hotlist"))
        return 0;
    CheckBalanced(read);

    framework::TreeModel dialog;
    read.FillTreeView(dialog, -1);
    framework::TreeModel page;
    config::TDirectoryHotlist working;
    const size_t added = working.AddFromTreeViewSelection(dialog, {}, &page, true);
    CheckBalanced(working);
    size_t ends = 0;
    for (size_t i = 0; i < working.Count(); ++i)
        ends += working.GetHotDir(i).kind == config::hdkSubmenuEnd ? 1 : 0;
    if (added + ends != working.Count() || static_cast<size_t>(page.Count()) != added)
        std::abort();
    // The page's nodes show the working list's entries; they go first.
    page.Clear();
    dialog.Clear();
    return 0;
}
