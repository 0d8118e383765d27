// Shows the remaining controls of the program's set for the screenshots (extra-controls-screenshots):
// a read-only value partly selected, a status bar whose panels fit their texts, and a right-to-left
// tool bar wrapped in two rows of colour buttons, some of them disabled.
#include "controls/LUXCDEdit.h"
#include "controls/LUXComCtrls.h"
#include "controls/LUXStatusBar.h"
#include "platform/framework/Application.h"
#include "platform/framework/DemoSupport.h"
#include "platform/framework/Form.h"
#include "platform/framework/Handles.h"
#include "platform/framework/StdControls.h"

#include <windows.h>

// Builds the form, drags over the value with sent mouse messages, then runs the message loop until
// the application terminates.
int wmain(int argc, wchar_t** argv)
{
    using namespace framework;
    Application& application = Application::Instance();
    application.Initialize();
    demo::CloseAfterOption(application, argc, argv);

    Form& form = application.Make<Form>();
    form.SetCaption("Archive information");
    form.SetClientSize(360, 170);

    controls::TToolBarAdv& bar = form.Add<controls::TToolBarAdv>();
    bar.SetAutoSize(true);
    bar.SetRightToLeft(true);
    bar.SetButtonWidth(24);
    bar.SetButtonHeight(22);
    bar.SetImagesWidth(16);
    // The 24 colours give 24 buttons of 24 pixels, 576 in all, against a client width of 360, so
    // the bar has to break them into a second row.
    const Color colors[] = {Rgb(220, 40, 40),   Rgb(240, 160, 20),  Rgb(230, 220, 40),  Rgb(60, 170, 60),
                            Rgb(40, 150, 220),  Rgb(60, 70, 200),   Rgb(150, 60, 190),  Rgb(120, 120, 120),
                            Rgb(0, 0, 0),       Rgb(255, 255, 255), Rgb(200, 120, 70),  Rgb(90, 200, 200),
                            Rgb(250, 120, 170), Rgb(30, 90, 40),    Rgb(0, 0, 128),     Rgb(128, 0, 0),
                            Rgb(128, 128, 0),   Rgb(0, 128, 128),   Rgb(255, 200, 200), Rgb(200, 255, 200),
                            Rgb(200, 200, 255), Rgb(64, 64, 64),    Rgb(255, 0, 255),   Rgb(0, 255, 0)};
    int index = 0;
    for (const Color color : colors)
    {
        auto& button = bar.AddButton<controls::TToolButtonClr>();
        button.SetButtonColor(color);
        // Of the indices 0 to 23 this disables 3, 8, 13, 18 and 23, so disabled buttons stand
        // among enabled ones along the whole bar.
        button.SetEnabled(index % 5 != 3);
        ++index;
    }

    Label& label = form.Add<Label>();
    label.SetCaption("Packed size:");
    label.SetBounds(12, 70, 90, 20);
    controls::TLUXCDEdit& value = form.Add<controls::TLUXCDEdit>();
    value.SetText("1,234,567 bytes (38% of 3,248,860)");
    value.SetBounds(104, 66, 244, 24);

    controls::TLUXStatusBar& status = form.Add<controls::TLUXStatusBar>();
    status.SetAlign(Align::Bottom);
    // The panels start without text at a width of 40; the texts set below refit them one at a
    // time.
    status.SetPanels({{"", 40}, {"", 40}, {"", 40}, {"", 40}});
    form.Show();
    status.SetPanelText(0, "12 files");
    status.SetPanelText(1, "UTF-8");
    // An empty text leaves a panel's width alone, so this one stays at 40 while its neighbours fit
    // their texts.
    status.SetPanelText(2, "");
    status.SetPanelText(3, "Ready");

    // The user drags over the figure.
    value.SetFocus();
    const HWND edit = value.Handle();
    WindowDc screen(nullptr);
    // The mouse positions are measured, not fixed: with the edit's own DPI and font the drag meets
    // the character boundaries whatever font is in use.
    Canvas canvas(screen.Get(), value.Dpi());
    canvas.SetFont(value.GetFont());
    // The drag goes from behind the first 17 characters to behind the first 20 and so selects
    // "38%". SendMessage returns once the window has handled the message, which keeps press, move
    // and release in order before the loop starts.
    const int y = value.Height() / 2;
    ::SendMessageW(edit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(canvas.TextWidth("1,234,567 bytes ("), y));
    ::SendMessageW(edit, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(canvas.TextWidth("1,234,567 bytes (38%"), y));
    ::SendMessageW(edit, WM_LBUTTONUP, 0, MAKELPARAM(canvas.TextWidth("1,234,567 bytes (38%"), y));

    while (!application.Terminated())
        application.HandleMessage();
    return 0;
}
