// Shows the search and replace dialog for the screenshots (search-replace-screenshots): the replace
// mode with both histories and every option box.
#include "editor/search/EditSearchReplace.h"
#include "platform/framework/Application.h"
#include "platform/framework/DemoSupport.h"

#include <windows.h>

int wmain(int argc, wchar_t** argv)
{
    framework::Application& application = framework::Application::Instance();
    application.Initialize();
    framework::demo::CloseAfterOption(application, argc, argv);
    using namespace editor::search;
    TfrmEditSearchReplace dialog(TSearchDialogMode::Replace);
    dialog.SetHistories({{"TSynEdit", 1}, {"Search(Replace)?", 2}, {"colour", 0}}, {{"TSynEditor", 1}, {"color", 0}});
    TSearchDialogState state = OptionsToControls({"TSynEdit", "TSynEditor", sfMatchCase | sfWholeWord | sfRegExpr},
                                                 TSearchDialogMode::Replace);
    dialog.SetState(state);
    dialog.ShowModal();
    return 0;
}
