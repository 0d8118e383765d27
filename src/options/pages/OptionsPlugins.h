// The plug-in pages: one list page a kind (search, packer, content, file system, viewer) over a
// working copy of the program's list of that kind, which replaces the program's list only at Save,
// and the group page above them with the path style of new plug-ins and the Lua library.
#pragma once

#include "controls/FileNameEdit.h"
#include "filesources/archives/WcxModuleList.h"
#include "filesources/plugins/RsxModule.h"
#include "filesources/plugins/TweakPlugin.h"
#include "filesources/plugins/WdxModule.h"
#include "filesources/plugins/WfxModule.h"
#include "filesources/plugins/WlxModule.h"
#include "options/OptionsEditor.h"
#include "platform/framework/Grids.h"
#include "platform/framework/Menus.h"
#include "platform/framework/StdControls.h"

#include <functional>
#include <string>

namespace options
{

// A new plug-in's path in the configured style (`Plugins/PluginFilenameStyle`).
std::string ApplyPluginPathStyle(const std::string& path);

class TfrmOptionsPluginsBase : public TOptionsEditor
{
public:
    TfrmOptionsPluginsBase(const TOptionsEditorClass& editorClass, filesources::TPluginKind kind);

    // Validates a chosen library and adds it to the working list and the grid.
    virtual void ActualAddPlugin(std::string fileName) = 0;
    virtual void FillPluginGrid() = 0;
    virtual void UpdatePluginButtons();
    virtual void ActualDeletePlugin(int32_t index) = 0;
    virtual void ActualPluginsMove(int32_t fromIndex, int32_t toIndex) = 0;
    // The lists the working copies of the other kinds stand for; this page's own filled in.
    virtual void FillTweakLists(filesources::TTweakPluginLists& lists) = 0;
    // Every library path of the working list through `convert` (the group page's "apply to all").
    virtual void ConvertPaths(const std::function<std::string(const std::string&)>& convert) = 0;
    virtual int32_t PluginCount() const = 0;

    void btnAddPluginClick();
    void btnRemovePluginClick();
    virtual void btnTweakPluginClick();
    void btnPluginsNotImplementedClick();
    // The row under `point` takes the dragged row.
    virtual void stgPluginsDragDrop(framework::Point point);

    framework::Panel* pnlPlugIn;
    framework::Label* lblPlugInDescription;
    framework::StringGrid* stgPlugins;
    framework::Panel* pnlButton;
    framework::Button* btnToggleOptionPlugins;
    framework::Button* btnAddPlugin;
    framework::Button* btnEnablePlugin;
    framework::Button* btnRemovePlugin;
    framework::Button* btnTweakPlugin;
    framework::Button* btnConfigPlugin;

protected:
    void Init() override;
    bool SignatureFromControls() override { return false; }
    // The data row selected, from 1; 0 when none.
    int SelectedRow() const;
    void SelectRow(int row);
    void SetRows(const std::vector<std::vector<std::string>>& rows);
    // After a successful addition: the new last row selected, Tweak at once with `Plugins/AutoTweak`.
    void AfterAdd();
    void ShowInvalidPlugin(const std::string& text = {});
    void SetButtonsShown(bool enable, bool configure);
    // The page's title line and dialog filter.
    void SetDescription(const std::string& description, const std::string& filter);

    filesources::TPluginKind m_kind;
    std::string m_filter;
    int m_dragRow = 0;
};

// A list page over a working copy of type List.
template <class List> class TfrmOptionsPluginsOf : public TfrmOptionsPluginsBase
{
public:
    using TfrmOptionsPluginsBase::TfrmOptionsPluginsBase;
    int32_t PluginCount() const override { return m_list.Count(); }
    List& WorkingList() noexcept { return m_list; }

protected:
    uint32_t ExtraSignature(uint32_t seed) override { return m_list.ComputeSignature(seed); }

    List m_list;
};

class TfrmOptionsPluginsRSX final : public TfrmOptionsPluginsOf<filesources::TRSXModuleList>
{
public:
    static const TOptionsEditorClass kClass;
    TfrmOptionsPluginsRSX();
    void ActualAddPlugin(std::string fileName) override;
    void FillPluginGrid() override;
    void ActualDeletePlugin(int32_t index) override;
    void ActualPluginsMove(int32_t fromIndex, int32_t toIndex) override;
    void FillTweakLists(filesources::TTweakPluginLists& lists) override { lists.search = &m_list; }
    void ConvertPaths(const std::function<std::string(const std::string&)>& convert) override;

protected:
    void Init() override;
    void Load() override;
    TOptionsSaveFlags Save() override;
};

class TfrmOptionsPluginsWCX final : public TfrmOptionsPluginsOf<filesources::TWCXModuleList>
{
public:
    static const TOptionsEditorClass kClass;
    TfrmOptionsPluginsWCX();
    void ActualAddPlugin(std::string fileName) override;
    void FillPluginGrid() override;
    void UpdatePluginButtons() override;
    void ActualDeletePlugin(int32_t index) override;
    void ActualPluginsMove(int32_t fromIndex, int32_t toIndex) override;
    void FillTweakLists(filesources::TTweakPluginLists& lists) override { lists.packer = &m_list; }
    void ConvertPaths(const std::function<std::string(const std::string&)>& convert) override;

