#include "main/window/DropsLogic.h"

#include "foundation/PathUtils.h"

#include <utility>

namespace mainwindow
{

std::optional<int32_t> DropOperationOfEffect(int32_t effect)
{
    switch (effect)
    {
    case 1:
        return kDropCopy;
    case 2:
        return kDropMove;
    case 3:
        return kDropSymLink;
    default:
        return std::nullopt;
    }
}

const std::array<TDropMenuItem, 6> kDropMenuItems{{
    {"miCopy", "Copy..."},
    {"miMove", "Move..."},
    {"miHardLink", "Create link..."},
    {"miSymLink", "Create symlink..."},
    {"", "-"},
    {"miCancel", "Cancel"},
}};

std::optional<int32_t> DropOperationOfMenuItem(std::string_view name)
{
    if (name == "miCopy")
        return kDropCopy;
    if (name == "miMove")
        return kDropMove;
    if (name == "miSymLink")
        return kDropSymLink;
    if (name == "miHardLink")
        return kDropHardLink;
    return std::nullopt;
}

TDropPlan PlanDropOperation(const TDropFacts& facts)
{
    TDropPlan plan;
    if (!facts.hasTargetFileSource)
        return plan;
    const bool transfer = facts.operation == kDropCopy || facts.operation == kDropMove;
    plan.move = facts.operation == kDropMove;
    if (transfer && facts.external && facts.firstFileInTemporaryFolder)
    {
        plan.kind = TDropPlan::dpTemporaryTransfer;
        plan.confirm = facts.showDialog;
        plan.queueIdentifier = -1;
        plan.fromLocalFileSystem = true;
        return plan;
    }
    if (transfer)
    {
        plan.kind = TDropPlan::dpTransfer;
        plan.showDialog = facts.showDialog;
        plan.fromLocalFileSystem = facts.external;
        plan.clearSourceSelection = !facts.external;
        return plan;
    }
    if ((facts.operation == kDropSymLink || facts.operation == kDropHardLink) &&
        (facts.external || facts.sourceIsLocal) && facts.targetIsLocal)
        plan.kind = TDropPlan::dpLink;
    return plan;
}

bool IsInTemporaryFolder(std::string_view temporaryFolder, std::string_view path)
{
    return !temporaryFolder.empty() && foundation::IsPathWithin(temporaryFolder, path, foundation::PathDepth::Any,
                                                                foundation::PathEquality::Allowed);
}

std::string ProposedLinkName(std::string_view targetPath, std::string_view fileName)
{
    std::string name(targetPath);
    name += fileName;
    return name;
}

bool TabTakesDroppedFiles(const TDropTab& tab)
{
    return tab.found && !tab.isDragSource && (tab.lockState == 0 || tab.lockPath == tab.viewPath);
}

namespace
{

struct TLinkForms
{
    TLinkFormFunction symLink;
    TLinkFormFunction hardLink;
};

TLinkForms& LinkForms()
{
    static TLinkForms s_forms;
    return s_forms;
}

} // namespace

void SetLinkForms(TLinkFormFunction symLinkForm, TLinkFormFunction hardLinkForm)
{
    LinkForms() = {std::move(symLinkForm), std::move(hardLinkForm)};
}

bool HasLinkForms()
{
    return LinkForms().symLink && LinkForms().hardLink;
}

bool ShowSymLinkForm(framework::Form& owner, const std::string& linkTarget, const std::string& linkName,
                     const std::string& targetFolder)
{
    const TLinkFormFunction& form = LinkForms().symLink;
    return form && form(owner, linkTarget, linkName, targetFolder);
}

bool ShowHardLinkForm(framework::Form& owner, const std::string& linkTarget, const std::string& linkName,
                      const std::string& targetFolder)
{
    const TLinkFormFunction& form = LinkForms().hardLink;
    return form && form(owner, linkTarget, linkName, targetFolder);
}

} // namespace mainwindow
