// Shows the viewer control for the screenshots (viewer-control-screenshots): "--mode=1" a hex dump with
// a selection, "--mode=4" a text in two book columns in the book colours.
#include "platform/framework/Application.h"
#include "platform/framework/DemoSupport.h"
#include "platform/framework/Form.h"
#include "viewer/ViewerControl.h"

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace
{

const char* const kBook =
    "Chapter One\n\n"
    "The river ran wide and slow past the old mill, and in the evenings the miller's daughter sat on the "
    "bank with a book she never opened, watching the barges go by. Each one carried a name painted on its "
    "bow, and she learned them all: the Patience, the Good Hope, the Little Wren.\n\n"
    "One autumn a barge came that had no name at all. Its sides were black with tar and its single sail "
    "was patched in seven colours. A boy stood at the tiller, no older than she was, and he waved to her "
    "as if they had known each other for years.\n\n"
    "\"Where are you going?\" she called across the water.\n\n"
    "\"Down to the sea,\" he answered, \"and then wherever the wind likes.\"\n\n"
    "She watched the patched sail until it was only a speck of colour against the grey hills, and that "
    "night, for the first time, she opened the book.\n\n"
    "Chapter Two\n\n"
    "The book was a map, or had been one once. Its pages were covered with rivers drawn in brown ink, "
    "with towns marked by tiny towers and forests by rows of careful trees. In the margins someone had "
    "written notes in a hand she did not know: good water here; beware the ferryman; the bridge is down.";

std::string HexSample()
{
    std::string bytes = "Ravlen viewer\r\n\tHex dump: offsets, values and characters.\r\n";
    for (int value = 0; value < 160; ++value)
        bytes += static_cast<char>(value * 37 % 256);
    return bytes;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    using namespace framework;
    Application& application = Application::Instance();
    application.Initialize();
    demo::CloseAfterOption(application, argc, argv);
    const auto mode = static_cast<viewer::TViewerControlMode>(demo::Option(argc, argv, L"mode", 1));
    const bool book = mode == viewer::TViewerControlMode::vcmBook;

    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("viewer-control-demo-" + std::to_string(::GetCurrentProcessId()));
    {
        const std::string bytes = book ? std::string(kBook) : HexSample();
        std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    Form& form = application.Make<Form>();
    form.SetCaption(book ? "Viewer - book" : "Viewer - hex");
    form.SetClientSize(900, book ? 400 : 250);
    viewer::TViewerControl& control = form.Add<viewer::TViewerControl>();
    control.SetAlign(Align::Client);
    if (book)
    {
        // The book defaults of the viewer window: the message font at 16 points, bold, white on black.
        Font font("default", 16, FontBold);
        font.SetColor(Rgb(255, 255, 255));
        control.SetFont(font);
        control.SetColor(Rgb(0, 0, 0));
        control.SetColCount(2);
    }
    else
        control.SetFont(Font("Courier New", 14));
    control.SetViewerMode(mode);
    control.SetEncoding(viewer::TViewerEncoding::veCp1252);
    control.SetFileName(file.string());
    if (!book)
        control.SetSelection(18, 29);
    form.Show();

    while (!application.Terminated())
        application.HandleMessage();
    std::error_code error;
    std::filesystem::remove(file, error);
    return 0;
}
