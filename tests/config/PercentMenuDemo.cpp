// The percent-variable menu for its screenshot (percent-menu-screenshot): an options-page edit with
// the menu open at "%L" and its "%LU" submenu showing. Not part of ravlen.exe.
#include "config/PercentVariableMenu.h"
#include "platform/framework/DemoSupport.h"
#include "platform/framework/Form.h"
#include "platform/framework/StdControls.h"

#include <windows.h>

#include <vector>

int wmain(int argc, wchar_t** argv)
{
    framework::Application& application = framework::Application::Instance();
    application.Initialize();
    application.SetTitle("Ravlen");
    framework::demo::CloseAfterOption(application, argc, argv);
    framework::Form& form = application.CreateForm<framework::Form>();
    form.SetCaption("Parameters");
    form.SetBounds(20, 20, 360, 90);
    framework::Edit& edit = form.Add<framework::Edit>();
    edit.SetBounds(10, 12, 320, 24);
    edit.SetText("-p ");
    form.Show();

    // Down to "%L" (the tenth item), into its submenu, down to "%LU" (seven below the first there), into it.
    std::vector<WPARAM> keys(10, VK_DOWN);
    keys.push_back(VK_RIGHT);
    keys.insert(keys.end(), 7, VK_DOWN);
    keys.push_back(VK_RIGHT);
    size_t next = 0;
    framework::Timer& typist = form.Make<framework::Timer>();
    typist.SetInterval(120);
    typist.onTimer = [&](framework::Timer& timer)
    {
        if (next == keys.size())
        {
            timer.SetEnabled(false);
            return;
        }
        ::PostMessageW(form.Handle(), WM_KEYDOWN, keys[next], 1);
        ::PostMessageW(form.Handle(), WM_KEYUP, keys[next], 0xC0000001);
        ++next;
    };
    framework::Timer& opener = form.Make<framework::Timer>();
    opener.SetInterval(1200);
    opener.onTimer = [&](framework::Timer& timer)
    {
        timer.SetEnabled(false);
        const framework::Point corner = form.ClientToScreen({edit.Left() + edit.Width() - 8, edit.Top() + 8});
        ::SetCursorPos(corner.x, corner.y);
        typist.SetEnabled(true);
        config::ShowPercentVariableMenu(edit);
    };
    opener.SetEnabled(true);
    const int result = application.Run();
    config::FreePercentVariableMenu();
    return result;
}
