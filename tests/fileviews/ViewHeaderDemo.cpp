// Shows a panels view for the screenshots (view-header-screenshots): the address line of a source
// with an address, the path line with a part highlighted as under the mouse, the fixed sort header
// with its arrow on Size, and the footer's counts of a partly selected list.
#include "ViewTestSupport.h"
#include "fileviews/FileViewSettings.h"
#include "fileviews/FileViewWithPanels.h"
#include "platform/framework/Application.h"
#include "platform/framework/DemoSupport.h"
#include "platform/framework/Form.h"

#include <windows.h>

namespace
{

using namespace fileviewstest;

// The redraw overrides do nothing and no display file is ever active, so the rows are not drawn
// here; the class exists to host the header, the path line and the footer.
class TDemoView : public TFileViewWithPanels
{
public:
    explicit TDemoView(TFileViewFlags flags)
        : TFileViewWithPanels(flags)
    {
    }
    // Close runs while this part of the object still exists, so a virtual call made from it still
    // reaches the overrides below.
    ~TDemoView() override { Close(); }
    TDisplayFile* GetActiveDisplayFile() const override { return nullptr; }

protected:
    void EnsureDisplayProperties() override {}
    void RedrawFile(TDisplayFile*) override {}
    void Redraw() override {}
    void ChangePathAndSetActiveFile(std::string_view path) override { MutableHistory().AddPath(path); }
};

class TAddressedDisk : public TDiskSource
{
public:
    TAddressedDisk() { SetCurrentAddress("C:\\archives\\photos-2026.zip"); }
};

// A filled triangle pointing up (ascending) or down, on a transparent square.
framework::Bitmap SortArrow(int size, bool up)
{
    framework::Bitmap bitmap(size, size);
    bitmap.Clear(framework::Rgb(0, 0, 0), 0);
    const int middle = size / 2;
    const int half = size / 4;
    // With size 16, middle is 8 and half is 4: the rows are 1, 3, 5, 7 and 9 pixels wide. Pointing
    // up they run from y 6 down to y 10, pointing down from y 10 up to y 6.
    for (int row = 0; row <= half; ++row)
    {
        const int y = up ? middle - half / 2 + row : middle + half / 2 - row;
        for (int x = middle - row; x <= middle + row; ++x)
            bitmap.Pixels()[y * size + x] = 0xFF505050u;
    }
    return bitmap;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    using namespace framework;
    Application& application = Application::Instance();
    application.Initialize();
    demo::CloseAfterOption(application, argc, argv);

    // Handed over by address, so static storage keeps it valid for as long as the form and the
    // view exist.
    static config::TMainSettings settings;
    settings.listFilesInThread = false;
    settings.iconsSize = 16;
    SetFileViewSettings(&settings);
    TFileViewHeaderHooks hooks;
    hooks.loadSortArrows = [](ImageList& images, int size)
    {
        // The order fixes the indexes: the up arrow is added first, the down arrow second.
        images.AddBitmap(SortArrow(size, true));
        images.AddBitmap(SortArrow(size, false));
    };
    SetFileViewHeaderHooks(hooks);

    auto* disk = new TAddressedDisk;
    const IFileSourceRef diskRef(disk);
    const char* path = "C:\\dir\\photos\\";
    disk->Put("..", kDirectory, 0, 45000.0, path);
    disk->Put("2026", kDirectory, 0, 45000.0, path);
    disk->Put("notes.txt", kArchive, 1200, 45000.0, path);
    disk->Put("report.pdf", kArchive, 2400000, 45000.0, path);
    disk->Put("setup.exe", kArchive, 15000000, 45000.0, path);
    disk->Put("zeta.log", kArchive, 64000, 45000.0, path);

    Form& form = application.Make<Form>();
    form.SetCaption("Panels view");
    form.SetClientSize(460, 220);
    // The view starts in a folder for which the disk has no entries; SetCurrentPath below moves it
    // to the one that was filled.
    TDemoView& view = TFileView::CreateNew<TDemoView>(form, diskRef, "C:\\dir\\photos\\2026\\", {vfNoWatch});
    view.SetAlign(Align::Client);
    TFileViewFixedHeader& fixed = view.Add<TFileViewFixedHeader>(view);
    fixed.SetAlign(Align::Top);
    view.SetSorting(Sorting({fsfSize}, sdDescending));
    fixed.UpdateSorting(view.Sortings());
    view.SetActive(true);
    form.Show();
    view.UpdateView();
    view.SetCurrentPath(path);
    // Files are looked up by name in the loaded list, so marking has to follow the change of path.
    view.MarkFile(view.FindFileByName("report.pdf"), true);
    view.MarkFile(view.FindFileByName("setup.exe"), true);
    view.Header().UpdatePathLabel();
    TPathLabel& label = view.Header().PathLabel();
    const std::string text = label.Text();
    // For a text of "C:\dir\photos\" this gives 3, so the width of "C:\" plus half the width of
    // "dir" puts the mouse on the middle of that part. Without "dir" in the text nothing is
    // highlighted.
    const size_t at = text.find("dir");
    if (at != std::string::npos)
        label.MouseMovedTo(label.LeftSpacing + label.TextWidth(std::string_view(text).substr(0, at)) +
                           label.TextWidth("dir") / 2);
    application.Run();
    return 0;
}
