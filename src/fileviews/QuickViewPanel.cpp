/*
 * Shows the file under another view's cursor in a viewer that takes the place of the page's own
 * view. QuickViewShow builds the panel, and CreateViewer hooks the followed view and its page.
 * Each cursor move then reaches FileViewChangeActiveFile, which finds or makes a local file, lets
 * ApplyViewAction put a converter's output in its place, and loads it. The hooks call the handlers
 * they replaced, and Unfollow puts those back. One panel at a time is known through s_panel, with
 * the action that opened it in s_action.
 */
#include "fileviews/QuickViewPanel.h"

#include "filesources/FileSourceOperation.h"
#include "filesources/archives/ArchiveUtils.h"
#include "filesources/filesystem/TempFileSystemFileSource.h"
#include "fileviews/FileView.h"
#include "fileviews/FileViewNotebook.h"
#include "fileviews/OrderedFileView.h"
#include "fileviews/QuickViewLogic.h"
#include "foundation/FilePrimitives.h"
#include "foundation/PathUtils.h"
#include "foundation/ProcessUtf8.h"
#include "foundation/ResourceStrings.h"
#include "foundation/RunningPrograms.h"
#include "platform/framework/Actions.h"
#include "platform/framework/Form.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Utf8.h"

#include <windows.h>

