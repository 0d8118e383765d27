#include "main/StartUpServices.h"

#include "config/ConfigKeys.h"
#include "config/FileAssociations.h"
#include "config/ForeignManager.h"
#include "config/Histories.h"
#include "config/SpecialDir.h"
#include "controls/OSFormHelpers.h"
#include "controls/ShowMsg.h"
#include "editor/scheme/SynUniHighlighter.h"
#include "filesources/CommandServices.h"
#include "filesources/OperationServices.h"
#include "filesources/archives/OutputParser.h"
#include "filesources/archives/PluginInstall.h"
#include "filesources/archives/WcxArchiveFileSource.h"
#include "filesources/archives/WcxModule.h"
#include "filesources/plugins/PluginDialogs.h"
#include "filesources/plugins/WdxModule.h"
#include "filesources/shell/ShellUtil.h"
#include "fileviews/FileView.h"
#include "fileviews/FileViewToolTips.h"
#include "fileviews/FileViewWorkers.h"
#include "fileviews/QuickViewPanel.h"
#include "foundation/DebugLog.h"
#include "foundation/Exceptions.h"
#include "foundation/FileClipboard.h"
#include "foundation/RunningPrograms.h"
#include "main/commands/MainCommands.h"
#include "main/commands/MaskInputDlg.h"
#include "main/datamodules/ComData.h"
#include "platform/framework/Dialogs.h"
#include "platform/framework/Wide.h"
#include "tools/multirename/MultiRename.h"
#include "tools/multirename/SelectPathRange.h"
#include "tools/search/ContentPlugins.h"
#include "tools/search/ContentSearch.h"
#include "tools/search/FindThread.h"
#include "tools/search/SearchTemplate.h"
#include "tools/syncdirs/SyncDirsDlg.h"
#include "viewer/OfficeXml.h"
#include "viewer/QuickViewer.h"

#include <windows.h>

#include <string>

