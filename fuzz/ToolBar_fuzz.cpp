// Any bytes as a tool-bar clipboard text, an INI button bar or a tool bar's XML (the first byte picks
// which): whatever loads saves, loads back and saves again to the same XML.
#include "foundation/AppName.h"
#include "main/commands/IFormCommands.h"
#include "main/toolbar/ToolBarClipboard.h"
#include "main/toolbar/ToolItems.h"

#include <cstdlib>

namespace
{

using namespace toolbar;

// Stands in for the command source that the loaders and the paste function take. Only the caption
// carries content; the lookups give null or leave their output arguments untouched.
class Commands final : public commands::IFormCommands
{
public:
    commands::TCommandExecResult ExecuteCommand(std::string_view, const commands::TCommandParams&) override
    {
        std::abort(); // loading runs nothing
    }
    std::string GetCommandCaption(std::string_view command, commands::TCommandCaptionType) const override
    {
        // Built from the command name alone, so a hint that a loader takes from here is the same
        // on the first and the second load.
        return command.empty() ? std::string() : "Hint of " + std::string(command);
    }
    void GetCommandsList(rtl::TStringList&) const override {}
    framework::Action* GetCommandAction(std::string_view) const override { return nullptr; }
    void GetCommandCategoriesList(rtl::TStringList&, int) const override {}
    void GetCommandsListForACommandCategory(rtl::TStringList&, std::string_view, int) const override {}
    void ExtractCommandFields(std::string_view, std::string&, std::string&, std::string&, std::string&,
                              bool&) const override
    {
    }
};

// Collects what the INI loader produces, taking ownership of each item in the order it arrives.
class Row final : public IToolButtonSink
{
public:
    void AppendItem(TToolItemPtr item) override { items.Add(std::move(item)); }
    TLUXToolBarItems items;
};

// Uses a fresh config on each call, so the text depends on nothing but the items and their order,
// and two results can be compared as strings.
std::string SaveRow(const TLUXToolBarItems& items)
{
    foundation::TXmlConfig config;
    xml::Element* row = config.AppendNode(config.GetRootNode(), "Row");
    for (size_t i = 0; i < items.Count(); ++i)
        items[i].SaveToParent(config, row);
    return config.SaveToString();
}

// Text without a "Row" node adds nothing and is no error. An exception from parsing passes through
// to the caller.
void LoadRow(std::string_view text, const TLUXToolBarLoader& loader, TLUXToolBarItems& items)
{
    foundation::TXmlConfig config;
    config.LoadFromString(text);
    if (const xml::Element* row = config.LocateNode(config.GetRootNode(), "Row", false))
        loader.Load(config, row, [&items](TToolItemPtr item) { items.Add(std::move(item)); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    Commands commands;
    const TLUXToolBarExtendedLoader loader(&commands);
    Row loaded;
    // The remainder picks the format: a first byte of 4 gives 1, the INI bar. The rest of the
    // input, possibly empty, is the text.
    switch (data[0] % 3)
    {
    case 0:
    {
        std::string error;
        TToolItemPtr item = PasteToolItemText(text, &commands, error);
        if (!item)
            return 0;
        loaded.items.Add(std::move(item));
        break;
    }
    case 1:
    {
        // The callback answers every file name with the same text, so no real file is opened
        // whatever name the loader asks for.
        TLUXToolBarIniLoader ini(&commands, [text](const std::string&) { return std::optional<std::string>(text); });
        ini.Load("bar.bar", &loaded, nullptr, {});
        break;
    }
    default:
        try
        {
            LoadRow(text, loader, loaded.items);
        }
        catch (const std::exception&)
        {
            // Text that fails to load is an accepted outcome here; items added before the
            // exception are dropped.
            return 0;
        }
    }
    // The first save is the reference, not the input, which may be written differently from what a
    // save produces.
    const std::string first = SaveRow(loaded.items);
    TLUXToolBarItems again;
    // Outside the try block on purpose: an exception while reading our own XML ends the run as a
    // failure.
    LoadRow(first, loader, again);
    // The count also catches an item that gets lost without changing the saved XML.
    if (again.Count() != loaded.items.Count() || SaveRow(again) != first)
        std::abort();
    return 0;
}
