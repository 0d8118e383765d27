/*
 * Builds the start-up window, fills in the build and system details and ties its life to being
 * visible. The constructor makes the labels with their catalogue captions, then FormCreate adds
 * the values, so GetVersionInformation has to run before ShowStartingSplash for them to appear.
 * StartingSplash is the shared state: showing sets it, hiding clears it and destroys the form. A
 * hide that comes from elsewhere queues HideStartingSplash instead of calling it, so the form is
 * not destroyed inside its own event.
 */
#include "main/startup/Splash.h"

#include "foundation/ResourceStrings.h"
#include "main/startup/VersionInfo.h"
#include "platform/framework/Application.h"

#include <windows.h>

#include <utility>

namespace startup
{

using namespace framework;

namespace
{

// The labels' own texts are catalogue texts: the build details are appended to them as the form is
// made, before its texts would pass through the translator, so the labels themselves stay unnamed.
const foundation::ResourceString rsVersion{"TfrmStartingSplash.lblVersion.Caption", "Version"};
const foundation::ResourceString rsRevision{"TfrmStartingSplash.lblRevision.Caption", "Revision"};
const foundation::ResourceString rsCommit{"TfrmStartingSplash.lblCommit.Caption", "Commit"};
const foundation::ResourceString rsBuild{"TfrmStartingSplash.lblBuild.Caption", "Build"};
const foundation::ResourceString rsToolkit{"TfrmStartingSplash.lblToolkit.Caption", "Toolkit"};
const foundation::ResourceString rsCompiler{"TfrmStartingSplash.lblCompiler.Caption", "Compiler"};

Label& AddInfoLabel(Control& parent, const std::string& caption)
{
    Label& label = parent.Add<Label>();
    label.SetCaption(caption);
    // With accelerators off, an ampersand in a caption or an appended value is shown as it is
    // instead of underlining the next letter.
    label.SetShowAccelChar(false);
    label.SetAlign(Align::Top);
    label.GetBorderSpacing().left = 10;
    label.GetBorderSpacing().right = 10;
    return label;
}

} // namespace

TfrmStartingSplash::TfrmStartingSplash()
{
    SetCaption("Ravlen");
    SetBorderStyle(BorderStyle::None);
    SetPosition(FormPosition::ScreenCenter);
    SetShowInTaskBar(false);
    SetAutoSize(true);

    pnlInfo = &Add<Panel>();
    pnlInfo->SetShowCaption(false);
    pnlInfo->SetBevelOuter(Bevel::Lowered);
    pnlInfo->SetBevelInner(Bevel::Raised);
    pnlInfo->SetAlign(Align::Top);
    pnlInfo->SetAutoSize(true);
    pnlInfo->GetChildSizing().leftRightSpacing = 12;
    pnlInfo->GetChildSizing().topBottomSpacing = 10;
    pnlInfo->GetChildSizing().verticalSpacing = 4;

    imgLogo = &pnlInfo->Add<Image>();
    imgLogo->SetAlign(Align::Top);
    imgLogo->SetCenter(true);
    imgLogo->SetBounds(0, 0, 64, 64);
    imgLogo->GetBorderSpacing().top = 10;
    // The program's own icon; the framework scales it to the density of the monitor.
    imgLogo->SetIcon(Icon::FromResource(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), {48, 64, 96, 128}), 64);

    lblTitle = &AddInfoLabel(*pnlInfo, "Ravlen");
    lblTitle->SetAlignment(Alignment::Center);
    Font titleFont = lblTitle->GetFont();
    titleFont.SetStyle(FontBold);
    titleFont.SetColor(Rgb(0xC0, 0, 0));
    lblTitle->SetFont(titleFont);

    pnlVersionInfos = &pnlInfo->Add<Panel>();
    pnlVersionInfos->SetShowCaption(false);
    pnlVersionInfos->SetBevelOuter(Bevel::None);
    pnlVersionInfos->SetAlign(Align::Top);
    pnlVersionInfos->SetAutoSize(true);
    pnlVersionInfos->GetChildSizing().verticalSpacing = 2;
    pnlVersionInfos->GetBorderSpacing().bottom = 8;
    lblVersion = &AddInfoLabel(*pnlVersionInfos, rsVersion.Str());
    lblRevision = &AddInfoLabel(*pnlVersionInfos, rsRevision.Str());
    lblCommit = &AddInfoLabel(*pnlVersionInfos, rsCommit.Str());
    lblBuild = &AddInfoLabel(*pnlVersionInfos, rsBuild.Str());
    lblToolkit = &AddInfoLabel(*pnlVersionInfos, rsToolkit.Str());
    lblCompiler = &AddInfoLabel(*pnlVersionInfos, rsCompiler.Str());
    lblPlatform = &AddInfoLabel(*pnlVersionInfos, "Platform");
    lblOperatingSystem = &AddInfoLabel(*pnlVersionInfos, "Operating System");
    lblOperatingSystem->GetBorderSpacing().bottom = 8;
    // Starts empty; FormCreate gives it a text and hides it when there is no library version.
    lblWidgetsetVer = &AddInfoLabel(*pnlVersionInfos, "");
    // Must follow the creation of the labels, since FormCreate uses their pointers without
    // checking them.
    FormCreate();

    // Hiding the splash ends it.
    onHide = [](Form&) { Application::Instance().QueueAsyncCall([] { HideStartingSplash(); }); };
}

void TfrmStartingSplash::FormCreate()
{
    // Keeps the translated caption and adds the value after a space: "Version" and "1.2.0" become
    // "Version 1.2.0".
    const auto append = [](Label* label, const std::string& value) { label->SetCaption(label->Text() + " " + value); };
    append(lblVersion, VersionNumber);
    append(lblRevision, kRevisionText);
    append(lblCommit, kCommitText);
    append(lblBuild, kBuildDate);
    append(lblToolkit, ToolkitVersionText());
    append(lblCompiler, CompilerVersionText());
    // These three captions are replaced, not extended. The target text ends in a hyphen, so the
    // result reads "x86_64-Win64-win32/win64".
    lblPlatform->SetCaption(std::string(kTargetText) + WidgetSetName);
    lblOperatingSystem->SetCaption(OSVersionText);
    lblWidgetsetVer->SetCaption(WidgetSetLibraryVersion);
    lblWidgetsetVer->SetVisible(!WidgetSetLibraryVersion.empty());
}

void ShowStartingSplash()
{
    // A second call while a splash is up changes nothing, so there is at most one.
    if (StartingSplash)
        return;
    StartingSplash = &Application::Instance().Make<TfrmStartingSplash>();
    StartingSplash->Show();
    // Asks for painting at once, as start-up work may keep the message loop from getting to it.
    StartingSplash->Update();
}

void HideStartingSplash()
{
    // The pointer is cleared before anything else happens, so a repeated or queued call finds null
    // and returns.
    TfrmStartingSplash* splash = std::exchange(StartingSplash, nullptr);
    if (!splash)
        return;
    // Without this, Hide would queue another HideStartingSplash, which could end a splash created
    // in the meantime.
    splash->onHide = nullptr;
    splash->Hide();
    Application::Instance().DestroyComponent(*splash);
}

} // namespace startup
