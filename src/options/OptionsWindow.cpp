/*
 * Runs the options window: it shows the registry as a tree, makes a page when it is first needed,
 * and applies, saves or takes back what the pages change. Nodes point to view records owned by the
 * form, which tie a page class to its node and instance. Selecting a node leads through the tree's
 * change handler to CreatePage; OK, Apply and a title-bar close lead through ApplyPages. Changes
 * that pages make at once are tracked in m_immediate against a last committed state, so cancelling
 * can put them back. The free functions at the end open, find and connect the one window held in
 * s_frmOptions.
 */
#include "options/OptionsWindow.h"

#include "config/ConfigPaths.h"
#include "config/ForeignManager.h"
#include "config/FormSessionStorage.h"
#include "config/HelpPage.h"
#include "config/Language.h"
#include "controls/ShowMsg.h"
#include "editor/search/EditSearchReplace.h"
#include "filesources/archives/PluginInstall.h"
#include "foundation/FileProcedures.h"
#include "foundation/IniPropStorageEx.h"
#include "foundation/TextCompare.h"
#include "options/OptionsCatalogue.h"
#include "options/pages/OptionsConfiguration.h"
#include "options/pages/OptionsMisc.h"
#include "options/pages/OptionsPlugins.h"
#include "platform/framework/Application.h"
#include "platform/framework/Canvas.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>

namespace options
{

using namespace framework;

namespace
{

const foundation::ResourceString rsOptionsEmptyEditor{
    "tfrmoptions.lblemptyeditor.caption",
    "Please select one of the subpages, this page does not contain any settings."};
const foundation::ResourceString rsOptionsFilterHint{"ulng.rsoptionsfilterhint", "Find a setting"};
const foundation::ResourceString rsMsgRestartForApplyChanges{"ulng.rsmsgrestartforapplychanges",
                                                             "Please, restart Ravlen in order to apply changes"};

TOptionsEnvironment& Environment()
{
    static TOptionsEnvironment s_environment;
    return s_environment;
}

// Null while no window is open. ShowOptionsByName sets it; closing, destruction and
// RemoveOptionsWindow clear it.
TfrmOptions* s_frmOptions = nullptr;

// The page whose save makes a part of the immediate changes stand; the tool-bar pages bind hot keys too.
std::optional<TImmediatePart> ImmediatePartOf(std::string_view pageClassName)
{
    if (pageClassName == "TfrmOptionsConfiguration")
        return TImmediatePart::TreeOrder;
    if (pageClassName == "TfrmOptionsPluginsGroup")
        return TImmediatePart::PluginStyle;
    if (pageClassName == "TfrmOptionsHotkeys" || pageClassName.starts_with("TfrmOptionsToolbar"))
        return TImmediatePart::Hotkeys;
    return std::nullopt;
}
// Outlives the window, so that opening without a page name returns to the page shown last. It
// points at a class object of the registry, which must therefore live on.
const TOptionsEditorClass* s_lastOptionsEditorClass = nullptr;

struct TCatalogueOfRun
{
    // Kept apart from the entries because an empty catalogue is a valid result and must not be
    // read again at each request.
    bool loaded = false;
    std::vector<TOptionsCatalogueEntry> entries;
};

TCatalogueOfRun& CatalogueOfRun()
{
    static TCatalogueOfRun s_catalogue;
    return s_catalogue;
}

// The pictures of the page icons: a rounded square a hue, with a mark that varies along the list, so
// that neighbouring pages tell apart. Drawn at 32 pixels; the list scales it to its resolutions.
Bitmap PageIcon(int index)
{
    constexpr int kSize = 32;
    Bitmap bitmap(kSize, kSize);
    // Each index turns the hue by 137.508 degrees, so neighbours get distant colours. Index 1
    // gives hue 137.508 and, through channel, red 70, green 220 and blue 113; index 0 gives 220,
    // 70 and 70.
    const double hue = std::fmod(index * 137.508, 360.0);
    const auto channel = [hue](double shift)
    {
        const double h = std::fmod(hue + shift, 360.0) / 60.0;
        const double x = 1.0 - std::fabs(std::fmod(h, 2.0) - 1.0);
        // Over the circle the value is 1 in the first and last 60 degrees, 0 from 120 to 240 and a
        // ramp between, which gives 70 to 220. The shifts 240 and 120 move that same curve to
        // green and blue.
        const double v = h < 1 ? 1.0 : h < 2 ? x : h < 4 ? 0.0 : h < 5 ? x : 1.0;
        return static_cast<std::uint32_t>(70 + v * 150);
    };
    const std::uint32_t red = channel(0), green = channel(240), blue = channel(120);
    std::uint32_t* pixels = bitmap.Pixels();
    const int mark = index % 4;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            const int dx = std::max({3 - x, x - (kSize - 4), 0});
            const int dy = std::max({3 - y, y - (kSize - 4), 0});
            const bool inside = x >= 1 && y >= 1 && x < kSize - 1 && y < kSize - 1 && dx * dx + dy * dy <= 9;
            std::uint32_t pixel = 0;
            if (inside)
            {
                const int cx = x - kSize / 2, cy = y - kSize / 2;
                bool white = false;
                // Four marks around the centre: a ring of radius 4 to 7, a hollow square, three
                // bars two pixels high and a hollow diamond. In the bars cy + 8 runs from 0 to 16,
                // and the remainders 0 and 1 hit 0, 1, 6, 7, 12 and 13.
                switch (mark)
                {
                case 0:
                    white = cx * cx + cy * cy <= 49 && cx * cx + cy * cy >= 16;
                    break;
                case 1:
                    white = std::abs(cx) <= 7 && std::abs(cy) <= 7 && (std::abs(cx) >= 5 || std::abs(cy) >= 5);
                    break;
                case 2:
                    white = std::abs(cy) <= 8 && (cy + 8) % 6 < 2 && std::abs(cx) <= 8;
                    break;
                default:
                    white = std::abs(cx) + std::abs(cy) <= 8 && std::abs(cx) + std::abs(cy) >= 5;
                    break;
                }
                pixel = white ? 0xFFFFFFFFu : (0xFF000000u | red << 16 | green << 8 | blue);
            }
            pixels[y * kSize + x] = pixel;
        }
    return bitmap;
}

int MaxIconIndex()
{
    int highest = 0;
    ForEachOptionsEditor(OptionsEditorClassList(), [&highest](const TOptionsEditorClass& editorClass)
                         { highest = std::max(highest, editorClass.iconIndex); });
    return highest;
}

int CompareTitlesAsFileNames(const std::string& a, const std::string& b)
{
    const config::TMainSettings& settings = OptionsSettings();
    return foundation::CompareTextByOptions(
        a, b, settings.filesViewsSortingNaturalSorting, settings.filesViewsSortingSpecialSorting,
        static_cast<foundation::CaseSensitivity>(std::clamp(settings.filesViewsSortingCaseSensitivity, 0, 2)));
}

} // namespace