namespace startup
{
namespace
{

template <class Dialog> bool RunFileDialog(Dialog& dialog, fileviews::TFileDialogParams& params)
{
    dialog.defaultExt = params.defaultExt;
    dialog.filter = params.filter;
    dialog.fileName = params.fileName;
    if (!dialog.Execute())
        return false;
    params.fileName = dialog.fileName;
    return true;
}

// The shared dialog of the data module, a dialog of its own before the module exists.
bool ShowOpenDialog(fileviews::TFileDialogParams& params)
{
    if (datamodules::TdmComData* data = datamodules::ComData())
        return RunFileDialog(data->OpenDialog, params);
    framework::OpenDialog dialog;
    return RunFileDialog(dialog, params);
}

bool ShowSaveDialog(fileviews::TFileDialogParams& params)
{
    if (datamodules::TdmComData* data = datamodules::ComData())
        return RunFileDialog(data->SaveDialog, params);
    framework::SaveDialog dialog;
    return RunFileDialog(dialog, params);
}

// The program is active while one of its windows is the foreground window.
bool ProgramIsActive()
{
    DWORD process = 0;
    const HWND foreground = ::GetForegroundWindow();
    return foreground != nullptr && ::GetWindowThreadProcessId(foreground, &process) != 0 &&
           process == ::GetCurrentProcessId();
}

} // namespace

void InstallProgramServices(config::TMainSettings& settings, const config::TExts& exts, config::THistories* histories)
{
    fileviews::TFileViewServices services = fileviews::FileViewServices();
    // Shift+Enter on a file runs it in its folder.
    services.runExternalCommand =
        [](const std::string& command, const std::string& parameters, const std::string& folder)
    { return foundation::RunExternalCommand(command, parameters, folder, false, false, false); };
    services.showError = [](const std::string&, const std::string& text) { controls::MsgError(text); };
    services.showMaskDialog = [histories](fileviews::TMarkMaskDialogParams& params)
    {
        std::vector<std::string> history;
        config::THistoryList* list = histories ? &(*histories)[config::HistoryKind::FileMask] : nullptr;
        if (list)
            for (const config::THistoryItem& item : *list)
                history.push_back(item.text);
        if (!commands::ShowExtendedMaskInputDlg(params.caption, params.prompt, history, params.mask, 1,
                                                params.caseSensitive, params.ignoreAccents, params.attributes))
            return false;
        if (list)
        {
            list->clear();
            for (std::string& text : history)
                list->push_back({std::move(text), 0});
        }
        return true;
    };
    // The dialog does not show the Windows interpretation: a command's value of it stays the command's.
    services.storeMarkSettings = [&settings](const fileviews::TMarkMaskDialogParams& params, bool attribute)
    {
        settings.markMaskCaseSensitive = params.caseSensitive;
        settings.markMaskIgnoreAccents = params.ignoreAccents;
        if (attribute)
            settings.markLastWantedAttribute = params.attributes;
    };
    commands::TMaskInputServices maskInput;
    maskInput.templateNames = []
    {
        std::vector<std::string> names;
        const search::TSearchTemplateList& templates = search::SearchTemplates();
        for (int i = 0; i < templates.Count(); ++i)
            names.push_back(templates.GetTemplate(i)->GetTemplateName());
        return names;
    };
    maskInput.showWantedAttribute = [&settings] { return settings.markShowWantedAttribute; };
    commands::SetMaskInputServices(std::move(maskInput));
    services.showOpenDialog = &ShowOpenDialog;
    services.showSaveDialog = &ShowSaveDialog;
    // ">name" masks of marking and tool tips.
    services.searchTemplates = &search::SearchTemplates();
    fileviews::SetFileViewServices(std::move(services));

    fileviews::SetApplicationActiveQuery(&ProgramIsActive);
    fileviews::SetShellInfoTipFunction(&filesources::shell::GetShellInfoTip);

    fileviews::TQuickViewServices quickView = fileviews::QuickViewServices();
    quickView.findViewAction =
        [&exts](const filesources::TFile& file, std::string& command, std::string& parameters, std::string& startPath)
    { return exts.FindFileAction(fileviews::TFileInfo(file), "view", command, parameters, startPath); };
    fileviews::SetQuickViewServices(std::move(quickView));

    // The multi-rename tool's path dialog offers and keeps the path separator of the settings.
    multirename::SetPathRangeSettings(&settings);
    // The content search finds in office documents what the viewer shows of them.
    search::SetOfficeTextLoader(&viewer::LoadFromOffice);
    // Searches read their buffer sizes and error logging from the settings as they start.
    search::SetFindSettings(&settings);
    viewer::InstallQuickViewer();
    // A packer plug-in asks for its next volume from the thread it works on.
    filesources::TWcxVolumeServices volumes;
    volumes.inputQuery = [](const std::string& caption, const std::string& prompt, std::string& value)
    { return controls::ShowInputQuery(nullptr, caption, prompt, value); };
    volumes.logPackUnpack = []
    { return (filesources::OperationSettings().LogOptions & filesources::kLogArchives) != 0; };
    volumes.logInformation = [](const std::string& line)
    { filesources::LogWrite(nullptr, line, filesources::TLogMessageType::Information); };
    filesources::SetWcxVolumeServices(std::move(volumes));
    // An external archiver asks for the password from the thread that reads its listing.
    filesources::SetArchiverPasswordQuery([](const std::string& caption, const std::string& prompt, std::string& value)
                                          { return controls::ShowInputQuery(nullptr, caption, prompt, true, value); });
    commands::SetShowMultiRenameForm([](const filesources::IFileSourceRef& fileSource,
                                        std::unique_ptr<filesources::TFiles>& files, const std::string& preset)
                                     { return multirename::ShowMultiRenameForm(fileSource, files, preset); });
    // The synchronisation window on the two panels, with the settings and the mask history it keeps.
    syncdirs::SetSyncDirsServices(&settings, histories);
    commands::SetShowSyncDirsDlg(
        [](commands::IMainFileView* left, commands::IMainFileView* right)
        {
            const auto panel = [](commands::IMainFileView* view)
            {
                syncdirs::TSyncDirsPanel side;
                side.fileSource = view->GetFileSource();
                side.address = side.fileSource ? side.fileSource->GetCurrentAddress() : std::string();
                side.path = view->GetCurrentPath();
                side.flatView = view->FlatView();
                if (std::unique_ptr<filesources::TFiles> files = view->CloneSelectedFiles())
                    for (int i = 0; i < files->GetCount(); ++i)
                        side.selectedNames.push_back(files->GetItem(i)->GetName());
                return side;
            };
            syncdirs::TSyncDirsPanel leftPanel, rightPanel;
            if (left != nullptr)
                leftPanel = panel(left);
            if (right != nullptr)
                rightPanel = panel(right);
            try
            {
                syncdirs::ShowSyncDirsDlg(left ? &leftPanel : nullptr, right ? &rightPanel : nullptr);
            }
            catch (const std::exception& error)
            {
                controls::MsgError(error.what());
            }
        });
    // Packer plug-ins are asked before any other kind of archiver.
    filesources::RegisterWcxArchiveBackEnd();
    filesources::SetAutoExtractOpenMask(&settings.fileOperationsAutoExtractOpenMask);
    editor::scheme::RegisterSynUniSyn();
}

std::vector<TStartUpService> StartUpServices()
{
    const fileviews::TFileViewServices& views = fileviews::FileViewServices();
    // Every member by name: a new one makes this binding fail to compile until it is listed below.
    const auto& [runExternalCommand, showError, showMaskDialog, storeMarkSettings, showOpenDialog, showSaveDialog,
                 lockedPathOf, updatePageCaption, searchTemplates, doContextMenu, openDirInNewTab, zoomFilePanels,
                 dropFiles, performDropOperation] = views;
    const fileviews::TQuickViewServices& quickView = fileviews::QuickViewServices();
    // The other two have their defaults when unset.
    const auto& [findViewAction, prepareCommandParameters, commandOutputToFile] = quickView;
    (void)prepareCommandParameters;
    (void)commandOutputToFile;
    const auto set = [](const auto& member) { return [&member] { return static_cast<bool>(member); }; };
    return {
        {"TFileViewServices.runExternalCommand", set(runExternalCommand), {}},
        {"TFileViewServices.showError", set(showError), {}},
        {"TFileViewServices.showMaskDialog", set(showMaskDialog), {}},
        {"TFileViewServices.storeMarkSettings", set(storeMarkSettings), {}},
        {"TFileViewServices.showOpenDialog", set(showOpenDialog), {}},
        {"TFileViewServices.showSaveDialog", set(showSaveDialog), {}},
        {"TFileViewServices.lockedPathOf", set(lockedPathOf), {}},
        {"TFileViewServices.updatePageCaption", set(updatePageCaption), {}},
        {"TFileViewServices.searchTemplates", [&searchTemplates] { return searchTemplates != nullptr; }, {}},
        {"TFileViewServices.doContextMenu", set(doContextMenu), {}},
        {"TFileViewServices.openDirInNewTab", set(openDirInNewTab), {}},
        {"TFileViewServices.zoomFilePanels", set(zoomFilePanels), {}},
        {"TFileViewServices.dropFiles", set(dropFiles), {}},
        {"TFileViewServices.performDropOperation", set(performDropOperation), {}},
        {"SetQuickViewServices.findViewAction", set(findViewAction), {}},
        {"SetQuickViewerFactory", &fileviews::QuickViewerFactoryInstalled, {}},
        {"SetApplicationActiveQuery", [] { return static_cast<bool>(fileviews::ApplicationActiveQuery()); }, {}},
        {"SetShellInfoTipFunction", [] { return static_cast<bool>(fileviews::ShellInfoTipFunction()); }, {}},
        {"SetSpecialDirServices.knownFolder",
         [] { return config::CurrentSpecialDirServices().knownFolder != nullptr; },
         {}},
        {"SetShellContextMenuFactory", &controls::HasShellContextMenuFactory,
         "the shell's context menu comes with the shell sources"},
        {"SetPluginBoxServices", &filesources::PluginBoxServicesInstalled, {}},
        {"SetOfficeTextLoader", [] { return static_cast<bool>(search::OfficeTextLoader()); }, {}},
        {"SetWcxVolumeServices", &filesources::WcxVolumeServicesInstalled, {}},
        {"SetFindSettings", [] { return search::FindSettings() != nullptr; }, {}},
        {"SetArchiverPasswordQuery", &filesources::ArchiverPasswordQueryInstalled, {}},
        {"RegisterWcxArchiveBackEnd", &filesources::WcxArchiveBackEndRegistered, {}},
        {"RegisterSynUniSyn", &editor::scheme::SynUniSynRegistered, {}},
        {"TPluginInstallServices.wcx", [] { return filesources::PluginInstallServices().wcx != nullptr; }, {}},
        {"SetContentModules", [] { return filesources::ContentModules() != nullptr; }, {}},
        {"SetExceptionServices", [] { return static_cast<bool>(foundation::CurrentExceptionServices().logDebug); }, {}},
        {"SetFileClipboardHooks.ownerWindow",
         [] { return static_cast<bool>(foundation::FileClipboardHooks().ownerWindow); },
         {}},
        {"SetFileClipboardHooks.activePanelFolder",
         [] { return static_cast<bool>(foundation::FileClipboardHooks().activePanelFolder); },
         {}},
        {"PluginInstallServices.showOptionsByName",
         [] { return static_cast<bool>(filesources::PluginInstallServices().showOptionsByName); },
         {}},
        {"SetShowMiscOptionsPage", &config::HasShowMiscOptionsPage, {}},
        {"SetPathRangeSettings", &multirename::HasPathRangeSettings, {}},
        {"SetShowMultiRenameForm", &commands::HasShowMultiRenameForm, {}},
        {"SetShowSyncDirsDlg", &commands::HasShowSyncDirsDlg, {}},
        {"SetSyncDirsServices", &syncdirs::HasSyncDirsServices, {}},
        {"SetMultiRenameStore", &multirename::HasMultiRenameStore, {}},
        {"TCommandServices.showEditorByGlob",
         [] { return static_cast<bool>(filesources::CommandServices().showEditorByGlob); },
         "the editor opens with the launchers of the viewer, editor and differ"},
        {"TMaskInputServices.templateNames",
         [] { return static_cast<bool>(commands::MaskInputServices().templateNames); },
         {}},
        {"TMaskInputServices.showWantedAttribute",
         [] { return static_cast<bool>(commands::MaskInputServices().showWantedAttribute); },
         {}},
        {"TMaskInputServices.defineTemplate",
         [] { return static_cast<bool>(commands::MaskInputServices().defineTemplate); },
         "the template-definition window comes with the find-files window"},
        {"TMaskInputServices.editAttributes",
         [] { return static_cast<bool>(commands::MaskInputServices().editAttributes); },
         "the attribute editor comes with the find-files window"},
        {"SetFileClipboardHooks.shellPaste",
         [] { return static_cast<bool>(foundation::FileClipboardHooks().shellPaste); },
         "the shell's paste comes with the shell sources"},
    };
}

void LogServicesLeftEmpty()
{
    const std::vector<TStartUpService> services = StartUpServices();
    for (const TStartUpService& service : services)
        if (service.notBuiltYet.empty() && !service.filled())
            foundation::LogDebug("Start-up left empty: " + std::string(service.name));
    foundation::LogDebug("Start-up services checked: " + std::to_string(services.size()));
}

} // namespace startup
