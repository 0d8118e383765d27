#include "fileviews/FileViewWithPanels.h"

#include "config/SettingsUtils.h"
#include "fileviews/FileViewHeaderLogic.h"
#include "fileviews/FileViewSettings.h"
#include "foundation/PathUtils.h"
#include "foundation/PathVariables.h"

namespace fileviews
{

namespace
{

const commands::TCommandMethodEntry kPanelsCommands[] = {
    {"cm_EditPath", commands::CommandMethod<&TFileViewWithPanels::cm_EditPath>},
};
const commands::TCommandClass kPanelsCommandClass{"TFileViewWithPanels", nullptr, kPanelsCommands};

} // namespace

TFileViewHeader* HeaderOf(TFileView& view)
{
    auto* panels = dynamic_cast<TFileViewWithPanels*>(&view);
    return panels != nullptr ? &panels->Header() : nullptr;
}

TFileViewWithPanels::TFileViewWithPanels(TFileViewFlags flags)
    : TFileView(flags)
{
    m_header = &Add<TFileViewHeader>(*this);
    m_footerPanel = &Add<framework::Panel>();
    m_footerPanel->SetAlign(framework::Align::Bottom);
    m_footerPanel->SetBevelInner(framework::Bevel::None);
    m_footerPanel->SetBevelOuter(framework::Bevel::None);
    m_footerPanel->SetShowCaption(false);
    m_footerLabel = &m_footerPanel->Add<TFooterLabel>();
    m_footerLabel->SetAlign(framework::Align::Client);
    m_footerLabel->SetAutoSize(false);
    m_footerLabel->SetShowAccelChar(false);
    UpdateFooterFont();
}

const commands::TCommandClass& TFileViewWithPanels::CommandClass() const
{
    return kPanelsCommandClass;
}

void TFileViewWithPanels::UpdateFooterFont()
{
    framework::Font font;
    config::ApplyFontOptions(FileViewSettings().fonts[config::rvfStatusBar], font);
    m_footerLabel->SetFont(font);
    const int height = m_footerLabel->MeasureText("Wg", framework::TextSingleLine).height;
    m_footerLabel->SetHeight(height);
    // The panel takes the label's height: a label that fills its panel reports no size of its own.
    m_footerPanel->SetHeight(height);
}

void TFileViewWithPanels::UpdateView()
{
    TFileView::UpdateView();
    const config::TMainSettings& settings = FileViewSettings();
    m_header->SetVisible(settings.layoutCurrentDirectory);
    m_footerPanel->SetVisible(settings.layoutStatusBar);
    m_header->UpdateFont();
    m_header->UpdateAddressLabel();
    m_header->UpdatePathLabel();
    UpdateFooterFont();
}

void TFileViewWithPanels::AfterChangePath()
{
    TFileView::AfterChangePath();
    if (GetFileSourcesCount() > 0)
        m_header->UpdatePathLabel();
}

bool TFileViewWithPanels::AddFileSource(const IFileSourceRef& fileSource, std::string_view path)
{
    if (!TFileView::AddFileSource(fileSource, path))
        return false;
    m_header->UpdateAddressLabel();
    return true;
}

bool TFileViewWithPanels::RemoveCurrentFileSource()
{
    if (!TFileView::RemoveCurrentFileSource())
        return false;
    if (GetFileSourcesCount() > 0)
        m_header->UpdateAddressLabel();
    return true;
}

void TFileViewWithPanels::DoActiveChanged()
{
    TFileView::DoActiveChanged();
    m_header->SetActive(IsActive());
}

void TFileViewWithPanels::UpdateColor()
{
    m_header->UpdateColors();
}

void TFileViewWithPanels::DisplayFileListChanged()
{
    TFileView::DisplayFileListChanged();
    UpdateInfoPanel();
}

void TFileViewWithPanels::DoSelectionChanged()
{
    TFileView::DoSelectionChanged();
    UpdateInfoPanel();
}

void TFileViewWithPanels::BeforeMakeFileList()
{
    TFileView::BeforeMakeFileList();
    UpdateInfoPanel();
}

void TFileViewWithPanels::AfterMakeFileList()
{
    TFileView::AfterMakeFileList();
    UpdateInfoPanel();
}

void TFileViewWithPanels::UpdateInfoPanel()
{
    m_selectedCount = 0;
    if (IsLoadingFileList())
    {
        m_footerLabel->SetText(rsMsgLoadingFileList.Str());
        return;
    }
    if (Files().Count() == 0)
    {
        m_footerLabel->SetText(rsMsgNoFiles.Str());
        return;
    }
    if (!GetFileSource())
    {
        if (!Closing())
            m_footerLabel->SetText({});
        return;
    }
    const TFooterCounts counts = CountFooterFiles(Files());
    m_selectedCount = counts.selectedFiles + counts.selectedFolders;
    if (!FlatView() || m_selectedCount > 0)
        m_footerLabel->SetText(FormatFooterCounts(counts));
    else
        ShowActiveFileInfo();
}

void TFileViewWithPanels::ShowActiveFileInfo()
{
    const TDisplayFile* file = GetActiveDisplayFile();
    if (file == nullptr || file->FSFile() == nullptr)
        return;
    const std::string relative = foundation::StripBasePath(GetCurrentPath(), file->FSFile()->GetFullPath());
    TFooterLabel& label = *m_footerLabel;
    m_footerLabel->SetText(foundation::ShortenPathToWidth(
        relative,
        [&label](std::string_view text) {
            return text.empty() ? 0
                                : label.MeasureText(text, framework::TextSingleLine | framework::TextNoPrefix).width;
        },
        m_footerLabel->Width()));
}

void TFileViewWithPanels::cm_EditPath(const TCommandParams&)
{
    m_header->ShowPathEdit();
}

} // namespace fileviews
