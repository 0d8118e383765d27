// The commands of the find-files windows: a search window for the active panel, the list of open
// searches and freeing them all.
#include "main/commands/CommandParams.h"
#include "main/commands/MainCommands.h"

namespace commands
{

namespace
{

TFindWindowHooks& Hooks()
{
    static TFindWindowHooks s_hooks;
    return s_hooks;
}

} // namespace

void SetFindWindowHooks(TFindWindowHooks hooks)
{
    Hooks() = std::move(hooks);
}

const TFindWindowHooks& FindWindowHooks()
{
    return Hooks();
}

namespace
{

// A reused window searches only the local file system and archives; a new one is not asked.
void ShowSearch(IMainWindow& mainWindow, const TCommandParams& params, bool newWindow)
{
    const filesources::IFileSourceRef fileSource = mainWindow.ActiveFrame().GetFileSource();
    if (!Hooks().showFindDlg ||
        (!newWindow && !(fileSource && (mainWindow.IsLocalFileSystem(fileSource) || mainWindow.IsArchive(fileSource)))))
    {
        mainWindow.MsgError(rsMsgErrNotSupported.Text());
        return;
    }
    Hooks().showFindDlg(mainWindow, params.empty() ? std::string() : params.front(), newWindow);
}

} // namespace

void TMainCommands::cm_Search(const TCommandParams& params)
{
    ShowSearch(m_mainWindow, params, false);
}

void TMainCommands::cm_AddNewSearch(const TCommandParams& params)
{
    ShowSearch(m_mainWindow, params, true);
}

void TMainCommands::cm_ViewSearches(const TCommandParams&)
{
    if (Hooks().viewSearches)
        Hooks().viewSearches();
}

void TMainCommands::cm_DeleteSearches(const TCommandParams&)
{
    if (Hooks().deleteSearches)
        Hooks().deleteSearches();
}

} // namespace commands
