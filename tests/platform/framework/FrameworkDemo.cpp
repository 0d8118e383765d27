// A demonstration of the framework, not part of the program: builds one form of each kind for the
// screenshots (scripts/framework-screenshots).
//
//   framework_demo.exe message|main|options|notebook|tree [--close-after=<ms>]

#include "platform/framework/Actions.h"
#include "platform/framework/Application.h"
#include "platform/framework/DemoSupport.h"
#include "platform/framework/ExtControls.h"
#include "platform/framework/Form.h"
#include "platform/framework/ImageList.h"
#include "platform/framework/Menus.h"
#include "platform/framework/Notebook.h"
#include "platform/framework/StdControls.h"
#include "platform/framework/TreeView.h"

#include <windows.h>

#include <cctype>
#include <cmath>
#include <string>

using namespace framework;

namespace
{

// A glyph drawn pixel by pixel with alpha: a disc, a square or a triangle.
Bitmap MakeGlyph(int size, Color color, int shape)
{
    Bitmap bitmap(size, size);
    std::uint32_t* pixels = bitmap.Pixels();
    const double centre = (size - 1) / 2.0;
    const double radius = size * 0.42;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            double coverage = 0;
            const double dx = x - centre;
            const double dy = y - centre;
            switch (shape)
            {
            case 0:
                coverage = std::clamp(radius - std::sqrt(dx * dx + dy * dy) + 0.5, 0.0, 1.0);
                break;
            case 1:
                coverage = (std::abs(dx) <= radius * 0.85 && std::abs(dy) <= radius * 0.85) ? 1.0 : 0.0;
                break;
            default:
                coverage = (dy >= -radius && dy <= radius && std::abs(dx) <= (dy + radius) / 2) ? 1.0 : 0.0;
                break;
            }
            const std::uint32_t a = static_cast<std::uint32_t>(coverage * 255);
            const std::uint32_t r = RedOf(color) * a / 255;
            const std::uint32_t g = GreenOf(color) * a / 255;
            const std::uint32_t b = BlueOf(color) * a / 255;
            pixels[y * size + x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    return bitmap;
}

ImageList& MakeImages(Component& owner)
{
    ImageList& images = owner.Make<ImageList>(16, 16);
    images.RegisterResolution(24);
    images.RegisterResolution(32);
    const Color colors[] = {Rgb(0x2E, 0x7D, 0x32), Rgb(0x15, 0x65, 0xC0), Rgb(0xC6, 0x28, 0x28),
                            Rgb(0xEF, 0x8F, 0x00), Rgb(0x6A, 0x1B, 0x9A), Rgb(0x00, 0x83, 0x8F)};
    for (int i = 0; i < 6; ++i)
        images.AddBitmap(MakeGlyph(32, colors[i], i % 3));
    return images;
}

// The layout of a message box: the text at the top, six answers in rows of three below it.
class MessageForm : public Form
{
public:
    MessageForm()
    {
        SetCaption("Ravlen");
        SetBorderStyle(BorderStyle::Dialog);
        SetBorderIcons(BorderIconSystemMenu);
        SetPosition(FormPosition::ScreenCenter);
        SetAutoSize(true);
        SetKeyPreview(true);
        GetConstraints().minWidth = 250;
        GetChildSizing().leftRightSpacing = 6;
        GetChildSizing().topBottomSpacing = 6;

        Label& text = Add<Label>();
        text.SetCaption("File \"Q3 figures & notes.txt\" already exists in the target folder.\n"
                        "What do you want to do with it?");
        text.SetShowAccelChar(false);
        text.SetAlign(Align::Top);
        text.SetBorderSpacing({12, 12, 12, 0, 0});

        Panel& buttons = Add<Panel>();
        buttons.SetBevelOuter(Bevel::None);
        buttons.SetAlign(Align::Client);
        buttons.SetAutoSize(true);
        buttons.GetBorderSpacing().around = 12;
        ChildSizing& sizing = buttons.GetChildSizing();
        sizing.layout = ChildLayout::LeftToRightThenTopToBottom;
        sizing.controlsPerLine = 3;
        sizing.horizontalSpacing = 12;
        sizing.leftRightSpacing = 12;
        sizing.verticalSpacing = 4;
        sizing.enlargeHorizontal = ChildResize::HomogenousChildResize;
        const char* captions[] = {"&Overwrite", "Overwrite &All", "Overwrite All Ol&der",
                                  "&Skip",      "S&kip All",      "&Cancel"};
        int result = 100;
        for (const char* caption : captions)
        {
            Button& button = buttons.Add<Button>();
            button.SetCaption(caption);
            button.SetAutoSize(true);
            button.GetConstraints().minWidth = 75;
            button.SetModalResult(result++);
            if (result == 101)
                button.SetDefault(true);
        }
    }
};

class MainForm : public Form
{
public:
    MainForm()
    {
        SetCaption("Ravlen framework");
        SetClientSize(640, 400);
        SetPosition(FormPosition::ScreenCenter);
        ImageList& images = MakeImages(*this);

        ActionList& actions = Make<ActionList>();
        actions.SetImages(&images);
        Action& copy = actions.Add("actCopy", "&Copy", TextToShortCut("Ctrl+C"));
        copy.SetImageIndex(0);
        Action& refresh = actions.Add("actRefresh", "&Refresh", TextToShortCut("Ctrl+R"));
        refresh.SetImageIndex(1);
        Action& remove = actions.Add("actDelete", "&Delete", TextToShortCut("Del"));
        remove.SetImageIndex(2);
        for (Action* action : {&copy, &refresh, &remove})
            action->onExecute = [this](Action& a) { m_status->SetPanelText(0, "Ran " + a.Name()); };

        MainMenu& menu = Make<MainMenu>();
        menu.SetImages(&images);
        MenuItem& file = menu.Add("&File");
        file.Add("").SetAction(&copy);
        file.Add("").SetAction(&refresh);
        file.AddSeparator();
        file.Add("E&xit", [](MenuItem&) { Application::Instance().Terminate(); }).SetShortCut(TextToShortCut("Alt+X"));
        MenuItem& view = menu.Add("&View");
        view.Add("&Tool bar").SetChecked(true);
        for (const char* caption : {"&Icons", "&List", "&Details"})
        {
            MenuItem& item = view.Add(caption);
            item.SetRadioItem(true);
            item.SetGroupIndex(1);
            item.SetAutoCheck(true);
        }
        view.Items()[2]->SetChecked(true);
        menu.Add("&Help").Add("&About");
        SetMenu(&menu);

        Panel& tools = Add<Panel>();
        tools.SetAlign(Align::Top);
        tools.SetBevelOuter(Bevel::None);
        tools.SetAutoSize(true);
        tools.GetChildSizing().layout = ChildLayout::LeftToRightThenTopToBottom;
        tools.GetChildSizing().leftRightSpacing = 4;
        tools.GetChildSizing().topBottomSpacing = 2;
        tools.GetChildSizing().horizontalSpacing = 2;
        for (int i = 0; i < 6; ++i)
        {
            SpeedButton& button = tools.Add<SpeedButton>();
            button.SetImages(&images, i);
            button.SetAutoSize(true);
            button.SetShowCaption(i == 5);
            if (i == 5)
                button.SetCaption("Compare");
            if (i == 3 || i == 4)
            {
                button.SetGroupIndex(1);
                button.SetDown(i == 3);
            }
            button.SetHint(std::string("Tool ") + std::to_string(i + 1));
        }

        m_status = &Add<StatusBar>();
        m_status->SetPanels({{"Ready", 200}, {"12 files, 3 folders", 180}, {"C:\\Users\\demo", 100}});

        Memo& memo = Add<Memo>();
        memo.SetAlign(Align::Client);
        memo.SetScrollBars(ScrollBars::Vertical);
        memo.SetLines({"A main menu with images, check marks and radio items,",
                       "a tool row of speed buttons (two of them a group, one down),",
                       "a status bar with three panels and the popup menu below."});
        memo.GetBorderSpacing().around = 4;

        m_popup = &Make<PopupMenu>();
        m_popup->SetImages(&images);
        m_popup->Add("").SetAction(&copy);
        MenuItem& paste = m_popup->Add("&Paste");
        paste.SetImageIndex(3);
        paste.SetShortCut(TextToShortCut("Ctrl+V"));
        paste.SetEnabled(false);
        m_popup->Add("-");
        m_popup->Add("Show &hidden files").SetChecked(true);
        m_popup->Add("-");
        for (const char* caption : {"Sort by &name", "Sort by &size", "Sort by &date"})
        {
            MenuItem& item = m_popup->Add(caption);
            item.SetRadioItem(true);
            item.SetGroupIndex(2);
        }
        m_popup->Items().Items()[6]->SetChecked(true);
        MenuItem& more = m_popup->Add("&More");
        more.Add("Item &one").SetImageIndex(4);
        more.Add("Item &two").SetImageIndex(5);
        memo.SetPopupMenu(m_popup);
        m_memo = &memo;
    }

    void ShowPopup() { m_popup->Popup(m_memo->ClientToScreen({Scale96(60), Scale96(60)}), m_memo); }

private:
    StatusBar* m_status = nullptr;
    PopupMenu* m_popup = nullptr;
    Memo* m_memo = nullptr;
};

// Dialog controls on pages, with OK and Cancel anchored to the bottom right.
class OptionsForm : public Form
{
public:
    OptionsForm()
    {
        SetCaption("Options");
        SetBorderStyle(BorderStyle::Sizeable);
        SetPosition(FormPosition::ScreenCenter);
        SetClientSize(520, 400);

        Panel& bottom = Add<Panel>();
        bottom.SetAlign(Align::Bottom);
        bottom.SetBevelOuter(Bevel::None);
        bottom.SetAutoSize(true);
        bottom.GetChildSizing().layout = ChildLayout::LeftToRightThenTopToBottom;
        bottom.GetChildSizing().horizontalSpacing = 6;
        bottom.GetChildSizing().topBottomSpacing = 8;
        bottom.GetChildSizing().leftRightSpacing = 8;
        Panel& buttonRow = bottom;
        (void)buttonRow;
        Button& ok = bottom.Add<Button>();
        ok.SetCaption("OK");
        ok.SetDefault(true);
        ok.SetModalResult(mrOk);
        Button& cancel = bottom.Add<Button>();
        cancel.SetCaption("Cancel");
        cancel.SetCancel(true);
        cancel.SetModalResult(mrCancel);
        bottom.SetAlign(Align::None);
        bottom.SetAnchors(AnchorRight | AnchorBottom);
        bottom.SetAnchorSide(Side::Right, this, AnchorTo::Far);
        bottom.SetAnchorSide(Side::Bottom, this, AnchorTo::Far);

        PageControl& pages = Add<PageControl>();
        pages.SetAnchors(kAllAnchors);
        pages.SetAnchorSide(Side::Left, this, AnchorTo::Near);
        pages.SetAnchorSide(Side::Top, this, AnchorTo::Near);
        pages.SetAnchorSide(Side::Right, this, AnchorTo::Far);
        pages.SetAnchorSide(Side::Bottom, &bottom, AnchorTo::Near);
        pages.SetBorderSpacing({8, 8, 8, 0, 0});

        TabSheet& general = pages.AddPage("General");
        pages.AddPage("Colours");
        pages.AddPage("Keys");
        general.GetChildSizing().leftRightSpacing = 8;
        general.GetChildSizing().topBottomSpacing = 8;
        general.GetChildSizing().verticalSpacing = 6;

        GroupBox& behaviour = general.Add<GroupBox>();
        behaviour.SetCaption("Behaviour");
        behaviour.SetAlign(Align::Top);
        behaviour.SetAutoSize(true);
        behaviour.GetChildSizing().layout = ChildLayout::TopToBottomThenLeftToRight;
        behaviour.GetChildSizing().controlsPerLine = 2;
        behaviour.GetChildSizing().horizontalSpacing = 24;
        behaviour.GetChildSizing().verticalSpacing = 2;
        behaviour.GetChildSizing().leftRightSpacing = 6;
        behaviour.GetChildSizing().topBottomSpacing = 4;
        const char* checks[] = {"Show &hidden files", "Select folders &too", "&Quick search", "Rename on &F2"};
        for (int i = 0; i < 4; ++i)
        {
            CheckBox& check = behaviour.Add<CheckBox>();
            check.SetCaption(checks[i]);
            check.SetChecked(i % 2 == 0);
        }

        RadioGroup& sort = general.Add<RadioGroup>();
        sort.SetCaption("&Sort by");
        sort.SetAlign(Align::Top);
        sort.SetAutoSize(true);
        sort.SetColumns(3);
        sort.SetItems({"Name", "Extension", "Size", "Date", "Attributes", "None"});
        sort.SetItemIndex(1);

        Panel& fields = general.Add<Panel>();
        fields.SetAlign(Align::Client);
        fields.SetBevelOuter(Bevel::None);
        LabeledEdit& name = fields.Add<LabeledEdit>();
        name.EditLabel().SetCaption("Terminal &command:");
        name.SetText("cmd.exe /K cd /d %D");
        name.SetBounds(0, 20, 240, 23);
        ComboBox& combo = fields.Add<ComboBox>();
        combo.SetItems({"Ask", "Overwrite", "Skip"});
        combo.SetStyle(ComboStyle::DropDownList);
        combo.SetItemIndex(0);
        combo.SetAnchorSide(Side::Left, &name, AnchorTo::Far);
        combo.SetAnchorSide(Side::Top, &name, AnchorTo::Near);
        combo.SetAnchors(AnchorLeft | AnchorTop | AnchorRight);
        combo.SetAnchorSide(Side::Right, &fields, AnchorTo::Far);
        combo.SetBorderSpacing({12, 0, 0, 0, 0});
        SpinEdit& spin = fields.Add<SpinEdit>();
        spin.SetRange(0, 64);
        spin.SetValue(8);
        spin.SetAnchorSide(Side::Top, &name, AnchorTo::Far);
        spin.AnchorParallel(Side::Left, &name);
        spin.GetBorderSpacing().top = 8;
        TrackBar& track = fields.Add<TrackBar>();
        track.SetRange(0, 10);
        track.SetPosition(4);
        track.SetAnchorSide(Side::Left, &spin, AnchorTo::Far);
        track.AnchorVerticalCenterTo(&spin);
        track.GetBorderSpacing().left = 12;
        ProgressBar& progress = fields.Add<ProgressBar>();
        progress.SetPosition(60);
        progress.SetAnchorSide(Side::Top, &spin, AnchorTo::Far);
        progress.AnchorParallel(Side::Left, &spin);
        progress.SetAnchorSide(Side::Right, &fields, AnchorTo::Far);
        progress.SetAnchors(AnchorLeft | AnchorTop | AnchorRight);
        progress.GetBorderSpacing().top = 12;
    }
};

// Two panels of folder tabs: the left one wraps its tabs into rows and has close buttons, the right
// one keeps a single row at the bottom.
class NotebookForm : public Form
{
public:
    NotebookForm()
    {
        SetCaption("Notebooks");
        SetPosition(FormPosition::ScreenCenter);
        SetClientSize(640, 300);
        Notebook& left = Add<Notebook>();
        left.SetAlign(Align::Left);
        left.SetWidth(330);
        left.SetMultiLine(true);
        left.SetCloseButtons(true);
        for (const char* caption :
             {"Documents", "R&&D", "*Projects", "Downloads", "c:Windows", "Music", "Pictures", "src", "Reports 2026"})
            FillPage(left.AddPage(caption));
        left.SetActivePageIndex(2);
        Splitter& splitter = Add<Splitter>();
        splitter.SetLeft(330);
        Notebook& right = Add<Notebook>();
        right.SetAlign(Align::Client);
        right.SetTabPosition(TabPosition::Bottom);
        for (const char* caption : {"Home", "Backups", "Temp"})
            FillPage(right.AddPage(caption));
    }

private:
    static void FillPage(NotebookPage& page)
    {
        ListBox& list = page.Add<ListBox>();
        list.SetAlign(Align::Client);
        list.SetItems({"..", "archive.zip", "notes & plans.txt", "readme.md", "setup.exe"});
    }
};

// A tree filtered by a search text: nodes that don't match are hidden, and the matches are drawn
// over the default painting in a highlight of the owner's.
class TreeForm : public Form
{
public:
    TreeForm()
    {
        SetCaption("Tree");
        SetPosition(FormPosition::ScreenCenter);
        SetClientSize(320, 300);
        Edit& search = Add<Edit>();
        search.SetAlign(Align::Top);
        search.SetText("ar");
        search.GetBorderSpacing().around = 6;
        TreeView& tree = Add<TreeView>();
        tree.SetAlign(Align::Client);
        tree.SetImages(&MakeImages(*this));
        TreeModel& items = tree.Items();
        const char* folders[][5] = {{"Program Files", "Ravlen", "Archivers", "Common Files", nullptr},
                                    {"Users", "Martin", "Carla", "Public", nullptr},
                                    {"Windows", "System32", "Fonts", nullptr, nullptr},
                                    {"Data", "Charts", "Reports", "Arctic photos", nullptr}};
        for (const auto& folder : folders)
        {
            TreeNode& branch = items.Add(nullptr, folder[0]);
            branch.SetImageIndex(3);
            for (int i = 1; i < 5 && folder[i]; ++i)
                items.Add(&branch, folder[i]).SetImageIndex(i % 3 == 0 ? 1 : 0);
        }
        const std::string text = search.Text();
        TreeNode* first = items.Filter([&](const TreeNode& node) { return Contains(node.Text(), text); }, {});
        items.FullExpand();
        tree.SetSelected(first);
        SetActiveControl(&tree);
        // The text is the owner's: in pieces, the found part bold and underlined on a highlight.
        tree.onDrawNode = [](TreeView&, Canvas&, TreeNodePaint& paint) { paint.drawText = false; };
        tree.onAfterDrawNode = [text](TreeView& view, Canvas& canvas, const TreeNodePaint& paint)
        {
            const std::string& caption = paint.node.Text();
            const size_t at = std::min(Find(caption, text), caption.size());
            const size_t end = std::min(caption.size(), at + text.size());
            const bool selected = paint.selected && paint.focused;
            int x = paint.textRect.left + view.Scale96(3);
            const Font normal = canvas.GetFont();
            Font found = normal;
            found.SetStyle(FontBold | FontUnderline);
            const auto piece = [&](std::string_view part, bool match)
            {
                if (part.empty())
                    return;
                canvas.SetFont(match ? found : normal);
                const int width = canvas.TextWidth(part);
                if (match)
                    canvas.FillRect(
                        {x, paint.textRect.top + view.Scale96(2), x + width, paint.textRect.bottom - view.Scale96(2)},
                        Rgb(0xFF, 0xD5, 0x4F));
                canvas.SetBrushStyle(BrushStyle::Clear);
                canvas.SetTextColor(match ? kColorBlack : selected ? kColorHighlightText : kColorWindowText);
                canvas.TextOut(x, paint.textRect.top + (paint.textRect.Height() - canvas.TextHeight("Ag")) / 2, part);
                x += width;
            };
            const std::string_view all = caption;
            piece(all.substr(0, at), false);
            piece(all.substr(at, end - at), true);
            piece(all.substr(end), false);
        };
    }

private:
    static size_t Find(const std::string& text, const std::string& part)
    {
        std::string lower = text;
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return lower.find(part);
    }
    static bool Contains(const std::string& text, const std::string& part)
    {
        return Find(text, part) != std::string::npos;
    }
};

} // namespace

int wmain(int argc, wchar_t** argv)
{
    Application& application = Application::Instance();
    application.Initialize();
    application.SetTitle("Ravlen");
    const std::wstring which = argc > 1 ? argv[1] : L"message";
    demo::CloseAfterOption(application, argc, argv);
    if (which == L"main")
    {
        MainForm& form = application.CreateForm<MainForm>();
        form.Show();
        // Once the window is up and idle, the popup menu opens over the memo.
        Timer& popup = form.Make<Timer>();
        popup.SetInterval(1500);
        popup.onTimer = [&form](Timer& timer)
        {
            timer.SetEnabled(false);
            form.ShowPopup();
        };
        popup.SetEnabled(true);
        return application.Run();
    }
    if (which == L"notebook")
    {
        NotebookForm& form = application.CreateForm<NotebookForm>();
        form.Show();
        return application.Run();
    }
    if (which == L"tree")
    {
        TreeForm& form = application.CreateForm<TreeForm>();
        form.Show();
        return application.Run();
    }
    if (which == L"options")
    {
        OptionsForm& form = application.CreateForm<OptionsForm>();
        return form.ShowModal() == mrOk ? 0 : 1;
    }
    MessageForm& form = application.CreateForm<MessageForm>();
    form.ShowModal();
    return 0;
}
