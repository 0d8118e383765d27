// The main window's decisions about dropped files that need no window: what a drop effect starts,
// the drop menu's items, how a drop is carried out (dialog, queue, link), and which notebook tab
// takes files dragged onto it. The link dialogs are reached through hooks of their own.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace framework
{
class Form;
}

namespace mainwindow
{

// Operation numbers of a drop, as the views hand them back (TDropOperation).
enum : int32_t
{
    kDropCopy = 0,
    kDropMove = 1,
    kDropSymLink = 2,
    kDropHardLink = 3,
};

// The operation a drop effect (1 copy, 2 move, 3 link) starts; none for the others. The effect 4
// ("ask") opens the drop menu instead.
std::optional<int32_t> DropOperationOfEffect(int32_t effect);
constexpr int32_t kDropEffectAsk = 4;

// The drop menu, top to bottom; the separator has no name.
struct TDropMenuItem
{
    std::string_view name;
    std::string_view caption;
};
extern const std::array<TDropMenuItem, 6> kDropMenuItems;
// The operation of a drop-menu item; none for "miCancel" and for any other name.
std::optional<int32_t> DropOperationOfMenuItem(std::string_view name);

// What is known of a drop when it is carried out.
struct TDropFacts
{
    int32_t operation = kDropCopy;
    bool hasTargetFileSource = true;
    // Dropped from another program (no source panel).
    bool external = false;
    // The first dropped file lies in the system's temporary folder, at any depth or as the folder.
    bool firstFileInTemporaryFolder = false;
    // The source panel's file source, and the target's, are the local file system.
    bool sourceIsLocal = false;
    bool targetIsLocal = false;
    // "ShowDialogOnDragDrop".
    bool showDialog = true;
};

struct TDropPlan
{
    enum TKind
    {
        // Warning "Function not supported!".
        dpNotSupported,
        // A copy or move without dialog, run modally; first asked with OK/Cancel when `confirm`.
        dpTemporaryTransfer,
        // A copy or move in the free queue, with the dialog when `showDialog`.
        dpTransfer,
        // The link dialog of the operation for the first file.
        dpLink,
    };
    TKind kind = dpNotSupported;
    bool move = false;
    bool confirm = false;
    bool showDialog = false;
    int32_t queueIdentifier = 0;
    // The files come from the local file system rather than from the source panel's file source.
    bool fromLocalFileSystem = false;
    // A successful transfer clears the source panel's selection.
    bool clearSourceSelection = false;
};
TDropPlan PlanDropOperation(const TDropFacts& facts);

// Files from another program that lie in the temporary folder are likely an archiver's or a mail
// program's extracted copies, gone as soon as it cleans up: they are taken at once.
bool IsInTemporaryFolder(std::string_view temporaryFolder, std::string_view path);

// The proposed name of a link to `fileName` made in `targetPath`.
std::string ProposedLinkName(std::string_view targetPath, std::string_view fileName);

// Whether a tab takes files dragged onto it: one is under the point, it is not the tab the drag
// comes from, and it is not locked or its view stands on the locked path.
struct TDropTab
{
    bool found = false;
    bool isDragSource = false;
    // 0 normal, others locked (TTabLockState).
    int32_t lockState = 0;
    std::string_view lockPath;
    std::string_view viewPath;
};
bool TabTakesDroppedFiles(const TDropTab& tab);

// The link dialogs: the owner, the link's target, the proposed link name and the folder it goes in;
// true when the link was made. Unset, no dialog shows and nothing is made.
using TLinkFormFunction = std::function<bool(framework::Form& owner, const std::string& linkTarget,
                                             const std::string& linkName, const std::string& targetFolder)>;
void SetLinkForms(TLinkFormFunction symLinkForm, TLinkFormFunction hardLinkForm);
bool HasLinkForms();
bool ShowSymLinkForm(framework::Form& owner, const std::string& linkTarget, const std::string& linkName,
                     const std::string& targetFolder);
bool ShowHardLinkForm(framework::Form& owner, const std::string& linkTarget, const std::string& linkName,
                      const std::string& targetFolder);

} // namespace mainwindow