void SetOptionsEnvironment(TOptionsEnvironment environment)
{
    Environment() = std::move(environment);
}

const TOptionsEnvironment& OptionsEnvironment()
{
    return Environment();
}

bool AskSearchReplace(framework::Form* owner, std::string& search, std::string& replace, bool& caseSensitive)
{
    config::TConfigChain* configuration = OptionsEnvironment().configuration;
    config::THistoryList localSearch, localReplace;
    config::THistoryList& searchHistory =
        configuration ? configuration->objects.histories[config::HistoryKind::SearchText] : localSearch;
    config::THistoryList& replaceHistory =
        configuration ? configuration->objects.histories[config::HistoryKind::ReplaceText] : localReplace;
    // Bit pairs set|clear: case sensitivity off, whole words not offered.
    uint32_t options = 2;
    if (!editor::search::GetSearchReplaceStrings(owner, 2, search, replace, options, searchHistory, replaceHistory))
        return false;
    caseSensitive = (options & 1) != 0;
    return true;
}

config::TMainSettings& OptionsSettings()
{
    // Stands in while no configuration is set. It is one object for the whole run, so changes made
    // to it are seen by later calls, but SaveConfiguration then writes nothing.
    static config::TMainSettings s_defaults;
    return Environment().configuration ? Environment().configuration->settings : s_defaults;
}

