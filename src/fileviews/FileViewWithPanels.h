// The file view with its two bars: the address and path bar above the files and the status footer
// below, kept in step with the view's path, source, activation, colours, fonts and selection. Every
// concrete view derives from it.
#pragma once

#include "fileviews/FileView.h"
#include "fileviews/FileViewHeader.h"
#include "main/commands/FormCommands.h"

namespace fileviews
{

// The footer's text, measured for shortening.
class TFooterLabel : public framework::Label
{
public:
    using Control::MeasureText;
};

class TFileViewWithPanels
    : public TFileView
    , public commands::ICommandPublisher
{
public:
    const commands::TCommandClass& CommandClass() const override;

    TFileViewHeader& Header() const noexcept { return *m_header; }
    framework::Panel& FooterPanel() const noexcept { return *m_footerPanel; }
    TFooterLabel& FooterLabel() const noexcept { return *m_footerLabel; }
    int32_t SelectedCount() const noexcept { return m_selectedCount; }

    // The footer shows the file under the cursor, relative to the current path.
    virtual void ShowActiveFileInfo();
    // Recomputes the footer.
    virtual void UpdateInfoPanel();
    void UpdateFooterFont();
    // The view command that opens the path editor.
    void cm_EditPath(const TCommandParams& params);

    void UpdateView() override;
    bool AddFileSource(const IFileSourceRef& fileSource, std::string_view path) override;
    bool RemoveCurrentFileSource() override;

protected:
    explicit TFileViewWithPanels(TFileViewFlags flags);

    void DisplayFileListChanged() override;
    void DoActiveChanged() override;
    void DoSelectionChanged() override;
    void AfterChangePath() override;
    void UpdateColor() override;
    void BeforeMakeFileList() override;
    void AfterMakeFileList() override;

private:
    TFileViewHeader* m_header = nullptr;
    framework::Panel* m_footerPanel = nullptr;
    TFooterLabel* m_footerLabel = nullptr;
    int32_t m_selectedCount = 0;
};

} // namespace fileviews
