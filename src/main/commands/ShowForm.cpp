/*
 * Opens files in a viewer, editor or differ, choosing between a configured external program and
 * the window the services supply, and first copies files out of sources without direct access.
 * Outside functions are reached through one static services structure. Wait data ties the steps
 * together: it holds the temporary source, travels as a unique pointer with the window or the
 * waiting thread, and when Done is called on an editor's data, the changed files are sent back to
 * their source. Copies finish through listeners bound to raw pointers; such a listener takes its
 * object back and frees it, so it may run just once.
 */
#include "main/commands/ShowForm.h"

#include "filesources/FileProperty.h"
#include "filesources/FileSourceOperationKinds.h"
#include "foundation/PathUtils.h"
#include "foundation/PathVariables.h"
#include "foundation/RunningPrograms.h"
#include "main/commands/MainActions.h"
#include "main/commands/MainCommands.h"
#include "platform/rtl/Format.h"

#include <algorithm>
#include <utility>

namespace commands
{

using namespace filesources;

namespace
{

// The structure is static, so references held across a call stay valid even if the services are
// replaced meanwhile; they then see the new callbacks.
TShowFormServices& Services()
{
    static TShowFormServices services;
    return services;
}

const config::TExternalToolOptions& ToolOptions(config::TExternalTool tool)
{
    static const config::TExternalToolOptions s_none;
    const TShowFormServices& services = Services();
    // Without a tool table the default-constructed options are returned; they are static because
    // the result is a reference.
    return services.externalTools ? (*services.externalTools)[tool] : s_none;
}

std::string Quoted(std::string_view text)
{
    return "\"" + std::string(text) + "\"";
}

void AppendPiece(std::string& text, std::string_view piece)
{
    // The blank goes between pieces, so the first piece gets none in front.
    if (!text.empty())
        text += ' ';
    text += piece;
}

std::string Expanded(const std::string& text)
{
    const TShowFormServices& services = Services();
    return services.expandVariables ? services.expandVariables(text) : text;
}

void Warn(const std::string& text)
{
    if (Services().msgWarning)
        Services().msgWarning(text);
}

void ShowError(const std::string& text)
{
    if (Services().msgError)
        Services().msgError(text);
}

bool AskYes(const std::string& text)
{
    // Without the callback the answer counts as no.
    return Services().askYesNo && Services().askYesNo(text);
}

bool IsTempSource(const IFileSourceRef& source)
{
    return source && Services().isTempFileSource && Services().isTempFileSource(*source);
}

std::vector<std::string> FullNames(const TFiles& files)
{
    std::vector<std::string> names;
    for (int i = 0; i < files.GetCount(); ++i)
        names.push_back(files[i]->GetFullPath());
    return names;
}

// The window of a kind that is not built yet still ends its wait, as its window would on closing.
void ToolNotAvailable(std::unique_ptr<TWaitData> waitData)
{
    Warn(rsMsgNotAvailableYet.Str());
    if (waitData)
        TWaitData::Done(std::move(waitData));
}

// Starts the tool for the files on a thread that waits for its end; then, in the main thread, a
// tool that could not start reports why and ends the wait at once, one that ended within the edit
// wait time (it handed the file to an instance already running) shows the wait window, and any
// other ends the wait.
void StartExtToolWaitThread(config::TExternalTool tool, const std::vector<std::string>& files,
                            std::unique_ptr<TWaitData> waitData)
{
    TShowFormServices& services = Services();
    struct TJob
    {
        std::string commandLine;
        std::unique_ptr<TWaitData> waitData;
        int32_t waitTime = 0;
    };
    // Both lambdas share the job through a shared pointer. Capturing the unique pointer itself
    // would make them move-only, which std::function does not accept.
    auto job = std::make_shared<TJob>();
    // Built before the thread starts, so the thread does not touch the tool options or the
    // variable expansion.
    job->commandLine = ExtToolWaitCommandLine(ToolOptions(tool), files, services.expandVariables);
    job->waitData = std::move(waitData);
    // Milliseconds, since it is compared with the elapsed milliseconds of the process.
    job->waitTime = services.editWaitTime ? services.editWaitTime() : 2000;
    // If one of the three is missing, no program is started and the wait ends here, so the wait
    // data is not left without an owner.
    if (!services.startThread || !services.runToolProcess || !services.synchronize)
    {
        TWaitData::Done(std::move(job->waitData));
        return;
    }
    services.startThread(
        [job]
        {
            const TToolProcessResult result = Services().runToolProcess(job->commandLine);
            // Ending the wait can ask questions, show windows and start a copy, so it is handed to
            // the main thread instead of being done here.
            Services().synchronize(
                [job, result]
                {
                    // With a wait time of 2000, a tool that ended after 300 ms gets the wait
                    // window and one that ended after 5000 ms is done. A negative setting is
                    // raised to 0 before the cast; as an unsigned number it would be huge and
                    // would show the window each time. At 0 no elapsed time is smaller, so the
                    // window is not shown.
                    if (!result.started)
                    {
                        ShowError(Services().errorText ? Services().errorText(result.error)
                                                       : std::to_string(result.error));
                        TWaitData::Done(std::move(job->waitData));
                    }
                    else if (result.elapsedMilliseconds < static_cast<uint64_t>(std::max(job->waitTime, 0)))
                        TWaitData::ShowWaitForm(std::move(job->waitData));
                    else
                        TWaitData::Done(std::move(job->waitData));
                });
        });
}

// The external viewer on the first file; the temporary source goes, in the main thread, when it ends.
void StartViewerWaitThread(const std::vector<std::string>& files, const IFileSourceRef& tempFileSource)
{
    // One external viewer is waited for, so just the first name is used. The list must not be
    // empty, which ShowViewerByGlobList makes sure of.
    StartExtToolWaitThread(config::etViewer, {files.front()}, std::make_unique<TViewerWaitData>(tempFileSource));
}

} // namespace

// Replaces all callbacks together; MutableShowFormServices is the way to change one and keep the
// others.
void SetShowFormServices(TShowFormServices services)
{
    Services() = std::move(services);
}

const TShowFormServices& ShowFormServices()
{
    return Services();
}

TShowFormServices& MutableShowFormServices()
{
    return Services();
}

// --- Wait data ------------------------------------------------------------------------------------

void TWaitData::ShowWaitForm(std::unique_ptr<TWaitData> waitData)
{
    if (!waitData)
        return;
    // The reference is taken before the pointer moves into the parameter. The object then owns
    // itself through that parameter and may be gone when the call returns, so nothing may use it
    // afterwards.
    TWaitData& object = *waitData;
    object.DoShowWaitForm(std::move(waitData));
}

// Ends the wait by giving the object ownership of itself: an override that does not pass the
// pointer on frees the object when it returns. Null is accepted, so callers without wait data need
// no test.
void TWaitData::Done(std::unique_ptr<TWaitData> waitData)
{
    if (!waitData)
        return;
    TWaitData& object = *waitData;
    object.DoDone(std::move(waitData));
}

// Without a queue the window is shown at once, before this call returns.
void TWaitData::ShowWindowAsync(std::function<void()> show)
{
    if (Services().queueAsyncCall)
        Services().queueAsyncCall(std::move(show));
    else
        show();
}

TViewerWaitData::TViewerWaitData(IFileSourceRef tempFileSource)
    : m_tempFileSource(std::move(tempFileSource))
{
}

// Takes what the later comparison needs from a finished copy-out. The file list is a clone, so the
// caller may destroy the operation afterwards.
std::unique_ptr<TEditorWaitData> TEditorWaitData::Create(const TFileSourceCopyOperation& copyOut, bool modal)
{
    std::unique_ptr<TEditorWaitData> waitData(new TEditorWaitData());
    waitData->m_tempFileSource = copyOut.TargetFileSource();
    waitData->m_sourceFileSource = copyOut.SourceFileSource();
    waitData->m_sourcePath = copyOut.SourceFiles().GetPath();
    waitData->m_modal = modal;
    waitData->m_files = copyOut.SourceFiles().Clone();
    // The cloned entries still name the files in the source; rebasing makes them name the copies
    // in the temporary folder.
    foundation::RebaseFileList(copyOut.TargetPath(), *waitData->m_files);
    const TShowFormServices& services = Services();
    for (int i = 0; i < waitData->m_files->GetCount(); ++i)
    {
        const std::optional<int64_t> age =
            services.fileAge ? services.fileAge((*waitData->m_files)[i]->GetFullPath()) : std::nullopt;
        // One entry is stored per file, so both lists share their indexes. A time that could not
        // be read is kept as -1, and a real time found later then differs from it and counts as a
        // change.
        waitData->m_fileTimes.push_back(age.value_or(-1));
    }
    // A single file gets the size of its temporary copy on disk; in longer lists the entries keep
    // the sizes they were cloned with.
    if (waitData->m_files->GetCount() == 1 && services.fileSize)
    {
        TFile& file = *(*waitData->m_files)[0];
        file.SetSizeProperty(TFileSizeProperty::CreateWithSize(services.fileSize(file.GetFullPath())));
    }
    return waitData;
}

// Gives the path below the temporary root, so that a message names a file in a subfolder together
// with that folder.
std::string TEditorWaitData::RelativeName(const TFile& file) const
{
    return foundation::StripBasePath(m_tempFileSource ? m_tempFileSource->GetCurrentRootDir() : std::string(),
                                     file.GetFullPath());
}

std::string TEditorWaitData::FileNamesText() const
{
    std::string text;
    for (int i = 0; i < m_files->GetCount(); ++i)
    {
        if (i > 0)
            text += ", ";
        text += RelativeName(*(*m_files)[i]);
    }
    return text;
}

std::string TEditorWaitData::TargetLocation() const
{
    // Some paths already begin with the source's address, and it must not appear twice. With the
    // address "arc.zip", the path "arc.zip\dir\" is returned unchanged, while "\dir\" becomes
    // "arc.zip\dir\".
    const std::string address = m_sourceFileSource ? m_sourceFileSource->GetCurrentAddress() : std::string();
    if (!address.empty() && m_sourcePath.starts_with(address))
        return m_sourcePath;
    return address + m_sourcePath;
}

void TEditorWaitData::DoShowWaitForm(std::unique_ptr<TWaitData> self)
{
    const TShowFormServices& services = Services();
    // With no window to wait in, the wait ends at once and the files are compared right away.
    if (!services.showTempFileWaitForm)
    {
        Done(std::move(self));
        return;
    }
    // The arguments may be evaluated in any order; moving self into the parameter does not destroy
    // the object, so its texts and members can still be read.
    services.showTempFileWaitForm(nullptr, FileNamesText(), TargetLocation(), std::move(self), m_modal);
}

// Runs after DoDone has dropped the unchanged files, so the question lists the full temporary
// paths of changed ones alone. A yes asks the services to keep the folder, where the edited copies
// are then the user's to collect.
void TEditorWaitData::AskKeepChangedFiles()
{
    std::string text = rsMsgCouldNotCopyBackward.Str();
    for (int i = 0; i < m_files->GetCount(); ++i)
        text += "\n" + (*m_files)[i]->GetFullPath();
    if (AskYes(text) && m_tempFileSource && Services().keepTempFolder)
        Services().keepTempFolder(*m_tempFileSource);
}

void TEditorWaitData::DoDone(std::unique_ptr<TWaitData> self)
{
    const TShowFormServices& services = Services();
    // With no callback for the setting, automatic copying is taken as on and changed files go back
    // without a question.
    const bool autoCopy = !services.autoCopyBackward || services.autoCopyBackward();
    // Runs backwards because entries are deleted on the way; going forwards, each deletion would
    // shift the next file into the index just handled.
    for (int i = m_files->GetCount() - 1; i >= 0; --i)
    {
        TFile& file = *(*m_files)[i];
        const std::optional<int64_t> now = services.fileAge ? services.fileAge(file.GetFullPath()) : std::nullopt;
        bool copyBack = false;
        // A difference in either direction is a change: with 100 recorded, both 90 and 120 qualify
        // and 100 does not. A file that no longer has a time, such as a deleted one, is not copied
        // back.
        if (now && *now != m_fileTimes[static_cast<size_t>(i)])
            copyBack = autoCopy ||
                       AskYes(rtl::Format(rsMsgCopyBackward.Text(), {RelativeName(file)}) + "\n\n" + TargetLocation());
        if (copyBack)
        {
            // The entry was cloned from the source and still carries the old time, so it is given
            // the time of the edited copy before the copy-in is created.
            file.SetModificationTimeProperty(
                TFileModificationDateTimeProperty::CreateFromFileTime(static_cast<uint64_t>(*now)));
        }
        else
        {
            m_files->Delete(i);
            // Must go together with the deletion above, or the remaining times would belong to the
            // wrong files.
            m_fileTimes.erase(m_fileTimes.begin() + i);
        }
    }
    // Nothing changed, or the user declined each file: self goes out of scope and frees the wait
    // data.
    if (m_files->GetCount() == 0)
        return;
    // A source that cannot take files, or a multi-archive source, falls through to the question
    // about keeping the temporary files.
    if (m_sourceFileSource && m_sourceFileSource->GetOperationsTypes().Contains(fsoCopyIn) &&
        !(services.isMultiArchive && services.isMultiArchive(*m_sourceFileSource)))
    {
        std::unique_ptr<TFileSourceOperation> copyIn =
            m_sourceFileSource->CreateCopyInOperation(m_tempFileSource, *m_files, m_sourcePath);
        // The callback that fits the mode is tested before ownership is given away. If it is
        // missing, the operation is destroyed unused and the question below is asked.
        if (copyIn && (m_modal ? services.addOperationModal : services.addOperation))
        {
            if (services.setOverwrite)
                services.setOverwrite(*copyIn);
            // Recorded before the operation starts, as the number OnCopyBackStopped compares the
            // copied files with.
            m_copyBackCount = m_files->GetCount();
            // Added before the operation is handed over, because a modal one may run to its stop
            // within that call.
            copyIn->AddStateChangedListener(
                {fsosStopped}, TFileSourceOperationStateChangedNotify::Bind<&TEditorWaitData::OnCopyBackStopped>(this));
            // The operation's listener owns the wait data from here on.
            self.release();
            // Once the operation is handed over the listener may already have deleted this object,
            // so the mode is read first and no member is touched after the call.
            if (m_modal)
                services.addOperationModal(std::move(copyIn));
            else
                services.addOperation(std::move(copyIn));
            return;
        }
    }
    AskKeepChangedFiles();
}

void TEditorWaitData::OnCopyBackStopped(TFileSourceOperation& operation, TFileSourceOperationState)
{
    // Takes back the ownership that DoDone released, so the wait data is freed on leaving.
    std::unique_ptr<TEditorWaitData> self(this);
    // Stays 0 if the operation is no copy operation. At least one file was sent, so the question
    // is then asked rather than a success assumed.
    int64_t doneFiles = 0;
    if (const auto* copy = dynamic_cast<const TFileSourceCopyOperation*>(&operation))
        doneFiles = copy->RetrieveStatistics().DoneFiles;
    // The operation's own total drops the files it skipped after an error: count against what it got.
    if (operation.GetResult() != fsorFinished || doneFiles < m_copyBackCount)
        AskKeepChangedFiles();
}

// Either part may be null, as when one of two compared files was already local; the static
// ShowWaitForm and Done ignore a null part.
TWaitDataDouble::TWaitDataDouble(std::unique_ptr<TWaitData> first, std::unique_ptr<TWaitData> second)
    : m_first(std::move(first))
    , m_second(std::move(second))
{
}

void TWaitDataDouble::DoShowWaitForm(std::unique_ptr<TWaitData>)
{
    // Both parts are moved out, so the unnamed parameter frees an empty wrapper at the end. Each
    // part then goes its own way, with its own window.
    ShowWaitForm(std::move(m_first));
    ShowWaitForm(std::move(m_second));
}

void TWaitDataDouble::DoDone(std::unique_ptr<TWaitData>)
{
    // The two sides end one after the other, so questions about the first come before those about
    // the second.
    Done(std::move(m_first));
    Done(std::move(m_second));
}

void TViewerModeData::OnCopyFinished(TFileSourceOperation& operation, TFileSourceOperationState)
{
    // The listener owns this object from here, so it is freed on each way out. A failed or empty
    // copy returns without opening a viewer.
    std::unique_ptr<TViewerModeData> self(this);
    const auto* copy = dynamic_cast<const TFileSourceCopyOperation*>(&operation);
    if (!copy || operation.GetResult() != fsorFinished || copy->SourceFiles().GetCount() == 0)
        return;
    std::unique_ptr<TFiles> files = copy->SourceFiles().Clone();
    foundation::RebaseFileList(copy->TargetPath(), *files);
    // The target source is passed on as wait data, which keeps the temporary copy referenced while
    // the viewer has it.
    ShowViewer({(*files)[0]->GetFullPath()}, Mode, std::make_unique<TViewerWaitData>(copy->TargetFileSource()));
}

// --- Command lines --------------------------------------------------------------------------------

std::string ExtToolParameters(const config::TExternalToolOptions& tool, std::string_view fileName)
{
    // Parameters that contain "%p" or "%f" place the file themselves and are returned unchanged.
    // Otherwise the marker and the quoted name are added: "-n" with C:\a.txt becomes -n, the
    // marker, then "C:\a.txt". DropPlaceholderStopMarker takes the marker out again.
    std::string parameters = tool.Parameters;
    if (parameters.find("%p") == std::string::npos && parameters.find("%f") == std::string::npos)
    {
        AppendPiece(parameters, kPlaceholderStopMarker);
        AppendPiece(parameters, Quoted(fileName));
    }
    return parameters;
}

std::string ExtDifferParameters(const config::TExternalToolOptions& differ, const std::vector<std::string>& names)
{
    // Unlike ExtToolParameters, the names are added whatever placeholders the parameters contain.
    std::string parameters = differ.Parameters;
    AppendPiece(parameters, kPlaceholderStopMarker);
    for (const std::string& name : names)
        AppendPiece(parameters, Quoted(name));
    return parameters;
}

std::string ExtToolWaitCommandLine(const config::TExternalToolOptions& tool, const std::vector<std::string>& files,
                                   const std::function<std::string(const std::string&)>& expandVariables)
{
    // Just the program path is expanded. The names follow without the marker, since this line goes
    // to the process directly: the path C:\ed.exe, the parameters -w and the file C:\a.txt give
    // "C:\ed.exe" -w "C:\a.txt".
    std::string program = expandVariables ? expandVariables(tool.Path) : tool.Path;
    std::string parameters = tool.Parameters;
    for (const std::string& file : files)
        AppendPiece(parameters, Quoted(file));
    if (tool.RunInTerminal)
    {
        program = Quoted(program);
        // The names reach the terminal's interpreter escaped, so that '%', '&' and '^' in them stay text.
        foundation::BuildTerminalCommand(program, parameters, false);
        return foundation::CommandLineOf(program, parameters);
    }
    return Quoted(program) + (parameters.empty() ? std::string() : " " + parameters);
}

// Removes each marker with one neighbouring blank, so that the pieces beside it neither merge nor
// end up two blanks apart. Writing M for the marker, "a M b" becomes "a b" and "M b" becomes "b".
std::string DropPlaceholderStopMarker(std::string_view parameters)
{
    std::string text(parameters);
    for (size_t at = text.find(kPlaceholderStopMarker); at != std::string::npos;
         at = text.find(kPlaceholderStopMarker, at))
    {
        // The marker stands as a piece of its own: one blank beside it goes with it.
        size_t from = at;
        size_t length = kPlaceholderStopMarker.size();
        // The blank in front is preferred; the one behind is taken when there is none in front, as
        // at the start of the text.
        if (from > 0 && text[from - 1] == ' ')
        {
            --from;
            ++length;
        }
        else if (from + length < text.size() && text[from + length] == ' ')
            ++length;
        text.erase(from, length);
        // The search goes on from where the marker was cut, so a marker that followed directly is
        // found as well.
        at = from;
    }
    return text;
}

bool RunExtTool(const config::TExternalToolOptions& tool, const std::string& fileName)
{
    // Without the callback the result is false and nothing is started.
    const TShowFormServices& services = Services();
    return services.processExtCommand && services.processExtCommand(tool.Path, ExtToolParameters(tool, fileName), {},
                                                                    nullptr, tool.RunInTerminal, tool.KeepTerminalOpen);
}

bool RunExtDiffer(const std::vector<std::string>& names)
{
    const TShowFormServices& services = Services();
    const config::TExternalToolOptions& differ = ToolOptions(config::etDiffer);
    // The program path is expanded and quoted here, while RunExtTool passes the stored path as it
    // is.
    return services.processExtCommand &&
           services.processExtCommand(Quoted(Expanded(differ.Path)), ExtDifferParameters(differ, names), {}, nullptr,
                                      differ.RunInTerminal, differ.KeepTerminalOpen);
}

// --- Opening files --------------------------------------------------------------------------------

bool IsExternalToolEnabled(config::TExternalTool tool)
{
    return ToolOptions(tool).Enabled;
}

// The wait data goes to the viewer, which then has to end it; with no viewer, ToolNotAvailable
// ends it instead.
void ShowViewer(std::vector<std::string> fileNames, int forcedMode, std::unique_ptr<TWaitData> waitData)
{
    if (Services().showViewer)
        Services().showViewer(std::move(fileNames), forcedMode, std::move(waitData));
    else
        ToolNotAvailable(std::move(waitData));
}

// For a file that is already local: there is no temporary source to hold, so nothing waits for the
// viewer to close.
void ShowViewerByGlob(const std::string& fileName)
{
    if (IsExternalToolEnabled(config::etViewer))
        RunExtTool(ToolOptions(config::etViewer), fileName);
    else
        ShowViewer({fileName}, vfmConfigured, nullptr);
}

void ShowViewerByGlobList(const std::vector<std::string>& fileNames, const IFileSourceRef& fileSource)
{
    if (fileNames.empty())
        return;
    const bool temporary = IsTempSource(fileSource);
    if (IsExternalToolEnabled(config::etViewer))
    {
        // A temporary source must outlive the program that reads from it, so this way waits for
        // one process on the first file. Local files need no waiting and get one process each.
        if (temporary)
            StartViewerWaitThread(fileNames, fileSource);
        else
            for (const std::string& name : fileNames)
                RunExtTool(ToolOptions(config::etViewer), name);
        return;
    }
    // Stays null for a local source; for a temporary one the wait data holds the source while the
    // viewer shows its files.
    std::unique_ptr<TWaitData> waitData;
    if (temporary)
        waitData = std::make_unique<TViewerWaitData>(fileSource);
    ShowViewer(fileNames, vfmConfigured, std::move(waitData));
}

void ShowEditorByGlob(const std::string& fileName)
{
    if (IsExternalToolEnabled(config::etEditor))
        RunExtTool(ToolOptions(config::etEditor), fileName);
    else if (Services().showEditor)
        Services().showEditor(fileName, nullptr);
    else
        ToolNotAvailable(nullptr);
}

void ShowEditorByGlobWaitData(std::unique_ptr<TEditorWaitData> waitData)
{
    // An empty list frees the wait data without Done, since there is no file to compare.
    if (!waitData || waitData->Files().GetCount() == 0)
        return;
    // Copied out before the wait data is moved, because the list belongs to it. Just the first
    // file is opened, yet the wait data still checks all its files at the end.
    const std::string first = waitData->Files()[0]->GetFullPath();
    if (IsExternalToolEnabled(config::etEditor))
        StartExtToolWaitThread(config::etEditor, {first}, std::move(waitData));
    else if (Services().showEditor)
        Services().showEditor(first, std::move(waitData));
    else
        ToolNotAvailable(std::move(waitData));
}

void ShowDifferByGlob(const std::string& left, const std::string& right)
{
    if (IsExternalToolEnabled(config::etDiffer))
        RunExtDiffer({left, right});
    else if (Services().showDiffer)
        Services().showDiffer(left, right, nullptr, false);
    else
        ToolNotAvailable(nullptr);
}

void ShowDifferByGlobList(const std::vector<std::string>& names, std::unique_ptr<TWaitData> waitData, bool modal)
{
    if (names.size() < 2)
    {
        // With fewer than two names nothing can be compared, but the wait data still has to be
        // ended.
        TWaitData::Done(std::move(waitData));
        return;
    }
    // An external differ gets every name: it may compare three files at once.
    if (IsExternalToolEnabled(config::etDiffer))
    {
        // A thread is needed only where copies wait for the tool to close; without wait data the
        // program is simply started. The modal flag has no effect on an external differ.
        if (waitData)
            StartExtToolWaitThread(config::etDiffer, names, std::move(waitData));
        else
            RunExtDiffer(names);
    }
    else if (Services().showDiffer)
        Services().showDiffer(names[0], names[1], std::move(waitData), modal);
    else
        ToolNotAvailable(std::move(waitData));
}

// Makes the files reachable by a local path. prLocal means that the names in `files` can be used
// now, prCopying that the listener will be told when the copy stops, and prFailed that the error
// was already passed to the message callbacks and the listener will not be called.
TPrepareResult PrepareFilesForTool(const IFileSourceRef& fileSource, TFiles& files,
                                   TFileSourceOperationStateChangedNotify listener, bool modal)
{
    const TFileSourceProperties properties = fileSource->GetProperties();
    // Tested before direct access, so a source with both properties still has its entries
    // translated to the files they link to.
    if (properties.Contains(fspLinksToLocalFiles))
    {
        for (int i = 0; i < files.GetCount(); ++i)
        {
            std::string localName;
            // The path is replaced in the caller's own list; an entry without a local name keeps
            // the path it had.
            if (fileSource->GetLocalName(*files[i], localName))
                files[i]->SetFullPath(localName);
        }
        return prLocal;
    }
    if (properties.Contains(fspDirectAccess))
        return prLocal;
    const TShowFormServices& services = Services();
    if (fileSource->GetOperationsTypes().Contains(fsoCopyOut) && services.createTempFileSource)
    {
        std::string errorText;
        const IFileSourceRef temporary = services.createTempFileSource(errorText);
        if (!temporary)
        {
            ShowError(errorText);
            return prFailed;
        }
        // The operation is created from a clone, which keeps the caller's list out of the copy.
        const std::unique_ptr<TFiles> copied = files.Clone();
        std::unique_ptr<TFileSourceOperation> copyOut =
            fileSource->CreateCopyOutOperation(temporary, *copied, temporary->GetCurrentRootDir());
        if (copyOut && (modal ? services.addOperationModal : services.addOperation))
        {
            if (services.prepareCopyOut)
                services.prepareCopyOut(*copyOut);
            // The listener has to be in place before the operation is handed over: a modal one may
            // stop before that call returns.
            copyOut->AddStateChangedListener({fsosStopped}, listener);
            if (modal)
                services.addOperationModal(std::move(copyOut));
            else
                services.addOperation(std::move(copyOut));
            return prCopying;
        }
    }
    // Reached also when the source made no operation or the callback to run it is missing, not
    // just when copying out is unsupported.
    Warn(rsMsgErrNotSupported.Str());
    return prFailed;
}

namespace
{

// Prepares one source's files; frees itself when the callback has run.
class TToolDataPreparator
{
public:
    TToolDataPreparator(TToolDataCallback callback, bool reportFailure)
        : m_callback(std::move(callback))
        , m_reportFailure(reportFailure)
    {
    }

