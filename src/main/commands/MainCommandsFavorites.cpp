// The main window's commands over whole tab sets (lock modes, copies to the other panel) and over the
// favourite tab sets: save, re-save, reload, step through, load by name or from a menu, configure.
#include "config/FavoriteTabs.h"
#include "foundation/TextUtils.h"
#include "main/commands/MainCommands.h"
#include "platform/rtl/Format.h"

#include <algorithm>

namespace commands
{
namespace
{

const foundation::ResourceString rsFavoriteTabsSetupNotExist{"ulng.rsfavoritetabs_setupnotexist",
                                                             "No setup named \"%s\""};

// Menu tags fall into two halves of equal size: 0 up to the base loads the set with that index,
// and from the base up to this end re-saves one. Tag base + 3, for instance, re-saves set 3.
constexpr int kResaveTagEnd = 2 * config::kFavoriteTabsResaveTagBase;

// Keeps what the last loaded set's rule keeps, then loads the neighbouring set.
void StepFavoriteTabs(config::TFavoriteTabsList* favorites,
                      int (config::TFavoriteTabsList::*neighbour)() const noexcept)
{
    if (favorites == nullptr)
        return;
    // The re-save has to come before the load, which replaces the tabs it would save. The
    // neighbour is looked up after it, and a negative index means there is none: nothing is loaded
    // then, though the re-save has been done.
    favorites->ResaveLastLoaded();
    const int index = (favorites->*neighbour)();
    if (index >= 0)
        favorites->LoadTabsIntoPanels(static_cast<size_t>(index));
}

} // namespace

// The signature is the one DoForAllTabs calls for each notebook, which is why three parameters go
// unused. The lock state is a template argument because a member function pointer has no room for
// a value.
template <TTabLockState State>
void TMainCommands::SetLockStateOfNotebook(IMainNotebook& notebook, bool&, bool, TLockedTabConfirm&)
{
    for (int i = 0; i < notebook.PageCount(); ++i)
        if (IMainFileViewPage* page = notebook.GetPage(i))
            page->SetLockState(State);
}

void TMainCommands::cm_SetAllTabsOptionNormal(const TCommandParams& params)
{
    DoForAllTabs(params, &TMainCommands::SetLockStateOfNotebook<TTabLockState::Normal>);
}

void TMainCommands::cm_SetAllTabsOptionPathLocked(const TCommandParams& params)
{
    DoForAllTabs(params, &TMainCommands::SetLockStateOfNotebook<TTabLockState::PathLocked>);
}

void TMainCommands::cm_SetAllTabsOptionPathResets(const TCommandParams& params)
{
    DoForAllTabs(params, &TMainCommands::SetLockStateOfNotebook<TTabLockState::PathResets>);
}

void TMainCommands::cm_SetAllTabsOptionDirsInNewTab(const TCommandParams& params)
{
    DoForAllTabs(params, &TMainCommands::SetLockStateOfNotebook<TTabLockState::DirsInNewTab>);
}

void TMainCommands::cm_CopyAllTabsToOpposite(const TCommandParams& params)
{
    // The copy works on one notebook per call and finds the opposite one for itself.
    DoForAllTabs(params, &TMainCommands::CopyTabsOfNotebookToOpposite);
}

void TMainCommands::CopyTabsOfNotebookToOpposite(IMainNotebook& notebook, bool&, bool, TLockedTabConfirm&)
{
    IMainNotebook* left = m_mainWindow.LeftNotebook();
    IMainNotebook* opposite = &notebook == left ? m_mainWindow.RightNotebook() : left;
    // The copy needs two different notebooks. If both sides were the same one, the loop would
    // append a notebook's pages to itself.
    if (opposite == nullptr || opposite == &notebook)
        return;
    // In a run over both notebooks the right one has grown by the left's pages by now: only the pages
    // it had before go back.
    const int count = m_tabsPageLimit < 0 ? notebook.PageCount() : std::min(m_tabsPageLimit, notebook.PageCount());
    // The count is fixed before the loop. With 3 pages on the left and 2 on the right, the first
    // pass leaves 5 on the right; a limit of 2 then sends back the first two, and the left ends
    // with 5 as well. A negative limit means no limit, and the minimum keeps the index within the
    // pages there are.
    for (int i = 0; i < count; ++i)
    {
        const IMainFileViewPage* page = notebook.GetPage(i);
        const IMainFileView* view = page != nullptr ? page->FileView() : nullptr;
        if (view != nullptr)
            OpenNewTabAt(*opposite, *view, view->GetCurrentPath());
    }
}

void TMainCommands::cm_ConfigFolderTabs(const TCommandParams&)
{
    ExecuteCommand("cm_Options", {"TfrmOptionsTabs"});
}

void TMainCommands::cm_ConfigFavoriteTabs(const TCommandParams&)
{
    DoShowFavoriteTabsOptions();
}

void TMainCommands::DoShowFavoriteTabsOptions()
{
    m_mainWindow.ShowFavoriteTabsOptions();
}

void TMainCommands::cm_SaveFavoriteTabs(const TCommandParams&)
{
    config::TFavoriteTabsList* favorites = m_mainWindow.FavoriteTabs();
    if (favorites == nullptr)
        return;
    IMainNotebook* notebook = m_mainWindow.ActiveNotebook();
    // The active page's permanent title is offered as the name of the new set; without an active
    // page the proposal is empty.
    const IMainFileViewPage* page = notebook != nullptr ? notebook->ActivePage() : nullptr;
    std::string name;
    if (!favorites->AskNewEntryName(page != nullptr ? page->PermanentTitle() : std::string(), name))
        return;
    // The options open after a successful save and not otherwise, as the option is not even asked
    // for when saving fails.
    if (favorites->SaveNewEntry(name) && m_mainWindow.FavoriteTabsOptionSet(TFavoriteTabsOption::GotoConfigAfterSave))
        DoShowFavoriteTabsOptions();
}

void TMainCommands::cm_ResaveFavoriteTabs(const TCommandParams&)
{
    config::TFavoriteTabsList* favorites = m_mainWindow.FavoriteTabs();
    // A missing list and a list with no loaded set both give -1, so an index of 0 or more also
    // proves the pointer is not null. cm_ReloadFavoriteTabs relies on the same rule.
    const int index = favorites != nullptr ? favorites->IndexOfLastLoaded() : -1;
    if (index >= 0 && favorites->ResaveEntry(static_cast<size_t>(index)) &&
        m_mainWindow.FavoriteTabsOptionSet(TFavoriteTabsOption::GotoConfigAfterResave))
        DoShowFavoriteTabsOptions();
}

void TMainCommands::cm_ReloadFavoriteTabs(const TCommandParams&)
{
    config::TFavoriteTabsList* favorites = m_mainWindow.FavoriteTabs();
    const int index = favorites != nullptr ? favorites->IndexOfLastLoaded() : -1;
    // Nothing is re-saved before this load, unlike when stepping to a neighbour: reloading is
    // meant to replace the open tabs with the set as it was stored.
    if (index >= 0)
        favorites->LoadTabsIntoPanels(static_cast<size_t>(index));
}

void TMainCommands::cm_PreviousFavoriteTabs(const TCommandParams&)
{
    StepFavoriteTabs(m_mainWindow.FavoriteTabs(), &config::TFavoriteTabsList::PreviousEntryIndex);
}

void TMainCommands::cm_NextFavoriteTabs(const TCommandParams&)
{
    StepFavoriteTabs(m_mainWindow.FavoriteTabs(), &config::TFavoriteTabsList::NextEntryIndex);
}

void TMainCommands::cm_LoadFavoriteTabs(const TCommandParams& params)
{
    // The optional tells a missing "setup" from an empty one: the first shows the menu, the second
    // clears the mark of the loaded set. If the parameter is repeated, the last one counts.
    std::optional<std::string> setup;
    for (const std::string& param : params)
    {
        std::string value;
        if (GetParamValue(param, "setup", value))
            setup = std::move(value);
    }
    if (!setup)
    {
        m_mainWindow.ShowFavoriteTabsMenu(
            ReadMenuPlacement(params, m_mainWindow.TreeViewMenuOptionSet(TTreeViewMenuOption::FavoriteTabsFromCommand),
                              m_mainWindow.TreeViewMenuOptionSet(TTreeViewMenuOption::FavoriteTabsFromDoubleClick)));
        return;
    }
    config::TFavoriteTabsList* favorites = m_mainWindow.FavoriteTabs();
    if (favorites == nullptr)
        return;
    // The open tabs stay as they are; what changes is which set counts as loaded, so
    // cm_ResaveFavoriteTabs and cm_ReloadFavoriteTabs then have no set to work on.
    if (setup->empty())
    {
        // An identifier no set has: none counts as loaded any more.
        foundation::Guid guid{};
        foundation::NewGuid(guid);
        favorites->SetLastLoadedUniqueId(guid);
        return;
    }
    // Loading by name does not call ResaveLastLoaded first, as the menu and the step commands do.
    // An unknown name loads nothing and is reported if the option asks for it.
    const int index = favorites->IndexOfName(*setup);
    if (index >= 0)
        favorites->LoadTabsIntoPanels(static_cast<size_t>(index));
    else if (m_mainWindow.FavoriteTabsOptionSet(TFavoriteTabsOption::ReportErrorWithCommands))
        m_mainWindow.MsgError(rtl::Format(rsFavoriteTabsSetupNotExist.Text(), {*setup}));
}

void TMainCommands::FavoriteTabsMenuItemClick(int tag)
{
    config::TFavoriteTabsList* favorites = m_mainWindow.FavoriteTabs();
    // The range is checked before the casts below, since a negative tag cast to size_t would
    // become a huge index.
    if (favorites == nullptr || tag < 0 || tag >= kResaveTagEnd)
        return;
    if (tag < config::kFavoriteTabsResaveTagBase)
    {
        // The set being left is re-saved while its tabs are still open, because the load replaces
        // them.
        favorites->ResaveLastLoaded();
        favorites->LoadTabsIntoPanels(static_cast<size_t>(tag));
        return;
    }
    // Taking the base off turns a tag of the upper half back into an index: a tag equal to the
    // base means set 0.
    if (favorites->ResaveEntry(static_cast<size_t>(tag - config::kFavoriteTabsResaveTagBase)) &&
        m_mainWindow.FavoriteTabsOptionSet(TFavoriteTabsOption::GotoConfigAfterResave))
        DoShowFavoriteTabsOptions();
}

} // namespace commands
