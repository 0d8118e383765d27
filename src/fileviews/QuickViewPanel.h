// The quick view: the other panel's current page hides its file view and shows an embedded viewer
// of the file under the cursor of the followed view, following every cursor move, also across a
// change of the followed page's view type. Files of sources without direct access are copied out
// once into a temporary source; a type whose "view" action is a converter command ("<?…?>") is shown
// as that command's output. There is at most one quick view at a time.
#pragma once

#include "filesources/File.h"
#include "filesources/FileSource.h"
#include "fileviews/QuickViewer.h"
#include "platform/framework/StdControls.h"

#include <cstdint>
#include <functional>
#include <string>

namespace framework
{
class Action;
}

namespace fileviews
{

class TFileView;
class TFileViewPage;

// What the quick view asks of other subsystems; unset members take the defaults said.
struct TQuickViewServices
{
    // The "view" action of the file's type (the file associations); false when it has none. Unset: none.
    std::function<bool(const filesources::TFile& file, std::string& command, std::string& parameters,
                       std::string& startPath)>
        findViewAction;
    // The action's parameters prepared for `file`; false when the user cancelled a prompt. Unset:
    // PrepareFileParameters, each name quoted.
    std::function<bool(const std::string& parameters, const filesources::TFile& file, std::string& prepared)>
        prepareCommandParameters;
    // Runs a converter command and gives the file holding its output; empty when there is none.
    // Unset: CommandOutputToFile.
    std::function<std::string(const std::string& command, const std::string& startPath, const std::string& folder)>
        commandOutputToFile;
};
void SetQuickViewServices(TQuickViewServices services);
const TQuickViewServices& QuickViewServices();

// Runs `command` through the command interpreter in `startPath`, the line escaped so that it stays one
// command, and writes what it prints into a new file in `folder`; that file's name, empty when the
// command could not run.
std::string CommandOutputToFile(const std::string& command, const std::string& startPath, const std::string& folder);

class TQuickViewPanel : public framework::Panel
{
public:
    // Fills `page`, which owns it.
    explicit TQuickViewPanel(TFileViewPage& page);
    ~TQuickViewPanel() override;

    // The viewer, hooked to `fileView`'s cursor and to its page's view changes; the page's own view
    // is hidden meanwhile.
    void CreateViewer(TFileView& fileView);
    // The followed view's cursor is on `file` (null: on nothing).
    void FileViewChangeActiveFile(TFileView& sender, const filesources::TFile* file);

    TFileViewPage& FileViewPage() const noexcept { return m_fileViewPage; }
    TFileView* FileView() const noexcept { return m_fileView; }
    TfrmViewer* Viewer() const noexcept { return m_viewer; }
    const filesources::IFileSourceRef& FileSource() const noexcept { return m_fileSource; }
    const std::string& LastFullPath() const noexcept { return m_lastFullPath; }

protected:
    void Notification(framework::Component& component) override;

private:
    void Follow(TFileView& fileView);
    void UnhookView();
    void Unfollow();
    // The file shown for a view action's converter command, or `fileName` itself.
    std::string ApplyViewAction(const filesources::TFile& file, const std::string& fileName);

    bool m_firstFile = true;
    TFileViewPage& m_fileViewPage;
    TFileView* m_fileView = nullptr;
    filesources::IFileSourceRef m_fileSource;
    TfrmViewer* m_viewer = nullptr;
    std::string m_lastFullPath;
    filesources::IFileSourceRef m_commandTempSource;
    framework::Control* m_previousActiveControl = nullptr;
    // The followed view's page, whose view changes the panel follows, and the handlers it replaced.
    TFileViewPage* m_followedPage = nullptr;
    std::function<void(TFileView&)> m_savedChangeFileView;
    std::function<void(TFileView&)> m_savedChangeActiveFile;
    std::function<void(TFileView&, const filesources::TFile&)> m_savedOrderedChange;
};

// The one quick view, or null.
TQuickViewPanel* QuickViewPanel() noexcept;
inline bool IsQuickViewShown() noexcept
{
    return QuickViewPanel() != nullptr;
}
// Opens the quick view on `page` for `fileView` (a view of the other notebook); `action`, the main
// window's quick-view action, is disabled meanwhile and checked after. A quick view open elsewhere
// closes first.
void QuickViewShow(TFileViewPage& page, TFileView& fileView, framework::Action* action = nullptr);
// Closes the quick view when there is one and unchecks the action it was opened with.
void QuickViewClose();
// The main window's key handling: Tab does nothing while the quick view shows; true when it took the key.
bool QuickViewSwallowsKey(uint16_t& key) noexcept;

} // namespace fileviews
