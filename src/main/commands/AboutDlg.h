// The about box: the program's identity and build facts, the credits, the home page as a link, and
// the version text copied to the clipboard.
#pragma once

#include "controls/OSForms.h"
#include "platform/framework/StdControls.h"

#include <functional>
#include <string>

namespace commands
{

struct TAboutColors
{
    framework::Color link;
    framework::Color highlight;
};
// Blue and red on a light window colour; softer ones that read on a dark one.
TAboutColors AboutColors(bool darkWindow);

class TfrmAbout : public controls::TModalForm
{
public:
    TfrmAbout();

    void FormCreate();
    void frmAboutShow();
    void btnCopyToClipboardClick();
    void lblHomePageAddressClick();
    const TAboutColors& Colors() const noexcept { return m_colors; }

    framework::Image* imgLogo;
    framework::Label* lblTitle;
    framework::Label* lblVersion;
    framework::Label* lblRevision;
    framework::Label* lblCommit;
    framework::Label* lblBuild;
    framework::Label* lblToolkit;
    framework::Label* lblCompiler;
    framework::Label* lblPlatform;
    framework::Label* lblOperatingSystem;
    framework::Label* lblWidgetsetVer;
    framework::Memo* memInfo;
    framework::Label* lblHomePage;
    framework::Label* lblHomePageAddress;
    framework::Button* btnCopyToClipboard;
    framework::Button* btnClose;

    // Where the home-page link and "Copy to clipboard" go; the program's browser and clipboard when
    // unset.
    static void SetHooks(std::function<void(const std::string& address, const std::string& title)> browse,
                         std::function<void(const std::string& text)> clipboard);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void ApplyColors();
    void SetAddressHot(bool hot);
    TAboutColors m_colors{};
};

void ShowAboutBox();

} // namespace commands
