// The wait window of temporary copies ("Wait..."): it keeps the copies while a program uses them and
// ends their wait when the user closes it; and the Windows services of the launchers in ShowForm.
#pragma once

#include "controls/OSForms.h"
#include "main/commands/ShowForm.h"
#include "platform/framework/StdControls.h"

namespace config
{
struct TMainSettings;
class TExts;
} // namespace config

namespace commands
{

inline const foundation::ResourceString rsFileExecuteYourSelfCaption{"TfrmFileExecuteYourSelf.Caption", "Wait..."};
inline const foundation::ResourceString rsFileExecuteYourSelfPrompt{
    "TfrmFileExecuteYourSelf.lblPrompt.Caption", "Click on Close when the temporary file can be deleted!"};
inline const foundation::ResourceString rsFileExecuteYourSelfFileName{"TfrmFileExecuteYourSelf.lblFileName.Caption",
                                                                      "File name:"};
inline const foundation::ResourceString rsFileExecuteYourSelfFromPath{"TfrmFileExecuteYourSelf.lblFromPath.Caption",
                                                                      "From:"};
inline const foundation::ResourceString rsFileExecuteYourSelfClose{"TfrmFileExecuteYourSelf.btnClose.Caption",
                                                                   "&Close"};

class TfrmFileExecuteYourSelf
    : public controls::TAloneForm
    , public IWaitForm
{
public:
    TfrmFileExecuteYourSelf(filesources::IFileSourceRef fileSource, const std::string& fileName,
                            const std::string& fromPath);
    // Ends the wait if closing has not.
    ~TfrmFileExecuteYourSelf() override;

    void SetWaitData(std::unique_ptr<TWaitData> waitData) { m_waitData = std::move(waitData); }
    void CloseWaitForm() override;

    framework::Label* lblPrompt;
    framework::Label* lblFileName;
    framework::Label* lblFileNameValue;
    framework::Label* lblFromPath;
    framework::Label* lblFromPathValue;
    framework::Button* btnClose;

private:
    // Lets the source go and ends the wait at once, so that the copies go with the window.
    void EndWait() noexcept;

    filesources::IFileSourceRef m_fileSource;
    std::unique_ptr<TWaitData> m_waitData;
};

// Shows the window, modally when asked (then null is returned: it has closed by then).
IWaitForm* ShowTempFileWaitForm(const filesources::IFileSourceRef& fileSource, const std::string& fileNames,
                                const std::string& fromPath, std::unique_ptr<TWaitData> waitData, bool modal);

// Fills the launchers' services with the system's: processes, threads, temporary folders, files,
// questions and operations. The viewer, editor and differ hooks stay as they are.
void InstallShowFormServices(const config::TMainSettings& settings, const config::TExts& exts);
// Fills the configured commands' services (parameters, list and capture files, prompts, the
// launcher, the markers' viewer and editor); the main window adds its panels and its commands.
void InstallCommandRunnerServices(const config::TExts& exts);

} // namespace commands
