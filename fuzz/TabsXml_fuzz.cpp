// Any bytes as a tabs file: the tabs read from both sides, written to a new document, saved and loaded
// again read back as the same tabs.
#include "main/window/TabsXml.h"

#include <cstdlib>
#include <exception>

namespace
{

using namespace mainwindow;

// A folder exists when its name is short: deep stored paths fall back to a parent, some to none.
bool Exists(std::string_view path)
{
    return !path.empty() && path.size() <= 8;
}

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    foundation::TXmlConfig source;
    try
    {
        source.LoadFromString(std::string_view(reinterpret_cast<const char*>(data), size));
    }
    catch (const std::exception&)
    {
        return 0;
    }
    foundation::TXmlConfig target;
    xml::Element* targetBranch = target.LocateNode(target.GetRootNode(), kOpenedTabsBranch, true);
    TStoredSide read[2];
    for (int32_t side = 0; side < 2; ++side)
    {
        xml::Element* node = source.LocateNode(
            source.GetRootNode(), std::string(kOpenedTabsBranch) + "/" + std::string(StoredSideName(side)), false);
        read[side] = ReadStoredSide(source, node, Exists);
        xml::Element* written = BeginStoredSide(target, targetBranch, side, read[side].activeTab);
        for (const TStoredTab& tab : read[side].tabs)
        {
            Check(tab.lockState >= 0 && tab.lockState <= 3);
            Check(tab.viewNode != nullptr);
            Check(tab.viewType.empty() != tab.path.empty());
            // An older tab is saved as the columns view it became.
            target.WriteAttr(AppendStoredTab(target, written, tab), "Type",
                             tab.viewType.empty() ? "columns" : tab.viewType);
        }
    }

    foundation::TXmlConfig reloaded;
    reloaded.LoadFromString(target.SaveToString());
    for (int32_t side = 0; side < 2; ++side)
    {
        xml::Element* node = reloaded.LocateNode(
            reloaded.GetRootNode(), std::string(kOpenedTabsBranch) + "/" + std::string(StoredSideName(side)), false);
        const TStoredSide again = ReadStoredSide(reloaded, node, Exists);
        Check(again.found && again.skipped.empty());
        Check(again.activeTab == read[side].activeTab);
        Check(again.tabs.size() == read[side].tabs.size());
        for (size_t i = 0; i < again.tabs.size(); ++i)
        {
            const TStoredTab& first = read[side].tabs[i];
            const TStoredTab& second = again.tabs[i];
            Check(second.lockState == first.lockState);
            Check(second.lockPath == first.lockPath);
            Check(second.title == first.title);
            Check(second.viewType == (first.viewType.empty() ? "columns" : first.viewType));
        }
    }
    return 0;
}