// Builds the controls, connects their handlers, then restores sizes, fills the tree and selects a
// page. The tail is bound to its order: the window handle, the committed state, the stored widths,
// the tree and last the page. An empty pageClassName means the page shown last, or the first in
// the registry when there was none.
TfrmOptions::TfrmOptions(std::string_view pageClassName)
{
    SetName("frmOptions");
    SetCaption("Options");
    SetPosition(FormPosition::ScreenCenter);
    SetShowInTaskBar(true);
    SetKeyPreview(true);
    SetClientSize(800, 600);
    GetConstraints().minWidth = 500;
    GetConstraints().minHeight = 350;

    m_images = &Make<ImageList>(16, 16);
    m_images->RegisterResolution(24);
    m_images->RegisterResolution(32);
    // Nodes use iconIndex directly as a position in this list, so a picture is added for each
    // number up to the highest, gaps included.
    for (int i = 0; i <= MaxIconIndex(); ++i)
        m_images->AddBitmap(PageIcon(i));

    pnlButtons = &Add<controls::TLUXButtonPanel>();
    pnlButtons->SetName("pnlButtons");
    pnlButtons->SetBevelOuter(Bevel::None);
    pnlButtons->SetShowCaption(false);
    pnlButtons->SetAlign(Align::Bottom);
    pnlButtons->SetAutoSize(true);
    pnlButtons->GetChildSizing().leftRightSpacing = 8;
    pnlButtons->GetChildSizing().topBottomSpacing = 8;
    const auto addButton = [this](const char* name, const char* caption)
    {
        Button& button = pnlButtons->Add<Button>();
        button.SetName(name);
        button.SetCaption(caption);
        button.SetAlign(Align::Right);
        button.SetAutoSize(true);
        button.GetBorderSpacing().left = 6;
        button.SetConstraints({75, 0, 0, 0});
        return &button;
    };
    // Right-aligned controls line up from the right edge in the order they are added.
    btnApply = addButton("btnApply", "&Apply");
    btnCancel = addButton("btnCancel", "&Cancel");
    btnOK = addButton("btnOK", "&OK");
    btnHelp = addButton("btnHelp", "&Help");
    btnOK->SetDefault(true);
    btnOK->SetModalResult(mrOk);
    btnCancel->SetCancel(true);
    TreeFilterEdit = &pnlButtons->Add<Edit>();
    TreeFilterEdit->SetName("TreeFilterEdit");
    TreeFilterEdit->SetAlign(Align::Left);
    TreeFilterEdit->SetWidth(200);
    TreeFilterEdit->SetTextHint(rsOptionsFilterHint.Str());
    TreeFilterEdit->GetBorderSpacing().top = 2;
    TreeFilterEdit->GetBorderSpacing().bottom = 2;

    tvTreeView = &Add<TreeView>();
    tvTreeView->SetName("tvTreeView");
    tvTreeView->SetAlign(Align::Left);
    tvTreeView->SetWidth(200);
    tvTreeView->SetRowSelect(true);
    tvTreeView->SetShowHint(true);
    tvTreeView->SetImages(m_images);
    tvTreeView->SetRightClickSelect(false);
    splOptionsSplitter = &Add<Splitter>();
    splOptionsSplitter->SetName("splOptionsSplitter");
    splOptionsSplitter->SetAlign(Align::Left);
    splOptionsSplitter->SetLeft(201);
    splOptionsSplitter->SetWidth(5);

    Panel3 = &Add<Panel>();
    Panel3->SetName("Panel3");
    Panel3->SetBevelOuter(Bevel::None);
    Panel3->SetShowCaption(false);
    Panel3->SetAlign(Align::Client);
    pnlCaption = &Panel3->Add<Panel>();
    pnlCaption->SetName("pnlCaption");
    pnlCaption->SetAlign(Align::Top);
    pnlCaption->SetHeight(30);
    pnlCaption->SetBevelOuter(Bevel::None);
    pnlCaption->SetCaptionAlignment(Alignment::Left);
    // Titles such as "Drag & drop" mean their ampersand.
    pnlCaption->SetShowAccelChar(false);
    pnlCaption->SetColor(kColorActiveCaption);
    Font captionFont = pnlCaption->GetFont();
    captionFont.SetStyle(FontBold);
    captionFont.SetPointSize(11);
    captionFont.SetColor(kColorCaptionText);
    pnlCaption->SetFont(captionFont);
    pnlCaption->SetCaption(" ");
    sboxOptionsEditor = &Panel3->Add<ScrollBox>();
    sboxOptionsEditor->SetName("sboxOptionsEditor");
    sboxOptionsEditor->SetAlign(Align::Client);
    sboxOptionsEditor->SetHorizontalScrolling(false);
    lblEmptyEditor = &sboxOptionsEditor->Add<Label>();
    lblEmptyEditor->SetName("lblEmptyEditor");
    lblEmptyEditor->SetAlign(Align::Top);
    lblEmptyEditor->SetWordWrap(true);
    lblEmptyEditor->GetBorderSpacing().around = 8;
    lblEmptyEditor->SetCaption(rsOptionsEmptyEditor.Str());
    lblEmptyEditor->Hide();

    btnOK->onClick = [this](Control&) { btnOKClick(); };
    btnApply->onClick = [this](Control&) { btnApplyClick(); };
    btnCancel->onMouseDown = [this](Control&, const MouseEvent&) { SetModalResult(mrCancel); };
    btnCancel->onClick = [this](Control&) { btnCancelClick(); };
    btnHelp->onClick = [this](Control&)
    {
        if (!m_helpKeyword.empty())
            config::ShowHelpPage(m_helpKeyword);
    };
    tvTreeView->onChange = [this](TreeView&, TreeNode* node) { tvTreeViewChange(node); };
    TreeFilterEdit->onChange = [this](Edit& edit) { FilterTree(edit.Text()); };
    splOptionsSplitter->onMoved = [this](Splitter&)
    {
        // The filter box follows the tree's width but ends short of the Help button and keeps a
        // minimum. Where Scale96 changes nothing, a tree of 300 with Help at 250 gives a limit of
        // 234 and a box of 234.
        const int limit = btnHelp->Left() - Scale96(16);
        TreeFilterEdit->SetWidth(std::max(Scale96(40), std::min(tvTreeView->Width(), limit)));
    };
    onCloseQuery = [this](Form&, bool& canClose) { FormCloseQuery(canClose); };

    // FormCreate: the window-state storage; the filter shows only when there is something to search.
    foundation::TIniPropStorageEx& storage = config::CreateFormSessionStorage(*this, "TfrmOptions");
    storage.onRestoreProperties = [this](foundation::TIniPropStorageEx& store)
    {
        const auto width = [&store, this](const char* key, int fallback)
        {
            // stoi throws on text that is no number or too large for an int, and the present width
            // then stays. A number is bounded instead: "5000" gives 2000 and "10" gives 40.
            try
            {
                return std::clamp(std::stoi(store.ReadString(Name() + key, std::to_string(fallback))), 40, 2000);
            }
            catch (const std::exception&)
            {
                return fallback;
            }
        };
        tvTreeView->SetWidth(width("_tvTreeView_Width", tvTreeView->Width()));
        TreeFilterEdit->SetWidth(width("_TreeFilterEdit_Width", TreeFilterEdit->Width()));
    };
    storage.onSaveProperties = [this](foundation::TIniPropStorageEx& store)
    {
        store.WriteString(Name() + "_tvTreeView_Width", std::to_string(tvTreeView->Width()));
        store.WriteString(Name() + "_TreeFilterEdit_Width", std::to_string(TreeFilterEdit->Width()));
    };
    onDestroy = [&storage](Form&) { storage.SaveProperties(); };
    TreeFilterEdit->SetVisible(!OptionsCatalogueEntriesOfRun().empty());

    // The form's texts are translated when its window is made; pages made later translate themselves.
    HandleNeeded();
    // Fixes the state that cancelling returns to. It has to come before SelectPage, since a page
    // made there could already change settings at once.
    m_immediate.CommitAll(OptionsSettings(), hotkeys::HotMan());
    // After the window is made at the monitor's density, whose units the stored sizes come back in.
    storage.RestoreProperties();
    // Needs the window for its density and the restored width to compare with, since it can widen
    // the tree but not narrow it.
    CreateOptionsEditorList();

    std::string name(pageClassName);
    if (name.empty())
    {
        const TOptionsEditorClassList& registry = OptionsEditorClassList();
        if (s_lastOptionsEditorClass == nullptr && registry.Count() > 0)
            s_lastOptionsEditorClass = &registry.Item(0).EditorClass();
        if (s_lastOptionsEditorClass)
            name = s_lastOptionsEditorClass->name;
    }
    SelectPage(name);
}

