/*
 * Builds and runs the modal box that shows the program's version details, credits and home page
 * address. The constructor does all the work of setting up: it creates the controls, then picks
 * colours for the current window background, then fills in the texts. While the box is open, only
 * clicks, the mouse passing over the address and the theme message change anything. Copying text
 * and opening the address go through two process-wide hooks when these are set, and otherwise
 * straight to the clipboard helper and the Windows shell.
 */
#include "main/commands/AboutDlg.h"

#include "config/WindowColor.h"
#include "foundation/FileClipboard.h"
#include "foundation/ResourceStrings.h"
#include "main/commands/MainCommandsMisc.h"
#include "main/startup/VersionInfo.h"
#include "platform/framework/Application.h"
#include "platform/framework/Wide.h"

#include <windows.h>

#include <shellapi.h>

namespace commands
{

using namespace framework;

namespace
{

// The program's message after a light/dark theme switch (the main window sends it to every window).
constexpr UINT kThemeChangedMessage = 45137;

const foundation::ResourceString rsVersion{"TfrmAbout.lblVersion.Caption", "Version"};
const foundation::ResourceString rsRevision{"TfrmAbout.lblRevision.Caption", "Revision"};
const foundation::ResourceString rsCommit{"TfrmAbout.lblCommit.Caption", "Commit"};
const foundation::ResourceString rsBuild{"TfrmAbout.lblBuild.Caption", "Build"};
const foundation::ResourceString rsCredits{
    "TfrmAbout.memInfo.Lines",
    "Ravlen is free software, distributed under the GNU General Public License, version 2 or any later "
    "version.\r\n\r\nDevelopers:\r\n  The Ravlen team\r\n\r\nContributors:\r\n  Everyone who reported a fault, "
    "translated the program or sent a change."};

// The hook lives in a function-local static, so it exists from the first call on, whatever the
// initialisation order of other source files. It stays empty until SetHooks fills it, so callers
// test it before calling.
std::function<void(const std::string&, const std::string&)>& BrowseHook()
{
    static std::function<void(const std::string&, const std::string&)> hook;
    return hook;
}

std::function<void(const std::string&)>& ClipboardHook()
{
    static std::function<void(const std::string&)> hook;
    return hook;
}

// The label belongs to `parent`; callers keep only its address. With accelerator display off, an
// "&" in a version or system text shows as itself instead of underlining the next letter.
Label& AddInfoLabel(Control& parent, const char* name, const std::string& caption)
{
    Label& label = parent.Add<Label>();
    label.SetName(name);
    label.SetCaption(caption);
    label.SetShowAccelChar(false);
    label.SetAlign(Align::Top);
    label.GetBorderSpacing().top = 2;
    return label;
}

} // namespace

// Each pair is a blue and a red: softer, lighter tones for a dark window, pure ones for a light
// window.
TAboutColors AboutColors(bool darkWindow)
{
    if (darkWindow)
        return {Rgb(97, 155, 192), Rgb(192, 102, 97)};
    return {Rgb(0, 0, 255), Rgb(255, 0, 0)};
}

// Replaces both hooks at once, for every box opened later as well as one already open. Passing an
// empty function brings back the built-in behaviour for that action.
void TfrmAbout::SetHooks(std::function<void(const std::string& address, const std::string& title)> browse,
                         std::function<void(const std::string& text)> clipboard)
{
    BrowseHook() = std::move(browse);
    ClipboardHook() = std::move(clipboard);
}

TfrmAbout::TfrmAbout()
{
    SetName("frmAbout");
    SetCaption("About");
    SetBorderStyle(BorderStyle::Dialog);
    SetBorderIcons(BorderIconSystemMenu);
    SetPosition(FormPosition::MainFormCenter);
    GetChildSizing().leftRightSpacing = 10;
    GetChildSizing().topBottomSpacing = 10;
    SetBounds(0, 0, 560, 420);

    Panel& buttons = Add<Panel>();
    buttons.SetBevelOuter(Bevel::None);
    buttons.SetShowCaption(false);
    buttons.SetAlign(Align::Bottom);
    buttons.SetAutoSize(true);
    buttons.GetBorderSpacing().top = 8;
    btnClose = &buttons.Add<Button>();
    btnClose->SetName("btnClose");
    btnClose->SetCaption("&Close");
    btnClose->SetAlign(Align::Right);
    btnClose->SetAutoSize(true);
    btnClose->GetConstraints().minWidth = 90;
    btnClose->SetDefault(true);
    btnClose->SetCancel(true);
    btnClose->SetModalResult(mrOk);
    btnCopyToClipboard = &buttons.Add<Button>();
    btnCopyToClipboard->SetName("btnCopyToClipboard");
    btnCopyToClipboard->SetCaption("Copy to clipboard");
    btnCopyToClipboard->SetAlign(Align::Left);
    btnCopyToClipboard->SetAutoSize(true);
    btnCopyToClipboard->GetConstraints().minWidth = 90;

    Panel& homePage = Add<Panel>();
    homePage.SetBevelOuter(Bevel::None);
    homePage.SetShowCaption(false);
    homePage.SetAlign(Align::Bottom);
    homePage.SetAutoSize(true);
    homePage.GetBorderSpacing().top = 8;
    lblHomePage = &homePage.Add<Label>();
    lblHomePage->SetName("lblHomePage");
    lblHomePage->SetCaption("Home Page:");
    lblHomePage->SetAlign(Align::Left);
    lblHomePageAddress = &homePage.Add<Label>();
    lblHomePageAddress->SetName("lblHomePageAddress");
    lblHomePageAddress->SetCaption(kHomePageAddress);
    lblHomePageAddress->SetShowAccelChar(false);
    lblHomePageAddress->SetAlign(Align::Left);
    lblHomePageAddress->GetBorderSpacing().left = 6;
    // IDC_HAND is a small resource number dressed up as a pointer, so going through intptr_t to
    // int loses nothing, even in a 64-bit build.
    lblHomePageAddress->SetCursor(static_cast<int>(reinterpret_cast<intptr_t>(IDC_HAND)));

    Panel& info = Add<Panel>();
    info.SetBevelOuter(Bevel::None);
    info.SetShowCaption(false);
    info.SetAlign(Align::Left);
    info.SetBounds(0, 0, 250, 100);
    info.GetBorderSpacing().right = 10;
    imgLogo = &info.Add<Image>();
    imgLogo->SetName("imgLogo");
    imgLogo->SetAlign(Align::Top);
    imgLogo->SetCenter(true);
    imgLogo->SetBounds(0, 0, 64, 64);
    lblTitle = &AddInfoLabel(info, "lblTitle", "Ravlen");
    lblTitle->SetAlignment(Alignment::Center);
    // The font is edited as a copy, so the bold style and size take effect only with SetFont.
    Font titleFont = lblTitle->GetFont();
    titleFont.SetStyle(FontBold);
    titleFont.SetPointSize(14);
    lblTitle->SetFont(titleFont);
    lblTitle->GetBorderSpacing().bottom = 8;
    lblVersion = &AddInfoLabel(info, "lblVersion", rsVersion.Str());
    lblRevision = &AddInfoLabel(info, "lblRevision", rsRevision.Str());
    lblCommit = &AddInfoLabel(info, "lblCommit", rsCommit.Str());
    lblBuild = &AddInfoLabel(info, "lblBuild", rsBuild.Str());
    // These start empty because frmAboutShow sets their whole caption; the four labels above
    // already hold the word that the value is added to.
    lblToolkit = &AddInfoLabel(info, "lblToolkit", "");
    lblCompiler = &AddInfoLabel(info, "lblCompiler", "");
    lblPlatform = &AddInfoLabel(info, "lblPlatform", "");
    lblOperatingSystem = &AddInfoLabel(info, "lblOperatingSystem", "");
    lblOperatingSystem->SetWordWrap(true);
    lblWidgetsetVer = &AddInfoLabel(info, "lblWidgetsetVer", "");

    memInfo = &Add<Memo>();
    memInfo->SetName("memInfo");
    memInfo->SetAlign(Align::Client);
    memInfo->SetReadOnly(true);
    memInfo->SetWordWrap(true);
    memInfo->SetScrollBars(ScrollBars::Vertical);

    btnCopyToClipboard->onClick = [this](Control&) { btnCopyToClipboardClick(); };
    lblHomePageAddress->onClick = [this](Control&) { lblHomePageAddressClick(); };
    lblHomePageAddress->onMouseEnter = [this](Control&) { SetAddressHot(true); };
    lblHomePageAddress->onMouseLeave = [this](Control&) { SetAddressHot(false); };
    SetActiveControl(btnClose);
    // Both calls use the control pointers set above, so they must stay after the last control is
    // created.
    FormCreate();
    frmAboutShow();
}

void TfrmAbout::FormCreate()
{
    m_colors = AboutColors(config::IsWindowColorDark());
    ApplyColors();
}

void TfrmAbout::ApplyColors()
{
    Font title = lblTitle->GetFont();
    title.SetColor(m_colors.highlight);
    lblTitle->SetFont(title);
    // Puts the address in its resting look too, so a theme switch recolours both labels.
    SetAddressHot(false);
}

void TfrmAbout::SetAddressHot(bool hot)
{
    Font font = lblHomePageAddress->GetFont();
    // Sets the whole style, not one bit: any other style given to this label is lost on the first
    // call.
    font.SetStyle(hot ? static_cast<unsigned>(FontUnderline) : 0u);
    font.SetColor(hot ? m_colors.highlight : m_colors.link);
    lblHomePageAddress->SetFont(font);
}

void TfrmAbout::frmAboutShow()
{
    using namespace startup;
    // Adds to the caption already there, so this method may run only once per form. A value X
    // turns "Version" into "Version X"; a second run would give "Version X X".
    const auto append = [](Label* label, const std::string& value) { label->SetCaption(label->Text() + " " + value); };
    append(lblVersion, VersionNumber);
    append(lblRevision, kRevisionText);
    append(lblCommit, kCommitText);
    append(lblBuild, kBuildDate);
    lblToolkit->SetCaption(ToolkitVersionText());
    lblCompiler->SetCaption(CompilerVersionText());
    // Joined with nothing between, so any space must come from one of the two texts.
    lblPlatform->SetCaption(std::string(kTargetText) + WidgetSetName);
    lblOperatingSystem->SetCaption(OSVersionText);
    lblWidgetsetVer->SetCaption(WidgetSetLibraryVersion);
    // Without a library version the label is hidden rather than left as a blank row.
    lblWidgetsetVer->SetVisible(!WidgetSetLibraryVersion.empty());
    memInfo->SetText(rsCredits.Str());
    // Puts the caret at the start with nothing selected.
    memInfo->SetSelection(0, 0);
    // Takes the icon from the running executable, where it must keep resource number 1.
    imgLogo->SetIcon(Icon::FromResource(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), {48, 64, 96, 128}), 64);
}