namespace fileviews
{

namespace
{

const foundation::ResourceString rsPropsFolder{"ulng.rspropsfolder", "Directory"};

constexpr uint16_t kKeyTab = 0x09;
// The file-association command that names the program's own viewer.
constexpr std::string_view kInternalViewerMarker = "{!RV-VIEWER}";

// Does not own the panel: the page's components do, and the panel's destructor clears this
// pointer.
TQuickViewPanel* s_panel = nullptr;
// The action whose check mark follows the panel; null when the caller gave none.
framework::Action* s_action = nullptr;

TQuickViewServices& Services()
{
    // Made at first use, so setting the services doesn't depend on the order in which other
    // statics are built.
    static TQuickViewServices s_services;
    return s_services;
}

std::string WithTrailingBackslash(std::string path)
{
    if (path.empty() || path.back() != '\\')
        path += '\\';
    return path;
}

} // namespace

void SetQuickViewServices(TQuickViewServices services)
{
    Services() = std::move(services);
}

const TQuickViewServices& QuickViewServices()
{
    return Services();
}

// Runs the command to its end, blocking the caller, and returns the name of a new text file with
// its output. An empty name stands for a failure to start, to find a file name or to write. The
// exit code is not looked at, so what a failing command printed is still shown.
std::string CommandOutputToFile(const std::string& command, const std::string& startPath, const std::string& folder)
{
    foundation::TProcessUtf8 process;
    // The interpreter gets the line escaped for it: a name in the line can't end the command and start
    // another.
    foundation::AssignShellCommand(process, command);
    process.CurrentDirectory = startPath;
    // Errors go into the same pipe as the output: the user sees them in the viewer, and there is
    // only one pipe to empty.
    process.Options =
        foundation::TProcessOptions{foundation::poUsePipes, foundation::poStderrToOutPut, foundation::poNoConsole};
    std::string output;
    try
    {
        process.Execute();
        // A command that reads its input gets the end of it at once instead of waiting for text
        // that never comes.
        if (process.Input())
            process.Input()->Close();
        // Reading comes before waiting: a child that has filled the pipe stops until someone
        // reads, and a wait at that point would never end.
        output = process.Output()->ReadAll();
        process.WaitOnExit();
    }
    catch (const foundation::EProcess&)
    {
        return {};
    }
    const std::string fileName = foundation::MakeTempFileName(WithTrailingBackslash(folder), ".txt");
    if (fileName.empty())
        return {};
    // CREATE_NEW fails if the name has been taken in the meantime, so no existing file is
    // overwritten.
    const HANDLE file = ::CreateFileW(rtl::Utf8ToWide(fileName).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return {};
    DWORD written = 0;
    // The comparison with the full size catches a short write and also a size beyond DWORD: 4 GiB
    // and 10 bytes would be cast to 10, and 10 written bytes don't match.
    const bool ok = ::WriteFile(file, output.data(), static_cast<DWORD>(output.size()), &written, nullptr) &&
                    written == output.size();
    ::CloseHandle(file);
    if (!ok)
    {
        // A half-written file is removed, since the caller gets no name to find it by.
        foundation::DeleteFile(fileName);
        return {};
    }
    return fileName;
}

TQuickViewPanel::TQuickViewPanel(TFileViewPage& page)
    : m_fileViewPage(page)
{
    SetAlign(framework::Align::Client);
    SetBevelOuter(framework::Bevel::None);
    SetCaption({});
    SetHint({});
}

TQuickViewPanel::~TQuickViewPanel()
{
    // QuickViewClose has already cleared it; this serves a panel destroyed along with its page.
    if (s_panel == this)
        s_panel = nullptr;
    // The hooks capture this pointer, so they are taken out before anything is torn down.
    Unfollow();
    if (m_viewer)
    {
        m_viewer->ExitQuickView();
        // The member is cleared first, so nothing reaches the viewer through the panel while it is
        // being destroyed.
        TfrmViewer* viewer = m_viewer;
        m_viewer = nullptr;
        if (framework::Component* owner = viewer->Owner())
            owner->DestroyComponent(*viewer);
    }
    // Undoes the Hide of CreateViewer.
    if (TFileView* own = m_fileViewPage.GetFileView())
        own->Show();
    m_fileSource = nullptr;
    m_commandTempSource = nullptr;
    // Unfollow leaves m_fileView set for this step; it is null if the followed view was destroyed
    // earlier.
    if (m_fileView && m_fileView->CanFocus())
        m_fileView->SetFocus();
}

void TQuickViewPanel::CreateViewer(TFileView& fileView)
{
    m_viewer = &CreateQuickViewer(*this);
    m_viewer->SetAlign(framework::Align::Client);
    // Stays hidden until the first file is loaded; m_firstFile makes that load show it.
    m_viewer->Hide();
    m_firstFile = true;
    if (TFileView* own = m_fileViewPage.GetFileView())
        own->Hide();
    Follow(fileView);
    // A view outside a TFileViewPage is followed as well, but then nothing reports its
    // replacement.
    if (auto* page = dynamic_cast<TFileViewPage*>(fileView.GetNotebookPage()))
    {
        m_followedPage = page;
        page->FreeNotification(*this);
        m_savedChangeFileView = page->OnChangeFileView;
        page->OnChangeFileView = [this](TFileView& newView)
        {
            if (m_savedChangeFileView)
                m_savedChangeFileView(newView);
            // The page put another view in place of the followed one (its view type changed).
            if (m_fileView != &newView)
            {
                // Reached for a different view only. Hooking the followed one again would save the
                // panel's own handler as the previous one, and it would then call itself without
                // end. If the old view is already destroyed, m_fileView is null and Follow has
                // nothing to unhook.
                Follow(newView);
                // The new view's current file is shown at once, not only after its next cursor
                // move.
                const std::unique_ptr<filesources::TFile> file = newView.CloneActiveFile();
                FileViewChangeActiveFile(newView, file.get());
            }
        };
    }
}

// Leaves the view followed so far, if there is one, and hooks this one. The replaced handler is
// kept in a member because the hook calls it and UnhookView restores it.
void TQuickViewPanel::Follow(TFileView& fileView)
{
    if (m_fileView && m_fileView != &fileView)
        UnhookView();
    m_fileView = &fileView;
    m_fileSource = fileView.GetFileSource();
    // Lets Notification drop the pointer when the view is destroyed before the panel.
    fileView.FreeNotification(*this);
    // The ordered views tell the file the cursor is on; other views only that it moved.
    if (auto* ordered = dynamic_cast<TOrderedFileView*>(&fileView))
    {
        m_savedOrderedChange = ordered->OnChangeActiveFile;
        ordered->OnChangeActiveFile = [this](TFileView& view, const filesources::TFile& file)
        {
            if (m_savedOrderedChange)
                m_savedOrderedChange(view, file);
            FileViewChangeActiveFile(view, &file);
        };
        // Just one of the two events is hooked, so a cursor move loads the file once.
        return;
    }
    m_savedChangeActiveFile = fileView.OnChangeActiveFile;
    fileView.OnChangeActiveFile = [this](TFileView& view)
    {
        if (m_savedChangeActiveFile)
            m_savedChangeActiveFile(view);
        const std::unique_ptr<filesources::TFile> file = view.CloneActiveFile();
        FileViewChangeActiveFile(view, file.get());
    };
}

// Needs a followed view. The cast decides as in Follow which event was hooked, so the saved
// handler returns to the right one; a change to one test belongs in the other too.
void TQuickViewPanel::UnhookView()
{
    if (auto* ordered = dynamic_cast<TOrderedFileView*>(m_fileView))
        ordered->OnChangeActiveFile = std::move(m_savedOrderedChange);
    else
        m_fileView->OnChangeActiveFile = std::move(m_savedChangeActiveFile);
    m_savedOrderedChange = nullptr;
    m_savedChangeActiveFile = nullptr;
    m_fileView->RemoveFreeNotification(*this);
}

void TQuickViewPanel::Unfollow()
{
    if (m_fileView)
        UnhookView();
    if (m_followedPage)
    {
        // The page outlives the panel when quick view is just switched off, and must not keep a
        // handler that points to it.
        m_followedPage->OnChangeFileView = m_savedChangeFileView;
        m_followedPage->RemoveFreeNotification(*this);
        m_followedPage = nullptr;
    }
}

// A component being destroyed needs no handler put back, so the pointer and the saved handlers are
// simply dropped. After this, Unfollow skips it.
void TQuickViewPanel::Notification(framework::Component& component)
{
    framework::Panel::Notification(component);
    if (&component == m_fileView)
    {
        // The page that replaces it tells the next one through its change event.
        m_fileView = nullptr;
        m_savedChangeActiveFile = nullptr;
        m_savedOrderedChange = nullptr;
    }
    else if (&component == m_followedPage)
    {
        m_followedPage = nullptr;
        m_savedChangeFileView = nullptr;
    }
}

// Ends with a local file name to load or a message to show. Sources that link to local files are
// asked for the local name, those with direct access give the path itself, and from others the
// file is copied out to a temporary folder. An empty name without a message becomes "not
// supported" at the end.
void TQuickViewPanel::FileViewChangeActiveFile(TFileView& sender, const filesources::TFile* file)
{
    std::string fileName;
    std::string errorText;
    framework::Form* form = ParentForm();
    // Taken before loading, because the viewer may draw the focus to itself.
    m_previousActiveControl = form ? form->ActiveControl() : nullptr;
    try
    {
        // The EAbort is caught below in this method and only carries its text to the panel's
        // caption.
        if (file == nullptr)
            throw rtl::EAbort(filesources::FunctionNotSupportedText());
        const filesources::IFileSourceRef source = sender.GetFileSource();
        if (!source)
            throw rtl::EAbort(filesources::FunctionNotSupportedText());
        const filesources::TFileSourceProperties properties = source->GetProperties();
        if (properties.Contains(filesources::fspLinksToLocalFiles))
        {
            if (file->IsNameValid())
            {
                m_fileSource = source;
                const std::unique_ptr<filesources::TFile> copy = file->Clone();
                std::string localName;
                if (source->GetLocalName(*copy, localName))
                    fileName = localName;
            }
        }
        else if (properties.Contains(filesources::fspDirectAccess))
        {
            m_fileSource = source;
            if (file->IsNameValid())
                fileName = file->GetFullPath();
            else
            {
                // An entry without a valid name stands for the folder above: a parent "C:\a\" goes
                // to the viewer as "C:\a". A parent that is the root is only named in a message.
                const std::string folder = source->GetParentDir(file->GetPath());
                if (source->IsPathAtRoot(folder))
                    errorText = rsPropsFolder.Str() + ": " + folder;
                else
                    fileName = foundation::StripTrailingDelimiter(folder);
            }
        }
        else
        {
            const std::string fullPath = file->GetFullPath();
            // The copy made last is still what the viewer shows.
            if (!m_lastFullPath.empty() && rtl::CompareText(fullPath, m_lastFullPath) == 0)
                return;
            m_lastFullPath = fullPath;
            // Folders, links to them and sources that can't copy out leave the name empty and so
            // end in the message.
            if (!file->IsDirectory() && !file->IsLinkToDirectory() &&
                source->GetOperationsTypes().Contains(filesources::fsoCopyOut))
            {
                // After a first copy m_fileSource is the temporary source, so the following copies
                // go into the same folder; otherwise a new one is made.
                filesources::ITempFileSystemFileSourceRef temporary(
                    dynamic_cast<filesources::ITempFileSystemFileSource*>(m_fileSource.Get()));
                if (!temporary)
                    temporary = filesources::TTempFileSystemFileSource::GetFileSource();
                filesources::TFiles files(file->GetPath());
                files.Add(file->Clone());
                const std::string root = WithTrailingBackslash(temporary->GetCurrentRootDir());
                std::unique_ptr<filesources::TFileSourceOperation> operation =
                    source->CreateCopyOutOperation(filesources::IFileSourceRef(temporary), files, root);
                if (operation)
                {
                    // Keeps input during the copy from moving the cursor and starting another one.
                    // It is enabled again on both ways out, as an exception would otherwise leave
                    // the view disabled.
                    sender.SetEnabled(false);
                    try
                    {
                        operation->Execute();
                    }
                    catch (...)
                    {
                        sender.SetEnabled(true);
                        throw;
                    }
                    sender.SetEnabled(true);
                    // A copy that was cancelled or failed gives no name, so a partial file isn't
                    // shown.
                    if (operation->GetResult() == filesources::fsorFinished)
                    {
                        m_fileSource = filesources::IFileSourceRef(temporary);
                        fileName = root + file->GetName();
                    }
                }
            }
        }
        if (fileName.empty() && errorText.empty())
            errorText = filesources::FunctionNotSupportedText();
    }
    catch (const rtl::EAbort& abort)
    {
        fileName.clear();
        errorText = abort.Message();
    }

    if (!fileName.empty())
    {
        // A name is only ever set from a file, so the pointer is not null here.
        fileName = ApplyViewAction(*file, fileName);
        // True for the first file and again after each message, since the viewer is hidden then
        // and has to be shown anew.
        if (m_firstFile)
        {
            m_firstFile = false;
            SetCaption({});
            m_viewer->LoadFile(fileName);
            m_viewer->Show();
        }
        else
            m_viewer->LoadNextFile(fileName);
        // Browsing goes on where it was: the control that had the focus gets it back, or else the
        // view that sent the event.
        if (m_previousActiveControl && m_previousActiveControl->CanFocus())
            m_previousActiveControl->SetFocus();
        else if (!sender.Focused() && sender.CanFocus())
            sender.SetFocus();
        return;
    }
    // The viewer gives way to the panel's caption, which carries the message.
    m_viewer->Hide();
    m_firstFile = true;
    SetCaption(errorText);
}

// Gives the name of the converter's output, or the given name unchanged whenever a step yields
// none: no service, no action, the program's own viewer, no converter markers or no output file.
std::string TQuickViewPanel::ApplyViewAction(const filesources::TFile& file, const std::string& fileName)
{
    const TQuickViewServices& services = Services();
    if (!services.findViewAction)
        return fileName;
    std::string command, parameters, startPath;
    if (!services.findViewAction(file, command, parameters, startPath) || command == kInternalViewerMarker)
        return fileName;
    // The parameters name the copy that is shown, not the source's own file.
    const std::unique_ptr<filesources::TFile> copy = file.Clone();
    copy->SetFullPath(fileName);
    std::string prepared;
    // A service set by the program takes precedence over the plain placeholder expansion, and its
    // refusal leaves the file as it is.
    if (services.prepareCommandParameters)
    {
        if (!services.prepareCommandParameters(parameters, *copy, prepared))
            return fileName;
    }
    else
        prepared = PrepareFileParameters(parameters, fileName);
    const std::optional<std::string> converter = ConverterCommand(prepared);
    if (!converter)
        return fileName;
    // Chosen once and kept for later files. If the shown file is itself a temporary copy, the
    // output goes into that same source's folder.
    if (!m_commandTempSource)
    {
        if (dynamic_cast<filesources::ITempFileSystemFileSource*>(m_fileSource.Get()))
            m_commandTempSource = m_fileSource;
        else
            m_commandTempSource = filesources::IFileSourceRef(filesources::TTempFileSystemFileSource::GetFileSource());
    }
    const std::string folder = m_commandTempSource->GetCurrentRootDir();
    const std::string output = services.commandOutputToFile
                                   ? services.commandOutputToFile(*converter, startPath, folder)
                                   : CommandOutputToFile(*converter, startPath, folder);
    // The check for the file also covers a service that returns a name without having written
    // anything.
    return !output.empty() && foundation::FileExists(output) ? output : fileName;
}

TQuickViewPanel* QuickViewPanel() noexcept
{
    return s_panel;
}

void QuickViewShow(TFileViewPage& page, TFileView& fileView, framework::Action* action)
{
    // Closes an open panel first, which also unchecks its action, so that s_panel and s_action
    // describe one panel.
    QuickViewClose();
    // Can't be triggered again while the panel is built and the first file loaded; enabled again
    // on success and on failure.
    if (action)
        action->SetEnabled(false);
    try
    {
        TQuickViewPanel& panel = page.Add<TQuickViewPanel>(page);
        // Set before the first load, so IsQuickViewShown and QuickViewClose can already find the
        // panel during it.
        s_panel = &panel;
        s_action = action;
        panel.CreateViewer(fileView);
        const std::unique_ptr<filesources::TFile> file = fileView.CloneActiveFile();
        panel.FileViewChangeActiveFile(fileView, file.get());
    }
    catch (...)
    {
        if (action)
            action->SetEnabled(true);
        throw;
    }
    if (action)
    {
        action->SetEnabled(true);
        action->SetChecked(true);
    }
}

// Does nothing when no panel is open, so callers needn't ask first.
void QuickViewClose()
{
    TQuickViewPanel* panel = s_panel;
    if (!panel)
        return;
    // Both pointers are cleared before the panel is destroyed, so a call that comes back here in
    // the meantime finds nothing to close.
    s_panel = nullptr;
    framework::Action* action = s_action;
    s_action = nullptr;
    if (framework::Component* owner = panel->Owner())
        owner->DestroyComponent(*panel);
    if (action)
        action->SetChecked(false);
}

// Takes Tab only while a panel is shown; the key set to 0 tells the caller's further handling that
// nothing is left to do.
bool QuickViewSwallowsKey(uint16_t& key) noexcept
{
    if (key != kKeyTab || !IsQuickViewShown())
        return false;
    key = 0;
    return true;
}

} // namespace fileviews