TfrmOptions::~TfrmOptions()
{
    // Closing may have cleared the pointer and a newer window may have taken it, so a late
    // destruction must not wipe that one.
    if (s_frmOptions == this)
        s_frmOptions = nullptr;
    // The pages are made with the form as their owner, and the views merely point to them; they
    // get their DonePage here, while they still exist.
    for (const std::unique_ptr<TOptionsEditorView>& view : m_views)
        if (view->instance)
            view->instance->DonePage();
}

void TfrmOptions::CreateOptionsEditorList()
{
    tvTreeView->Items().BeginUpdate();
    AddEditorsToTree(OptionsEditorClassList(), nullptr);
    tvTreeView->Items().EndUpdate();
    // While every node has its row: the tree is made as wide as its longest caption, so that no title
    // is cut at the window's first size.
    int widest = 0;
    for (const std::unique_ptr<TOptionsEditorView>& view : m_views)
        if (view->treeNode)
            widest = std::max(widest, tvTreeView->TextRect(*view->treeNode).right);
    const int frame = tvTreeView->Width() - tvTreeView->ClientWidth();
    // With widest 210, margin 6, frame 4 and scroll bar 17 the tree wants 237, so a width of 200
    // grows to 237 while a restored 300 stays.
    const int wanted = widest + Scale96(6) + frame + ::GetSystemMetricsForDpi(SM_CXVSCROLL, static_cast<UINT>(Dpi()));
    if (widest > 0 && tvTreeView->Width() < wanted)
        tvTreeView->SetWidth(wanted);
    ApplyTreeState();
}

