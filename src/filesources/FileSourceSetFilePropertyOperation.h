// The kind behind renaming and changing attributes, times or owner of files: it owns the target
// files and the new values (or template files that give per-file values) and runs the shared per-file
// loop SetProperties, which asks the concrete operation to write each value and turns failures into a
// Retry / Skip / Skip all / Abort question, or into log lines when errors are skipped.
#pragma once

#include "filesources/FileSourceOperationKinds.h"

#include <functional>
#include <memory>

namespace filesources
{

enum TSetFilePropertyResult : uint8_t
{
    sfprSuccess = 0, // written
    sfprError = 1,   // failed
    sfprSkipped = 2, // nothing to do, the value is the file's already
};

class TFileSourceSetFilePropertyOperation
    : public TFileSourceOperationWithStatistics<TFileSourceSetFilePropertyOperationStatistics>
{
public:
    using TOnSetFileProperty =
        std::function<void(int index, const TFile& file, const TFileProperty& newProperty, TSetFilePropertyResult)>;

    // Takes the files and the new values; a null entry leaves that property alone.
    TFileSourceSetFilePropertyOperation(const IFileSourceRef& fileSource, std::unique_ptr<TFiles> targetFiles,
                                        TFileProperties newProperties);

    TFileSourceOperationType GetID() const noexcept override { return fsoSetFileProperty; }
    std::string GetDescription(TFileSourceOperationDescriptionDetails details) const override;
    // Worker side; also handles the main thread's messages when the operation runs there.
    void UpdateStatistics(TFileSourceSetFilePropertyOperationStatistics& next);

    const TFiles& TargetFiles() const noexcept { return *m_targetFiles; }
    const TFiles* TemplateFiles() const noexcept { return m_templateFiles.get(); }
    // File n of the job takes its new values from template file n.
    void SetTemplateFiles(std::unique_ptr<TFiles> files) { m_templateFiles = std::move(files); }
    const TFileProperties& NewProperties() const noexcept { return m_newProperties; }
    // The attributes-and-times dialog edits the values before the operation runs.
    TFileProperties& EditNewProperties() noexcept { return m_newProperties; }

    bool ReloadAfter = true;
    bool Recursive = false;
    bool SkipErrors;
    TFilePropertiesTypes SupportedProperties; // set by the concrete constructor; no other type is written
    TOnSetFileProperty OnSetFileProperty;
    uint32_t IncludeAttributes = 0;
    uint32_t ExcludeAttributes = 0;

protected:
    // Writes one new value to one file.
    virtual TSetFilePropertyResult SetNewProperty(TFile& file, TFileProperty& newProperty) = 0;
    // Sets every property that applies to the file, asking or logging on failures; `index` goes to
    // OnSetFileProperty. Raises the aborting exception when the user chooses Abort.
    void SetProperties(int index, TFile& file, const TFile* templateFile = nullptr);
    void ReloadFileSources() override;

private:
    std::string ErrorMessage(TFilePropertyType type, const TFile& file, const TFileProperty& newProperty) const;

    std::unique_ptr<TFiles> m_targetFiles;
    std::unique_ptr<TFiles> m_templateFiles;
    TFileProperties m_newProperties;
};

} // namespace filesources