void TfrmAbout::btnCopyToClipboardClick()
{
    // The text comes from the version information, not from the labels, so changing a caption here
    // does not change what is copied.
    const std::string text = startup::GetVersionText() + "\r\n";
    if (ClipboardHook())
        ClipboardHook()(text);
    else
        foundation::PutTextOnClipboard(text);
}

void TfrmAbout::lblHomePageAddressClick()
{
    if (BrowseHook())
    {
        // A set hook takes over completely; the shell is used only when there is none.
        BrowseHook()(kHomePageAddress, kHomePageTitle);
        return;
    }
    // The address is the program's own constant, never text from outside.
    ::ShellExecuteW(Handle(), L"open", framework::Widen(kHomePageAddress).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

LRESULT TfrmAbout::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kThemeChangedMessage)
    {
        // The choice between dark and light is made afresh here, as the colours are otherwise read
        // only once, at creation. The message still goes on to the base class.
        m_colors = AboutColors(config::IsWindowColorDark());
        ApplyColors();
    }
    return TModalForm::WindowProc(message, wParam, lParam);
}

void ShowAboutBox()
{
    // A new form for each call, so the captions are filled from their plain state every time. It
    // lives on the stack, which holds because ShowModal returns only after the box has closed.
    TfrmAbout about;
    about.ShowModal();
}

} // namespace commands