void TfrmOptions::AddEditorsToTree(const TOptionsEditorClassList& list, TreeNode* parent)
{
    for (size_t i = 0; i < list.Count(); ++i)
    {
        const TOptionsEditorRec& rec = list.Item(i);
        // The node keeps the raw address of the view. It stays good when the unique_ptr moves into
        // m_views and when m_views grows, because the record itself does not move.
        auto view = std::make_unique<TOptionsEditorView>();
        view->editorClass = &rec.EditorClass();
        // The position among its siblings, not in the whole tree; sort order 0 goes back to it
        // after a sort by title.
        view->index = static_cast<int>(i);
        TreeNode& node = tvTreeView->Items().Add(parent, rec.EditorClass().GetTitle(), view.get());
        node.SetImageIndex(rec.EditorClass().iconIndex);
        node.SetSelectedIndex(rec.EditorClass().iconIndex);
        // Opened here so that CreateOptionsEditorList can measure the row of each child.
        if (parent)
            parent->Expand();
        view->treeNode = &node;
        m_views.push_back(std::move(view));
        if (rec.HasChildren())
            AddEditorsToTree(*rec.ChildrenIfAny(), &node);
    }
    if (parent == nullptr)
        ResortTree();
}

void TfrmOptions::ResortTree()
{
    const int32_t sortOrder = OptionsSettings().configurationSortOrder;
    const std::function<void(TreeNode*)> sortChildren = [&](TreeNode* parent)
    {
        TreeModel& model = tvTreeView->Items();
        // The level is copied out first, because the moves below change the model's own indexes.
        std::vector<TreeNode*> nodes;
        const int count = parent ? parent->Count() : model.RootCount();
        for (int i = 0; i < count; ++i)
            nodes.push_back(parent ? &parent->Item(i) : &model.Root(i));
        // Stable, because a sort order other than 0 and 1 compares all as equal and must leave the
        // nodes as they are.
        std::stable_sort(nodes.begin(), nodes.end(),
                         [sortOrder](const TreeNode* a, const TreeNode* b)
                         {
                             const auto* viewA = static_cast<const TOptionsEditorView*>(a->Data());
                             const auto* viewB = static_cast<const TOptionsEditorView*>(b->Data());
                             return CompareOptionsEditors(*viewA->editorClass, viewA->index, *viewB->editorClass,
                                                          viewB->index, sortOrder, &CompareTitlesAsFileNames) < 0;
                         });
        // After step i the places 0 to i are final. For C, A, B the moves put A at 0, B at 1 and C
        // at 2.
        for (int i = 0; i < count; ++i)
            model.Move(*nodes[static_cast<size_t>(i)], parent, i);
        for (TreeNode* node : nodes)
            sortChildren(node);
    };
    tvTreeView->Items().BeginUpdate();
    sortChildren(nullptr);
    tvTreeView->Items().EndUpdate();
}

