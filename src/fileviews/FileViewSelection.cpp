// The selection of a view: the Selected flag of its shown files, set one by one, by range, by mask,
// template or attributes, by the cursor file, or from a saved list; and the file lists that commands
// take from it, with the folder sizes of the space calculator.
#include "config/FileServices.h"
#include "fileviews/FileView.h"
#include "fileviews/FileViewSettings.h"
#include "foundation/FilePrimitives.h"
#include "foundation/Masks.h"
#include "foundation/PathUtils.h"
#include "platform/framework/Dialogs.h"
#include "platform/rtl/StringList.h"

#include <unordered_set>

namespace fileviews
{

namespace
{

// True for an entry whose name does not count as valid, which this code treats as the way up
// rather than as a file. An entry without a file gives false, so callers that go on to use the
// file must test FSFile() themselves.
bool IsParentEntry(const TDisplayFile& file)
{
    return file.FSFile() && !file.FSFile()->IsNameValid();
}

// A file without attributes passes only where nothing is asked of them.
bool AttributesPass(const TDisplayFile& file, const filesources::TFindFileAttrsChecks& checks)
{
    const filesources::TFileAttributesProperty* attributes =
        file.FSFile() ? file.FSFile()->GetAttributesProperty() : nullptr;
    if (attributes == nullptr)
        return checks.empty();
    return filesources::CheckFileAttributes(checks, attributes->GetAttributes());
}

bool IsDirectoryFile(const filesources::TFile& file)
{
    return file.IsDirectory() || file.IsLinkToDirectory();
}

} // namespace

// Only selecting is refused for a null file or the parent entry; clearing the flag goes through
// for any entry, so a stray mark can always be removed. The notification goes out even when the
// flag already had the wanted value.
void TFileView::MarkFile(TDisplayFile* file, bool select, bool notify)
{
    if (file == nullptr || (select && (file->FSFile() == nullptr || IsParentEntry(*file))))
        return;
    file->Selected = select;
    if (notify)
        Notify(vnSelectionChanged);
}

void TFileView::InvertFileSelection(TDisplayFile* file, bool notify)
{
    if (file != nullptr)
        MarkFile(file, !file->Selected, notify);
}

// Both ends are inclusive and clamped to the list: with five files, -3 to 10 marks 0 to 4. A start
// beyond the end marks nothing, and so does an empty list, whose last index is -1.
void TFileView::MarkFiles(int fromIndex, int toIndex, bool select)
{
    BeginUpdate();
    const int first = std::max(fromIndex, 0);
    const int last = std::min(toIndex, m_files.Count() - 1);
    for (int i = first; i <= last; ++i)
        MarkFile(m_files[i], select);
    EndUpdate();
}

void TFileView::MarkFiles(bool select)
{
    MarkFiles(0, m_files.Count() - 1, select);
}

// `mark` both tests a file and sets its flag, returning whether the file matched. It may use
// FSFile() unchecked, since entries without a file and the parent entry are filtered out first.
// However many files match, listeners get one notification, sent before the update block closes; a
// match counts even if its flag stays the same.
template <class Mark> void TFileView::MarkMatching(Mark mark)
{
    bool matched = false;
    BeginUpdate();
    for (TDisplayFile* file : m_files.List())
        if (file->FSFile() && !IsParentEntry(*file) && mark(*file))
            matched = true;
    if (matched)
        Notify(vnSelectionChanged);
    EndUpdate();
}

// Mode 0 selects, 1 unselects and any other value inverts the files that pass the checks. Unlike
// MarkMatching, this notifies only when at least one flag really changed.
void TFileView::MarkFilesWithAttributes(int mode, const filesources::TFindFileAttrsChecks& checks)
{
    bool changed = false;
    for (TDisplayFile* file : m_files.List())
    {
        if (!file->FSFile() || IsParentEntry(*file) || !AttributesPass(*file, checks))
            continue;
        const bool select = mode == 0 ? true : mode == 1 ? false : !file->Selected;
        // Compared before the assignment below, which would otherwise hide the difference.
        changed |= file->Selected != select;
        file->Selected = select;
    }
    if (changed)
        Notify(vnSelectionChanged);
}

void TFileView::MarkFilesWithAttributes(int mode, const std::optional<std::string>& pattern)
{
    MarkFilesWithAttributes(mode, filesources::AttributesPatternToChecks(
                                      pattern ? *pattern : FileViewSettings().markDefaultWantedAttribute));
}

void TFileView::MarkGroup(std::string_view mask, bool select, std::optional<bool> caseSensitive,
                          std::optional<bool> ignoreAccents, std::optional<bool> windowsInterpretation,
                          const filesources::TFindFileAttrsChecks* checks)
{
    // A search template decides alone: the case, accent and Windows options and the attribute
    // checks apply only to plain masks. The template is looked up by the mask without its first
    // character, and an unknown name leaves the selection untouched.
    if (config::IsMaskSearchTemplate(mask))
    {
        const config::ISearchTemplateList* templates = FileViewServices().searchTemplates;
        const config::ISearchTemplate* found = templates ? templates->TemplateByName(mask.substr(1)) : nullptr;
        if (!found)
            return;
        MarkMatching(
            [&](TDisplayFile& file)
            {
                if (!found->CheckFile(TFileInfo(*file.FSFile())))
                    return false;
                file.Selected = select;
                return true;
            });
        return;
    }
    const config::TMainSettings& settings = FileViewSettings();
    foundation::TMaskOptions options = 0;
    // For each option the caller's value wins, including an explicit false; the setting counts
    // only when nothing was passed.
    if (caseSensitive.value_or(settings.markMaskCaseSensitive))
        options |= foundation::moCaseSensitive;
    if (ignoreAccents.value_or(settings.markMaskIgnoreAccents))
        options |= foundation::moIgnoreAccents;
    if (windowsInterpretation.value_or(settings.markMaskFilterWindows))
        options |= foundation::moWindowsRules;
    const filesources::TFindFileAttrsChecks none;
    const filesources::TFindFileAttrsChecks& attributeChecks = checks ? *checks : none;
    const foundation::TMaskList masks(mask, ";,", options);
    MarkMatching(
        [&](TDisplayFile& file)
        {
            // A file must pass the attribute checks as well as the mask. Files that fail keep
            // their present flag, so successive calls add to or take from the selection instead of
            // replacing it.
            if (!AttributesPass(file, attributeChecks) || !masks.Matches(file.FSFile()->GetName()))
                return false;
            file.Selected = select;
            return true;
        });
}

void TFileView::MarkGroupWithDialog(bool select, std::optional<bool> caseSensitive, std::optional<bool> ignoreAccents,
                                    std::optional<bool> windowsInterpretation,
                                    const std::optional<std::string>& attribute)
{
    if (IsEmpty())
        return;
    const config::TMainSettings& settings = FileViewSettings();
    TMarkMaskDialogParams params;
    params.caption = select ? "Select mask" : "Unselect mask";
    params.prompt = "Input mask:";
    // The dialog opens with the mask, case and accent choices last confirmed in this view, unless
    // the caller passes its own options. The Windows rule has no such memory here and starts from
    // the settings.
    params.mask = m_lastMarkMask;
    params.caseSensitive = caseSensitive.value_or(m_lastMarkCaseSensitive);
    params.ignoreAccents = ignoreAccents.value_or(m_lastMarkIgnoreAccents);
    params.windowsInterpretation = windowsInterpretation.value_or(settings.markMaskFilterWindows);
    params.attributes = attribute                          ? *attribute
                        : settings.markShowWantedAttribute ? settings.markLastWantedAttribute
                                                           : settings.markDefaultWantedAttribute;
    // Without a dialog service, or when the dialog is cancelled, neither the remembered values nor
    // the selection change.
    if (!FileViewServices().showMaskDialog || !FileViewServices().showMaskDialog(params))
        return;
    m_lastMarkMask = params.mask;
    m_lastMarkCaseSensitive = params.caseSensitive;
    m_lastMarkIgnoreAccents = params.ignoreAccents;
    // The dialog writes its options back to the settings; the view only reads them.
    if (FileViewServices().storeMarkSettings)
        FileViewServices().storeMarkSettings(params, !attribute && settings.markShowWantedAttribute);
    const filesources::TFindFileAttrsChecks checks = filesources::AttributesPatternToChecks(params.attributes);
    // All three options are passed explicitly, so MarkGroup uses what the dialog returned and does
    // not fall back to the settings.
    MarkGroup(params.mask, select, params.caseSensitive, params.ignoreAccents, params.windowsInterpretation, &checks);
}

void TFileView::MarkCurrentName(bool select)
{
    if (!IsActiveItemValid())
        return;
    const std::string& name = GetActiveDisplayFile()->FSFile()->GetNameNoExt();
    // For "report.txt" the mask is "report.*". This is the one cursor-file command that asks for
    // the Windows mask rules; the two below match without them.
    MarkGroup(name.empty() ? name : name + ".*", select, false, false, true);
}

void TFileView::MarkCurrentNameExt(bool select)
{
    // The whole name serves as the mask, so a flat list may have several files marked, one for
    // each folder that holds the name.
    if (IsActiveItemValid())
        MarkGroup(GetActiveDisplayFile()->FSFile()->GetName(), select, false, false, false);
}

void TFileView::MarkCurrentExtension(bool select)
{
    if (!IsActiveItemValid())
        return;
    const std::string& extension = GetActiveDisplayFile()->FSFile()->GetExtension();
    MarkGroup(extension.empty() ? std::string("*") : "*." + extension, select, false, false, false);
}

void TFileView::MarkCurrentPath(bool select)
{
    if (!IsActiveItemValid())
        return;
    // The folder comes from the cursor file, not from the view's current path; in a flat view the
    // two can differ. Directories and links to directories are passed over.
    const std::string folder = GetActiveDisplayFile()->FSFile()->GetPath();
    MarkMatching(
        [&](TDisplayFile& file)
        {
            if (IsDirectoryFile(*file.FSFile()) || !foundation::FileNamesEqual(file.FSFile()->GetPath(), folder))
                return false;
            file.Selected = select;
            return true;
        });
}

// Names are kept without their folders. In a list where two folders hold the same name, restoring
// marks both files even if only one was selected.
void TFileView::SaveSelection()
{
    m_savedSelection.clear();
    for (const TDisplayFile* file : m_files.List())
        if (file->Selected && file->FSFile())
            m_savedSelection.push_back(file->FSFile()->GetName());
}

// Replaces the selection rather than adding to it: a file whose name is not in the saved list
// loses its mark. Saved names that are no longer listed are ignored, duplicates make no
// difference, and the notification is sent in every case.
void TFileView::RestoreSelection()
{
    const std::unordered_set<std::string> names(m_savedSelection.begin(), m_savedSelection.end());
    BeginUpdate();
    for (TDisplayFile* file : m_files.List())
        file->Selected = file->FSFile() && !IsParentEntry(*file) && names.contains(file->FSFile()->GetName());
    Notify(vnSelectionChanged);
    EndUpdate();
}

void TFileView::SaveSelectionToFile(const std::string& fileName)
{
    TFileDialogParams params{".txt", "*.txt|*.txt", fileName};
    // A given name skips the dialog and is already in `params`; only an empty one asks the user.
    if (fileName.empty() && (!FileViewServices().showSaveDialog || !FileViewServices().showSaveDialog(params)))
        return;
    // Saving to a file goes through the view's own saved list, so a later RestoreSelection brings
    // back this selection and not an earlier one.
    SaveSelection();
    rtl::TStringList lines;
    for (const std::string& name : m_savedSelection)
        lines.Add(name);
    lines.SaveToFile(params.fileName);
}

void TFileView::LoadSelectionFromFile(const std::string& fileName)
{
    TFileDialogParams params{".txt", "*.txt|*.txt", fileName};
    // The dialog also appears when the given file does not exist. Cancelling it returns before the
    // saved list is cleared.
    if ((fileName.empty() || !foundation::FileExists(fileName)) &&
        (!FileViewServices().showOpenDialog || !FileViewServices().showOpenDialog(params)))
        return;
    rtl::TStringList lines;
    lines.LoadFromFile(params.fileName);
    m_savedSelection.clear();
    for (int i = 0; i < lines.Count(); ++i)
        m_savedSelection.push_back(lines[i]);
    RestoreSelection();
}

// Expects one name per line. Lines are compared with bare file names, so a line holding a full
// path does not mark the file it points to.
void TFileView::LoadSelectionFromClipboard()
{
    rtl::TStringList lines;
    lines.SetText(framework::ClipboardText());
    m_savedSelection.clear();
    for (int i = 0; i < lines.Count(); ++i)
        m_savedSelection.push_back(lines[i]);
    RestoreSelection();
}

// The result holds clones, so it stays usable after the view reloads its list. `wanted` is called
// only for entries that have a file, which lets the predicates below use FSFile() unchecked. The
// parent entry is not filtered here; CloneFiles therefore includes it when it is listed.
std::unique_ptr<TFiles> TFileView::CloneFilesIf(const std::function<bool(const TDisplayFile&)>& wanted) const
{
    auto files = std::make_unique<TFiles>(GetCurrentPath());
    for (const TDisplayFile* file : m_files.List())
        if (file->FSFile() && wanted(*file))
            files->Add(file->FSFile()->Clone());
    return files;
}

std::unique_ptr<TFiles> TFileView::CloneFiles() const
{
    return CloneFilesIf([](const TDisplayFile&) { return true; });
}

std::unique_ptr<TFiles> TFileView::CloneSelectedFiles() const
{
    return CloneFilesIf([](const TDisplayFile& file) { return file.Selected; });
}

std::unique_ptr<TFiles> TFileView::CloneSelectedDirectories() const
{
    return CloneFilesIf([](const TDisplayFile& file) { return file.Selected && IsDirectoryFile(*file.FSFile()); });
}

std::unique_ptr<TFiles> TFileView::CloneSelectedOrActiveFiles() const
{
    std::unique_ptr<TFiles> files = CloneSelectedFiles();
    // The cursor file stands in only when nothing is selected; with one file selected, the
    // cursor's position does not matter.
    if (files->GetCount() == 0 && IsActiveItemValid())
        files->Add(GetActiveDisplayFile()->FSFile()->Clone());
    files->SetFlat(m_flatView);
    return files;
}

std::unique_ptr<TFiles> TFileView::CloneSelectedOrActiveDirectories() const
{
    std::unique_ptr<TFiles> files = CloneSelectedDirectories();
    // The count is of selected directories alone. With three plain files selected and the cursor
    // on a directory, the result is that one directory.
    if (files->GetCount() == 0 && IsActiveItemValid() && IsDirectoryFile(*GetActiveDisplayFile()->FSFile()))
        files->Add(GetActiveDisplayFile()->FSFile()->Clone());
    files->SetFlat(m_flatView);
    return files;
}

void TFileView::CalculateSpace(TDisplayFile* file)
{
    if (IsLoadingFileList())
        return;
    auto list = std::make_unique<TFVWorkerFileList>();
    // Anything but a real directory entry leaves the list empty, and the overload taking a list
    // then returns without starting a worker.
    if (file && file->FSFile() && !IsParentEntry(*file) && file->FSFile()->IsDirectory())
        list->AddClone(*file, file);
    CalculateSpace(list);
}

void TFileView::CalculateSpaceOfAllDirectories()
{
    if (IsLoadingFileList())
        return;
    auto list = std::make_unique<TFVWorkerFileList>();
    for (TDisplayFile* file : m_files.List())
        if (file->FSFile() && !IsParentEntry(*file) && file->FSFile()->IsDirectory())
            list->AddClone(*file, file);
    CalculateSpace(list);
}

// Takes the list over at once, so the caller's pointer is null afterwards even when no calculation
// starts.
void TFileView::CalculateSpace(std::unique_ptr<TFVWorkerFileList>& fileList)
{
    std::unique_ptr<TFVWorkerFileList> list = std::move(fileList);
    const IFileSourceRef fileSource = GetFileSource();
    if (!list || list->Count() == 0 || !fileSource || IsLoadingFileList() || m_closing)
        return;
    TFunctionThread& thread = GetWorkersThread();
    TFileViewWorker& worker = AddWorker(std::make_unique<TCalculateSpaceWorker>(
                                            fileSource, &thread,
                                            [this](TDisplayFile& updated, const TDisplayFileRef& target)
                                            { CalculateSpaceOnUpdate(updated, target); },
                                            list),
                                        true);
    // The queued function holds just a reference to the worker, which must therefore stay alive
    // until the thread has run it.
    thread.QueueFunction([&worker] { worker.Start(); });
}

// `updated` is the worker's own copy carrying the computed size; `target` refers to the entry in
// the view. The list may have changed while the worker ran, so the reference is checked before the
// entry behind it is touched.
void TFileView::CalculateSpaceOnUpdate(TDisplayFile& updated, const TDisplayFileRef& target)
{
    if (!IsReferenceValid(target) || !updated.FSFile() || !target.file->FSFile())
        return;
    const filesources::TFileSizeProperty* size = updated.FSFile()->GetSizeProperty();
    if (!size)
        return;
    // The property is cloned because the worker's copy keeps its own; the call after it then
    // handles the new size like any other retrieved property.
    target.file->FSFile()->SetProperty(filesources::fpSize, size->Clone());
    DoPropertiesRetrieved(target.file, {filesources::fpSize});
}

} // namespace fileviews