    static void Start(std::unique_ptr<TToolDataPreparator> self, const IFileSourceRef& fileSource, TFiles& files)
    {
        // The reference stays usable after self gives up ownership. The listener is bound to this
        // address but is attached only on the prCopying way, so in the other cases the object can
        // be freed on return.
        TToolDataPreparator& preparator = *self;
        switch (PrepareFilesForTool(
            fileSource, files,
            TFileSourceOperationStateChangedNotify::Bind<&TToolDataPreparator::OnCopyStopped>(&preparator), false))
        {
        case prFailed:
            // An empty name list is how the callback learns of a failure; without reportFailure it
            // is not called at all.
            if (preparator.m_reportFailure)
                preparator.m_callback({}, nullptr, false);
            break;
        case prLocal:
            preparator.m_callback(FullNames(files), nullptr, false);
            break;
        case prCopying:
            self.release(); // the copy's listener owns it now
            break;
        }
    }

private:
    void OnCopyStopped(TFileSourceOperation& operation, TFileSourceOperationState)
    {
        std::unique_ptr<TToolDataPreparator> self(this);
        const auto* copy = dynamic_cast<const TFileSourceCopyOperation*>(&operation);
        if (copy && operation.GetResult() == fsorFinished)
        {
            std::unique_ptr<TEditorWaitData> waitData = TEditorWaitData::Create(*copy, false);
            // Taken before the wait data is moved into the callback, since the names are read from
            // its list.
            const std::vector<std::string> names = FullNames(waitData->Files());
            m_callback(names, std::move(waitData), false);
        }
        else if (m_reportFailure)
            m_callback({}, nullptr, false);
    }