    void btnToggleViewClick();
    void btnEnablePluginClick();
    void btnTweakPluginClick() override;
    void btnConfigPluginClick();
    void stgPluginsDragDrop(framework::Point point) override;

protected:
    void Init() override;
    void Load() override;
    TOptionsSaveFlags Save() override;

private:
    int32_t ViewMode() const;
};

class TfrmOptionsPluginsWDX final : public TfrmOptionsPluginsOf<filesources::TWDXModuleList>
{
public:
    static const TOptionsEditorClass kClass;
    TfrmOptionsPluginsWDX();
    void ActualAddPlugin(std::string fileName) override;
    void FillPluginGrid() override;
    void UpdatePluginButtons() override;
    void ActualDeletePlugin(int32_t index) override;
    void ActualPluginsMove(int32_t fromIndex, int32_t toIndex) override;
    void FillTweakLists(filesources::TTweakPluginLists& lists) override { lists.content = &m_list; }
    void ConvertPaths(const std::function<std::string(const std::string&)>& convert) override;

protected:
    void Init() override;
    void Load() override;
    TOptionsSaveFlags Save() override;
};

class TfrmOptionsPluginsWFX final : public TfrmOptionsPluginsOf<filesources::TWFXModuleList>
{
public:
    static const TOptionsEditorClass kClass;
    TfrmOptionsPluginsWFX();
    void ActualAddPlugin(std::string fileName) override;
    void FillPluginGrid() override;
    void UpdatePluginButtons() override;
    void ActualDeletePlugin(int32_t index) override;
    void ActualPluginsMove(int32_t fromIndex, int32_t toIndex) override;
    void FillTweakLists(filesources::TTweakPluginLists& lists) override { lists.fileSystem = &m_list; }
    void ConvertPaths(const std::function<std::string(const std::string&)>& convert) override;

    void btnEnablePluginClick();
    void btnConfigPluginClick();

protected:
    void Init() override;
    void Load() override;
    TOptionsSaveFlags Save() override;
};

class TfrmOptionsPluginsWLX final : public TfrmOptionsPluginsOf<filesources::TWLXModuleList>
{
public:
    static const TOptionsEditorClass kClass;
    TfrmOptionsPluginsWLX();
    void ActualAddPlugin(std::string fileName) override;
    void FillPluginGrid() override;
    void UpdatePluginButtons() override;
    void ActualDeletePlugin(int32_t index) override;
    void ActualPluginsMove(int32_t fromIndex, int32_t toIndex) override;
    void FillTweakLists(filesources::TTweakPluginLists& lists) override { lists.lister = &m_list; }
    void ConvertPaths(const std::function<std::string(const std::string&)>& convert) override;

    void btnEnablePluginClick();

protected:
    void Init() override;
    void Load() override;
    TOptionsSaveFlags Save() override;
};

class TfrmOptionsPluginsGroup final : public TOptionsEditor
{
public:
    static const TOptionsEditorClass kClass;
    TfrmOptionsPluginsGroup();

    void cbPluginFilenameStyleChange();
    void btnPathToBeRelativeToAllClick();

    framework::GroupBox* gbConfiguration;
    framework::CheckBox* ckbAutoTweak;
    framework::Label* lblPluginFilenameStyle;
    framework::ComboBox* cbPluginFilenameStyle;
    framework::Label* lbPathToBeRelativeTo;
    controls::TDirectoryEdit* dePathToBeRelativeTo;
    framework::Button* btnPathToBeRelativeToHelper;
    framework::Button* btnPathToBeRelativeToAll;
    framework::Label* lblLuaLibraryFilename;
    controls::TFileNameEdit* fneLuaLibraryFilename;
    framework::Button* btnLuaLibraryFilename;
    framework::PopupMenu* pmPathToBeRelativeToHelper;

protected:
    void Init() override;
    void Load() override;
    TOptionsSaveFlags Save() override;

private:
    // The style settings at once, so that the list pages already add in the chosen style.
    void StoreStyle();

    bool m_needsRestart = false;
    bool m_loading = false;
};

} // namespace options