void TfrmOptions::ApplyTreeState()
{
    if (OptionsSettings().configurationTreeType == 1)
        tvTreeView->FullCollapse();
    else
        tvTreeView->FullExpand();
    if (TreeNode* selected = tvTreeView->Selected())
        tvTreeView->MakeVisible(*selected);
}

void TfrmOptions::FilterTree(const std::string& text)
{
    TreeModel& model = tvTreeView->Items();
    if (text.empty())
    {
        model.ShowAll();
        return;
    }
    const std::vector<TOptionsCatalogueEntry>& entries = OptionsCatalogueEntriesOfRun();
    model.Filter(
        [&entries, &text](const TreeNode& node)
        {
            const auto* view = static_cast<const TOptionsEditorView*>(node.Data());
            return OptionsFilterPasses(entries, view->editorClass->name, text);
        },
        {false, true});
    model.FullExpand();
}

// Compares by class name: the first view that matches is selected, and an unknown name leaves the
// selection alone. Bringing the node into view is queued rather than done here, since the
// constructor calls this before the window is shown.
void TfrmOptions::SelectPage(std::string_view pageClassName)
{
    for (const std::unique_ptr<TOptionsEditorView>& view : m_views)
    {
        if (view->editorClass->name != pageClassName || view->treeNode == nullptr)
            continue;
        tvTreeView->SetSelected(view->treeNode);
        Application::Instance().QueueAsyncCall([this] { FocusSelectedNode(); }, this);
        return;
    }
}

void TfrmOptions::FocusSelectedNode()
{
    if (TreeNode* node = tvTreeView->Selected())
        tvTreeView->MakeVisible(*node);
}

// Makes a page at most once per view. A group, or a class without create, gives null, and
// tvTreeViewChange then shows the empty-page label.
TOptionsEditor* TfrmOptions::CreatePage(TOptionsEditorView& view)
{
    if (view.instance || view.editorClass->isEmpty || view.editorClass->create == nullptr)
        return view.instance;
    TOptionsEditor& page = view.editorClass->create(*this);
    page.SetAlign(Align::Client);
    page.Hide();
    // Stored before InitPage, which is handed this form: a FindEditor call from inside it then
    // gets this page instead of making a second.
    view.instance = &page;
    page.InitPage(*sboxOptionsEditor, *this, kInitPageLoad);
    return &page;
}

void TfrmOptions::tvTreeViewChange(TreeNode* node)
{
    auto* view = node ? static_cast<TOptionsEditorView*>(node->Data()) : nullptr;
    // A null node changes nothing, and neither does the page already shown, so the last page stays
    // visible when the selection is lost.
    if (view == nullptr || view == m_current)
        return;
    if (m_current && m_current->instance)
        m_current->instance->Hide();
    const bool firstShown = view->instance == nullptr;
    TOptionsEditor* page = CreatePage(*view);
    if (page)
        page->Show();
    // A page first gets its size in this pass, and pages that derive widths from their size (the
    // file-association columns, the colour previews) set them from its resize; a second pass places
    // what they set before the user sees the page.
    if (page && firstShown)
        Realign();
    lblEmptyEditor->SetVisible(page == nullptr);
    m_current = view;
    s_lastOptionsEditorClass = view->editorClass;
    pnlCaption->SetCaption(" " + view->editorClass->GetTitle());
    m_helpKeyword = page ? std::string(view->editorClass->helpKeyword) : std::string();
    btnHelp->SetVisible(!m_helpKeyword.empty());
    Realign();
}

int TfrmOptions::SavesSoFar() const
{
    int saves = 0;
    for (const std::unique_ptr<TOptionsEditorView>& view : m_views)
        if (view->instance)
            saves += view->instance->SaveCount();
    return saves;
}

