// The tool bars of the screenshots: a wrapping bar in two rows with glyph buttons, dividers, a gap,
// a label and a menu button whose menu is dropped down, above a bar that shows captions.
//
//   toolbar_demo.exe [--close-after=<ms>]
#include "main/toolbar/LuxToolBar.h"
#include "platform/framework/Application.h"
#include "platform/framework/DemoSupport.h"
#include "platform/framework/Form.h"

#include <windows.h>

#include <cmath>

namespace
{

using namespace framework;
using namespace toolbar;

// Drawn pixel by pixel at the size asked, so every density gets a sharp glyph.
Bitmap Glyph(int size, char shape, uint32_t rgb)
{
    Bitmap bitmap(size, size);
    uint32_t* pixels = bitmap.Pixels();
    // Pixels are measured from the middle of the square: for size 16 the centre is 7.5, between
    // the two middle pixels, which keeps the shapes symmetrical.
    const double c = (size - 1) / 2.0;
    // Leaves a small margin: at size 16 the radius is 6.72 of the 7.5 available.
    const double r = size * 0.42;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const double dx = x - c;
            const double dy = y - c;
            bool inside = false;
            bool edge = false;
            // The outline grows with the glyph, one pixel at 16 and two at 32, but never gets
            // thinner than one.
            const double border = std::max(1.0, size / 16.0);
            switch (shape)
            {
            case 'o':
            {
                const double d = std::sqrt(dx * dx + dy * dy);
                inside = d <= r;
                edge = inside && d > r - border;
                break;
            }
            case 'd':
            {
                // The sum of both distances is constant along a slanted line, which makes a
                // diamond. Its border is widened by 1.4, about the root of two, because the sum
                // changes that much faster across a slanted side.
                const double d = std::abs(dx) + std::abs(dy);
                inside = d <= r * 1.2;
                edge = inside && d > r * 1.2 - border * 1.4;
                break;
            }
            case 't':
            {
                const double top = c - r;
                const double bottom = c + r;
                // The half width grows evenly from 0 at the top to r at the bottom, so halfway
                // down it is r / 2.
                inside = y >= top && y <= bottom && std::abs(dx) <= (y - top) / (bottom - top) * r;
                edge = inside && (y > bottom - border || std::abs(dx) > (y - top) / (bottom - top) * r - border * 1.5);
                break;
            }
            default:
            {
                // The larger of both distances gives a square, for 's' and any other letter
                // without a case.
                const double d = std::max(std::abs(dx), std::abs(dy));
                inside = d <= r;
                edge = inside && d > r - border;
            }
            }
            const uint32_t colour = edge ? 0x303030 : rgb;
            // Inside the shape the top byte makes the pixel opaque; a zero pixel is fully
            // transparent and lets the bar show through.
            pixels[y * size + x] = inside ? 0xFF000000 | colour : 0;
        }
    return bitmap;
}

