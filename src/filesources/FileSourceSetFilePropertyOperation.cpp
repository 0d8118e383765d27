/*
 * Writes new property values to files one property at a time and decides what happens when a write
 * fails. SetProperties picks each value from a template file or from the shared new values, merges
 * attribute masks into it, and passes it to the concrete operation's SetNewProperty. A failure is
 * worded by ErrorMessage, then logged or put to the user. Choosing Skip all sets SkipErrors on the
 * operation, so it also silences questions for the files that follow.
 */
#include "filesources/FileSourceSetFilePropertyOperation.h"

#include "filesources/OperationServices.h"
#include "filesources/Services.h"
#include "platform/rtl/Format.h"

namespace filesources
{

namespace
{

const TResourceString rsopersettingproperty{"ulng.rsopersettingproperty", "Setting property"};
const TResourceString rsopersettingpropertyof{"ulng.rsopersettingpropertyof", "Setting property of \"%s\""};
const TResourceString rsopersettingpropertyin{"ulng.rsopersettingpropertyin", "Setting property in \"%s\""};
const TResourceString rsmsgerrrename{"ulng.rsmsgerrrename", "Cannot rename file %s to %s"};
const TResourceString rsmsgerrsetownership{"ulng.rsmsgerrsetownership", "Can not set owner/group for \"%s\""};
const TResourceString rsmsgerrsetattribute{"ulng.rsmsgerrsetattribute", "Can not set attributes for \"%s\""};
const TResourceString rsmsgerrsetdatetime{"ulng.rsmsgerrsetdatetime", "Can not set date/time for \"%s\""};

} // namespace

namespace
{

const TResourceString kLogError{"ulng.rsmsglogerror", "Error: "};

// Replaces a null list with an empty one, so that m_targetFiles can be dereferenced everywhere
// without a check.
std::unique_ptr<TFiles> Taken(std::unique_ptr<TFiles> files)
{
    return files ? std::move(files) : std::make_unique<TFiles>();
}

} // namespace

TFileSourceSetFilePropertyOperation::TFileSourceSetFilePropertyOperation(const IFileSourceRef& fileSource,
                                                                         std::unique_ptr<TFiles> targetFiles,
                                                                         TFileProperties newProperties)
    : TFileSourceOperationWithStatistics(fileSource)
    , SkipErrors(OperationSettings().SkipFileOpError)
    , m_targetFiles(Taken(std::move(targetFiles)))
    , m_newProperties(std::move(newProperties))
{
}

std::string TFileSourceSetFilePropertyOperation::GetDescription(TFileSourceOperationDescriptionDetails details) const
{
    if (details != fsoddJobAndTarget)
        return LoadResString(rsopersettingproperty);
    // Only a single target is named by its own path; any other count, zero included, is described
    // by the path of the list.
    if (m_targetFiles->GetCount() == 1)
        return rtl::Format(LoadResString(rsopersettingpropertyof), {m_targetFiles->GetItem(0)->GetFullPath()});
    return rtl::Format(LoadResString(rsopersettingpropertyin), {m_targetFiles->GetPath()});
}

void TFileSourceSetFilePropertyOperation::UpdateStatistics(TFileSourceSetFilePropertyOperationStatistics& next)
{
    TFileSourceOperationWithStatistics::UpdateStatistics(next);
    // After the lock is released: a message handled here may read the statistics.
    AppProcessMessages(false);
}

std::string TFileSourceSetFilePropertyOperation::ErrorMessage(TFilePropertyType type, const TFile& file,
                                                              const TFileProperty& newProperty) const
{
    switch (type)
    {
    case fpName:
    {
        // The new name is shown only if the property really is a name property; otherwise the
        // second placeholder is filled with an empty string.
        const auto* name = dynamic_cast<const TFileNameProperty*>(&newProperty);
        return rtl::Format(LoadResString(rsmsgerrrename),
                           {file.GetFullPath(), name ? name->GetValue() : std::string()});
    }
    case fpOwner:
        return rtl::Format(LoadResString(rsmsgerrsetownership), {file.GetFullPath()});
    case fpAttributes:
        return rtl::Format(LoadResString(rsmsgerrsetattribute), {file.GetFullPath()});
    case fpModificationTime:
    case fpCreationTime:
    case fpLastAccessTime:
        return rtl::Format(LoadResString(rsmsgerrsetdatetime), {file.GetFullPath()});
    default:
        return LoadResString(kLogError);
    }
}

void TFileSourceSetFilePropertyOperation::SetProperties(int index, TFile& file, const TFile* templateFile)
{
    // Without a file source this set is empty, and only properties already assigned on the file
    // can pass the test below.
    const TFilePropertiesTypes retrievable =
        GetFileSource() ? GetFileSource()->GetRetrievableFileProperties() : TFilePropertiesTypes{};
    for (int typeNumber = 0; typeNumber < kFixedFilePropertyCount; ++typeNumber)
    {
        const auto type = static_cast<TFilePropertyType>(typeNumber);
        // A full template file holds sizes and the like that no source writes.
        if (!SupportedProperties.Contains(type) ||
            (!file.GetAssignedProperties().Contains(type) && !retrievable.Contains(type)))
            continue;
        // Each pass is one attempt at this property. Retry starts another pass, which fetches and
        // adjusts the value afresh; every break moves on to the next property type.
        for (;;)
        {
            // A template file replaces the shared values completely: when it gives null for a
            // type, the property is left alone and m_newProperties is not consulted.
            TFileProperty* newProperty = templateFile ? templateFile->GetProperty(type) : m_newProperties[type].get();
            if (!newProperty)
                break;
            // The template belongs to the caller and serves every target: its value is adjusted in a copy.
            std::unique_ptr<TFileProperty> adjusted;
            if (templateFile && type == fpAttributes && (IncludeAttributes != 0 || ExcludeAttributes != 0))
            {
                adjusted = newProperty->Clone();
                newProperty = adjusted.get();
            }
            // The masks take effect only when an attributes value exists to carry them; its own
            // bits are then overwritten. Without a template this changes the shared entry in
            // m_newProperties, which is harmless to the next file because the result is computed
            // again from that file's current attributes.
            if (auto* attributes = dynamic_cast<TFileAttributesProperty*>(newProperty);
                attributes && (IncludeAttributes != 0 || ExcludeAttributes != 0))
            {
                const TFileAttributesProperty* current = file.GetAttributesProperty();
                const uint32_t now = current ? current->GetAttributes() : 0;
                // Exclusion is applied last and wins when a bit is in both masks. With current
                // 0x21, include 0x02 and exclude 0x01, the steps give 0x23 and then 0x22.
                attributes->SetAttributes((now | IncludeAttributes) & ~ExcludeAttributes);
            }
            const TSetFilePropertyResult result = SetNewProperty(file, *newProperty);
            // Runs after every attempt, so a write that fails and is retried is reported more than
            // once for the same index and type.
            if (OnSetFileProperty)
                OnSetFileProperty(index, file, *newProperty, result);
            // sfprSkipped ends the attempts just as success does; only sfprError goes on to the
            // log or the question.
            if (result != sfprError)
                break;
            const std::string message = ErrorMessage(type, file, *newProperty);
            if (SkipErrors)
            {
                LogWrite(GetThread(), LoadResString(kLogError) + message, TLogMessageType::Error, true, true);
                break;
            }
            // Retry is the default button and Abort is what escaping the box means, so dismissing
            // the question ends the whole operation rather than skipping one property.
            const TFileSourceOperationUIResponse answer =
                AskQuestion(message, "", RetrySkipAbortResponses(), fsourRetry, fsourAbort);
            if (answer == fsourRetry)
                continue;
            if (answer == fsourSkipAll)
                SkipErrors = true;
            else if (answer == fsourAbort)
                RaiseAbortOperation();
            // Reached by Skip, by Skip all and by any answer not handled above: this property is
            // given up, and the file's remaining properties are still tried.
            break;
        }
    }
}

void TFileSourceSetFilePropertyOperation::ReloadFileSources()
{
    if (ReloadAfter && GetFileSource())
        GetFileSource()->ReloadPath(m_targetFiles->GetPath());
}

} // namespace filesources