    TToolDataCallback m_callback;
    bool m_reportFailure;
};

// Prepares two sides one after the other and calls back once both are done; frees itself then.
class TToolDataPreparator2
{
public:
    TToolDataPreparator2(TToolDataCallback callback, bool reportFailure, bool modal)
        : m_callback(std::move(callback))
        , m_reportFailure(reportFailure)
        , m_modal(modal)
    {
    }

    static void Start(std::unique_ptr<TToolDataPreparator2> self, const IFileSourceRef& source1, TFiles& files1,
                      const IFileSourceRef& source2, TFiles& files2)
    {
        // Released before the first copy starts, because a modal copy can stop, and its listener
        // run, before PrepareFilesForTool returns.
        TToolDataPreparator2* preparator = self.release();
        // Set for both sides in advance. If the first side stops at once, the count falls from 2
        // to 1, so Finish cannot run and free the object before the second side has been started.
        preparator->m_pending = 2;
        switch (PrepareFilesForTool(source1, files1, Listener<&TToolDataPreparator2::OnFirstStopped>(preparator),
                                    preparator->m_modal))
        {
        case prFailed:
            // Nothing else started: the second side is not tried.
            preparator->m_failed = true;
            preparator->m_pending = 0;
            // Finish deletes the object, so the method has to leave at once.
            preparator->Finish();
            return;
        case prLocal:
            preparator->m_list1 = FullNames(files1);
            --preparator->m_pending;
            break;
        case prCopying:
            break;
        }
        // A modal first copy may have finished already; the second side is still ours to start.
        switch (PrepareFilesForTool(source2, files2, Listener<&TToolDataPreparator2::OnSecondStopped>(preparator),
                                    preparator->m_modal))
        {
        case prFailed:
            // The first side may still be copying. Its listener needs this object, so the failure
            // is just noted and the count lowered; whichever side ends last calls Finish.
            preparator->m_failed = true;
            preparator->SideDone();
            break;
        case prLocal:
            preparator->m_list2 = FullNames(files2);
            // May run Finish and delete the object, so nothing after this touches it.
            preparator->SideDone();
            break;
        case prCopying:
            break;
        }
    }

private:
    template <auto Member> static TFileSourceOperationStateChangedNotify Listener(TToolDataPreparator2* object)
    {
        return TFileSourceOperationStateChangedNotify::Bind<Member>(object);
    }