// Builds both bars in the constructor. The form owns them and their buttons, and the members only
// point at them.
class ToolBarForm : public Form
{
public:
    ToolBarForm()
    {
        SetCaption("Tool bars");
        SetClientSize(300, 200);
        m_bar = &Add<TLUXToolBar>();
        m_bar->SetAlign(Align::Top);
        // Set before the first button is added, because the bar asks for a picture when it takes
        // the item in.
        m_bar->onLoadButtonGlyph = [](TLUXToolItem& item, int size, Color)
        {
            auto* normal = dynamic_cast<TLUXNormalItem*>(&item);
            // An icon here is a shape letter and a colour digit. Shorter ones get no picture, and
            // the length check also guards the two characters read below.
            if (!normal || normal->Icon.size() < 2)
                return Bitmap();
            static const uint32_t colours[] = {0x3A7BD5, 0xE0A030, 0x40A040, 0xC04040, 0x8050C0, 0x20A0A0};
            // "t3" is a triangle in the fourth colour, 0xC04040. The remainder keeps larger digits
            // within the six colours: '7' gives the second.
            return Glyph(size, normal->Icon[0], colours[(normal->Icon[1] - '0') % 6]);
        };
        // Menu buttons alone get a green disc laid over their glyph; an empty bitmap means no
        // overlay.
        m_bar->onLoadButtonOverlay = [](TLUXToolItem& item, int size, Color)
        { return dynamic_cast<TLUXMenuItem*>(&item) ? Glyph(size, 'o', 0x30C030) : Bitmap(); };

        Normal(*m_bar, "o0", "Open");
        Normal(*m_bar, "s1", "Save");
        Normal(*m_bar, "d2", "Find");
        Separator(*m_bar, 0);
        Normal(*m_bar, "t3", "Run");
        Separator(*m_bar, 1);
        auto label = std::make_unique<TLUXLabelItem>();
        label->Text = "Label";
        m_bar->AddButton(std::move(label));
        auto menu = std::make_unique<TLUXMenuItem>();
        menu->Icon = "s4";
        menu->Hint = "Tools";
        for (const char* text : {"Terminal", "Editor", "-", "Differ"})
        {
            if (std::string_view(text) == "-")
            {
                menu->SubItems.Add(std::make_unique<TLUXSeparatorItem>());
                continue;
            }
            auto sub = std::make_unique<TLUXNormalItem>();
            sub->Text = text;
            // "Editor" gets a triangle, the other two a disc, all in the sixth colour.
            sub->Icon = std::string(text[0] == 'E' ? "t" : "o") + "5";
            menu->SubItems.Add(std::move(sub));
        }
        // Kept so that DropDown can click it later; the pointer is good as long as the button
        // stays on the bar.
        m_menuButton = m_bar->AddButton(std::move(menu));
        Separator(*m_bar, 2);
        Normal(*m_bar, "o2", "Left");
        Normal(*m_bar, "d3", "Right");
        Normal(*m_bar, "s5", "Both");

        m_captions = &Add<TLUXToolBar>();
        m_captions->SetAlign(Align::Bottom);
        m_captions->SetShowCaptions(true);
        // The callback captures nothing, so the copy doesn't tie this bar to the first one.
        m_captions->onLoadButtonGlyph = m_bar->onLoadButtonGlyph;
        Normal(*m_captions, "o0", "Copy", "Copy");
        Normal(*m_captions, "t1", "Move", "Move");
        // Has neither icon nor text, which leaves the hint as the only thing to show.
        Normal(*m_captions, "", "No glyph");
    }

    // Opens the menu as a click does, and so may not return until the menu is closed.
    void DropDown() { m_menuButton->Click(); }

private:
    static void Normal(TLUXToolBar& bar, const std::string& icon, const std::string& hint, const std::string& text = {})
    {
        auto item = std::make_unique<TLUXNormalItem>();
        item->Icon = icon;
        item->Hint = hint;
        item->Text = text;
        bar.AddButton(std::move(item));
    }
    static void Separator(TLUXToolBar& bar, int style)
    {
        auto item = std::make_unique<TLUXSeparatorItem>();
        item->Style = style;
        bar.AddButton(std::move(item));
    }

    TLUXToolBar* m_bar = nullptr;
    TLUXToolBar* m_captions = nullptr;
    TLUXToolButton* m_menuButton = nullptr;
};

} // namespace

int wmain(int argc, wchar_t** argv)
{
    Application& application = Application::Instance();
    application.Initialize();
    application.SetTitle("Ravlen");
    demo::CloseAfterOption(application, argc, argv);
    ToolBarForm& form = application.CreateForm<ToolBarForm>();
    form.Show();
    // The menu is opened from a timer because it needs a running message loop and a window that is
    // already on screen.
    Timer& dropDown = form.Make<Timer>();
    dropDown.SetInterval(1500);
    dropDown.onTimer = [&form](Timer& timer)
    {
        // Stopped first: the click stays in the menu's loop, where the timer would go on firing
        // and click again every 1.5 seconds.
        timer.SetEnabled(false);
        form.DropDown();
    };
    dropDown.SetEnabled(true);
    return application.Run();
}