// Asks the pages made so far, in registry order, whether they can be left, and stops at the first
// that refuses. Pages never made have nothing edited and are passed over. The need for a restart
// is gathered over the pages and told once; the main window is refreshed even after a refusal,
// since earlier pages may have saved.
bool TfrmOptions::ApplyPages(bool force)
{
    bool needRestart = false;
    bool result = true;
    for (size_t i = 0; i < m_views.size() && result; ++i)
    {
        TOptionsEditor* page = m_views[i]->instance;
        if (page == nullptr)
            continue;
        try
        {
            TOptionsSaveFlags flags = 0;
            const int savesBefore = page->SaveCount();
            result = page->CanClose(flags, force);
            if (flags & osfNeedsRestart)
                needRestart = true;
            // CanClose also returns true for an unchanged page and for a No, so a changed save
            // count is what tells that a save took place.
            if (page->SaveCount() != savesBefore)
                if (const std::optional<TImmediatePart> part = ImmediatePartOf(m_views[i]->editorClass->name))
                    CommitImmediate(*part);
        }
        catch (const std::exception& error)
        {
            // A page that throws is reported under its title, and the loop goes on with result as
            // the earlier pages left it.
            controls::MsgChoiceBox(error.what(), m_views[i]->editorClass->GetTitle(), controls::TMsgDlgType::Error,
                                   std::vector<std::string>{filesources::MsgBoxCaption(filesources::msmbOK)}, 0, 0);
        }
    }
    if (needRestart)
        controls::MsgOK(rsMsgRestartForApplyChanges.Str());
    if (Environment().updateMainWindowView)
        Environment().updateMainWindowView();
    return result;
}

void TfrmOptions::SaveConfiguration()
{
    if (Environment().configuration && !ConfigurationSaveLocked())
        Environment().configuration->SaveConfiguration();
}

void TfrmOptions::btnOKClick()
{
    if (Busy())
        return;
    ApplyPages(true);
    // Everything now stands as saved, also what a page not asked changed at once.
    m_immediate.CommitAll(OptionsSettings(), hotkeys::HotMan());
    SaveConfiguration();
    // Set before Close, because FormCloseQuery reads it and lets mrOk through without asking
    // again.
    SetModalResult(mrOk);
    Close();
}

void TfrmOptions::btnApplyClick()
{
    if (Busy())
        return;
    ApplyPages(true);
    // The applied state becomes the new one to return to: a later Cancel takes back just what was
    // changed at once after this.
    m_immediate.CommitAll(OptionsSettings(), hotkeys::HotMan());
    SaveConfiguration();
}

void TfrmOptions::CommitImmediate(TImmediatePart part)
{
    m_immediate.Commit(part, OptionsSettings(), hotkeys::HotMan());
}

void TfrmOptions::RestoreImmediate()
{
    // The tree is sorted and opened again just when something was put back, as its order and
    // expansion come from those settings.
    if (m_immediate.RestoreAll(OptionsSettings(), hotkeys::HotMan()))
    {
        ResortTree();
        ApplyTreeState();
    }
}

void TfrmOptions::btnCancelClick()
{
    SetModalResult(mrCancel);
    Close();
}

// Calls nest: two BeginBusy need two EndBusy before the window takes input again, and a surplus
// EndBusy does nothing.
void TfrmOptions::BeginBusy()
{
    if (m_busy++ == 0 && HandleAllocated())
        ::EnableWindow(Handle(), FALSE);
}

void TfrmOptions::EndBusy()
{
    if (m_busy == 0 || --m_busy > 0)
        return;
    if (HandleAllocated())
        ::EnableWindow(Handle(), TRUE);
    if (m_closeWhenIdle)
    {
        // A close asked for while busy is made up for here. It is posted, not sent, so the caller
        // of EndBusy can finish before the window goes.
        m_closeWhenIdle = false;
        ::PostMessageW(Handle(), WM_CLOSE, 0, 0);
    }
}

// Four ways through: busy puts the close off, OK passes because btnOKClick has done its work,
// Cancel puts the immediate changes back, and another kind of close asks about the changed pages.
void TfrmOptions::FormCloseQuery(bool& canClose)
{
    if (Busy())
    {
        canClose = false;
        m_closeWhenIdle = true;
        return;
    }
    if (GetModalResult() == mrOk)
        return;
    if (GetModalResult() == mrCancel)
    {
        RestoreImmediate();
        return;
    }
    // A close by the title bar saves the pages the user said Yes to; those changes would be lost
    // unless the file is written as OK writes it. What the others changed at once goes back.
    const int savesBefore = SavesSoFar();
    canClose = ApplyPages(false);
    if (canClose)
        RestoreImmediate();
    // Comes after RestoreImmediate, so that changes put back on closing do not reach the file. It
    // also runs when a later page cancels the close, since earlier pages may have been saved.
    if (SavesSoFar() != savesBefore)
        SaveConfiguration();
}