    void SideStopped(TFileSourceOperation& operation, std::vector<std::string>& list,
                     std::unique_ptr<TWaitData>& waitData)
    {
        const auto* copy = dynamic_cast<const TFileSourceCopyOperation*>(&operation);
        // After a failure the other side's copy is not turned into wait data, but the count below
        // still has to fall, or the object would never be freed.
        if (!m_failed)
        {
            if (!copy || operation.GetResult() != fsorFinished)
                m_failed = true;
            else
            {
                std::unique_ptr<TEditorWaitData> made = TEditorWaitData::Create(*copy, m_modal);
                // The names are read while the wait data still has its own type; the member it
                // moves to is the base type, which is declared without a file list here.
                list = FullNames(made->Files());
                waitData = std::move(made);
            }
        }
        SideDone();
    }
    void OnFirstStopped(TFileSourceOperation& operation, TFileSourceOperationState)
    {
        SideStopped(operation, m_list1, m_wait1);
    }
    void OnSecondStopped(TFileSourceOperation& operation, TFileSourceOperationState)
    {
        SideStopped(operation, m_list2, m_wait2);
    }
    void SideDone()
    {
        // Callers must treat this as their last step, since Finish frees the object.
        if (--m_pending == 0)
            Finish();
    }
    void Finish()
    {
        // Takes the ownership that Start released, so both the failed and the successful way free
        // the object.
        std::unique_ptr<TToolDataPreparator2> self(this);
        if (m_failed)
        {
            // A side copied before the other failed is not used: its copy goes unchanged.
            m_wait1.reset();
            // Resetting skips Done, so no comparison is made and no question asked for files that
            // no tool has opened.
            m_wait2.reset();
            if (m_reportFailure)
                m_callback({}, nullptr, m_modal);
            return;
        }
        // The first side's names come first, and ShowDifferByGlobList relies on that order when it
        // takes names[0] and names[1] as left and right.
        std::vector<std::string> names = m_list1;
        names.insert(names.end(), m_list2.begin(), m_list2.end());
        std::unique_ptr<TWaitData> waitData;
        // If both sides were local there is nothing to wait for and the callback gets null. If one
        // was copied, the pair is made with a null half.
        if (m_wait1 || m_wait2)
            waitData = std::make_unique<TWaitDataDouble>(std::move(m_wait1), std::move(m_wait2));
        m_callback(names, std::move(waitData), m_modal);
    }

    TToolDataCallback m_callback;
    bool m_reportFailure;
    bool m_modal;
    int m_pending = 0;
    bool m_failed = false;
    std::vector<std::string> m_list1, m_list2;
    std::unique_ptr<TWaitData> m_wait1, m_wait2;
};

std::unique_ptr<TFiles> OneFileList(const TFile& file)
{
    // The entry is a clone because PrepareFilesForTool may rewrite its path, and the caller's file
    // is const.
    auto files = std::make_unique<TFiles>(file.GetPath());
    files->Add(file.Clone());
    return files;
}

} // namespace

void PrepareToolFiles(const IFileSourceRef& fileSource, TFiles& files, TToolDataCallback callback, bool reportFailure)
{
    // For a source of links to local files the paths in the caller's list are changed; for a copy,
    // the callback runs later, after this function has returned.
    TToolDataPreparator::Start(std::make_unique<TToolDataPreparator>(std::move(callback), reportFailure), fileSource,
                               files);
}

void PrepareToolData(const IFileSourceRef& fileSource1, const TFile& file1, const IFileSourceRef& fileSource2,
                     const TFile& file2, TToolDataCallback callback, bool modal)
{
    // These lists end with this function although copies may still run; the preparator keeps names
    // as strings and takes the copied files from the operation. A failure of either side reaches
    // the callback as an empty list.
    const std::unique_ptr<TFiles> files1 = OneFileList(file1);
    const std::unique_ptr<TFiles> files2 = OneFileList(file2);
    TToolDataPreparator2::Start(std::make_unique<TToolDataPreparator2>(std::move(callback), true, modal), fileSource1,
                                *files1, fileSource2, *files2);
}

bool ShowFileExecuteYourSelf(const IFileSourceRef& fileSource, const std::string& currentPath, const TFile& file,
                             bool withAll)
{
    const TShowFormServices& services = Services();
    // All four callbacks are needed to copy, wait and start, so the test comes before a temporary
    // folder is made.
    if (!services.createTempFileSource || !services.executeOperation || !services.showTempFileWaitForm ||
        !services.executeFileByVerb)
        return false;
    std::string errorText;
    const IFileSourceRef temporary = services.createTempFileSource(errorText);
    if (!temporary)
    {
        ShowError(errorText);
        return false;
    }
    const std::string tempRoot = temporary->GetCurrentRootDir();
    std::string fileName;
    std::unique_ptr<TFiles> files;
    if (withAll)
    {
        fileName = tempRoot + foundation::StripLeadingBackslash(file.GetFullPath());
        files = fileSource->GetFiles(fileSource->GetRootDir(file.GetPath()));
    }
    else
    {
        fileName = tempRoot + file.GetName();
        files = std::make_unique<TFiles>(currentPath);
        files->Add(file.Clone());
    }
    if (!files)
        return false;
    std::unique_ptr<TFileSourceOperation> copyOut = fileSource->CreateCopyOutOperation(temporary, *files, tempRoot);
    // The wait data is built from a copy operation's source and target, so another type of
    // operation is refused before it runs.
    const auto* copy = dynamic_cast<const TFileSourceCopyOperation*>(copyOut.get());
    if (!copy)
        return false;
    // The result is read right after this, so the callback has to return after the operation has
    // ended.
    services.executeOperation(*copyOut);
    // A copy that stopped half-way leaves nothing fit to run.
    if (copyOut->GetResult() != fsorFinished)
        return false;
    // Done before the file is started: the times recorded here must be those of the untouched
    // copies, or changes the program makes early would be missed. The returned pointer may be null
    // and is not owned here.
    IWaitForm* form =
        services.showTempFileWaitForm(temporary, file.GetName(), fileSource->GetCurrentAddress() + currentPath,
                                      TEditorWaitData::Create(*copy, false), false);
    // The wait data holds its own clone of the list, so the operation can go; `copy` points into
    // it and must not be used from here on.
    copyOut.reset();
    // A file copied alone lies at the temporary root, not under its folder's path.
    const std::string workingDirectory =
        withAll ? tempRoot + foundation::ExtractDirPart(foundation::StripLeadingBackslash(file.GetFullPath()))
                : tempRoot;
    const bool opened = services.executeFileByVerb("open", fileName, workingDirectory);
    // Nothing was started that the user could finish with, so the wait window is closed here
    // rather than left open.
    if (!opened && form)
        form->CloseWaitForm();
    return opened;
}

} // namespace commands