void TfrmOptions::DoClose(CloseAction& action)
{
    TAloneForm::DoClose(action);
    action = CloseAction::Free;
    // Cleared at the close, so ShowOptionsByName makes a new window instead of raising one that is
    // about to be freed.
    if (s_frmOptions == this)
        s_frmOptions = nullptr;
}

LRESULT TfrmOptions::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kThemeChangedMessage)
        for (const std::unique_ptr<TOptionsEditorView>& view : m_views)
            if (view->instance && view->instance->HandleAllocated())
                view->instance->Perform(message, wParam, lParam);
    return TAloneForm::WindowProc(message, wParam, lParam);
}

void TfrmOptions::ReloadPages()
{
    for (const std::unique_ptr<TOptionsEditorView>& view : m_views)
        if (view->instance)
            view->instance->LoadConfig();
}

// Compared by address, so the caller must pass the registered object itself and not a copy. The
// page is made when needed but not shown.
TOptionsEditor* TfrmOptions::FindEditor(const TOptionsEditorClass& editorClass)
{
    for (const std::unique_ptr<TOptionsEditorView>& view : m_views)
        if (view->editorClass == &editorClass)
            return CreatePage(*view);
    return nullptr;
}

IOptionsHost* ShowOptions(const TOptionsEditorClass& pageClass)
{
    return ShowOptionsByName(pageClass.name);
}

IOptionsHost* ShowOptionsByName(std::string_view pageClassName)
{
    OptionsCatalogueEntriesOfRun();
    if (s_frmOptions)
    {
        if (s_frmOptions->GetWindowState() == WindowState::Minimized)
            s_frmOptions->SetWindowState(WindowState::Normal);
        else
            s_frmOptions->BringToFront();
        s_frmOptions->SelectPage(pageClassName);
        return s_frmOptions;
    }
    // Assigned when the constructor has returned: while the first page is being made,
    // GetOptionsForm still gives null and ResortOptionsTree does nothing.
    s_frmOptions = &Application::Instance().Make<TfrmOptions>(pageClassName);
    s_frmOptions->Show();
    if (s_frmOptions->HandleAllocated())
        ::SetForegroundWindow(s_frmOptions->Handle());
    return s_frmOptions;
}

TfrmOptions* GetOptionsForm() noexcept
{
    return s_frmOptions;
}

void ResortOptionsTree()
{
    if (s_frmOptions)
        s_frmOptions->ResortTree();
}

const TOptionsEditorClass* LastOptionsEditorClass() noexcept
{
    return s_lastOptionsEditorClass;
}

void ResetLastOptionsEditorClass() noexcept
{
    s_lastOptionsEditorClass = nullptr;
}

const std::vector<TOptionsCatalogueEntry>& OptionsCatalogueEntriesOfRun()
{
    TCatalogueOfRun& catalogue = CatalogueOfRun();
    if (!catalogue.loaded)
    {
        catalogue.entries = LoadOptionsCatalogue();
        catalogue.loaded = true;
    }
    return catalogue.entries;
}

void ReloadOptionsCatalogue()
{
    // Marks the entries as stale and leaves them in place; the next request replaces them in the
    // same vector, so a reference handed out earlier sees the new texts.
    CatalogueOfRun().loaded = false;
}

void InstallOptionsWindow(TOptionsEnvironment environment)
{
    SetOptionsEnvironment(std::move(environment));
    filesources::PluginInstallServices().showOptionsByName = [](const std::string& page) { ShowOptionsByName(page); };
    filesources::PluginInstallServices().applyPluginPathStyle = [](const std::string& path)
    { return ApplyPluginPathStyle(path); };
    config::SetShowMiscOptionsPage([] { ShowMiscOptionsPage(); });
}

void RemoveOptionsWindow()
{
    // Goes first, while the environment is still set, so that what runs on destruction still finds
    // the configuration; the callbacks and the environment follow.
    if (s_frmOptions)
        Application::Instance().DestroyComponent(*s_frmOptions);
    s_frmOptions = nullptr;
    filesources::PluginInstallServices().showOptionsByName = {};
    filesources::PluginInstallServices().applyPluginPathStyle = {};
    config::SetShowMiscOptionsPage({});
    SetOptionsEnvironment({});
}

} // namespace options
