/*
 * Builds one virtual folder out of two lists: the source's own copy of the plug-in list and the
 * shared module registry, which is read anew at each listing. The source creates the list and
 * execute operations, and these reach the copied plug-ins through IVfsFileSource. Separate
 * start-up functions add the network places to the registry and teach the panel services to
 * recognize this root; an atomic flag for each records that it has run.
 */
#include "filesources/shell/VfsFileSource.h"

#include "filesources/FileSourceUtil.h"
#include "filesources/VfsModuleList.h"
#include "filesources/plugins/PluginWfx.h"
#include "filesources/plugins/WfxModule.h"
#include "filesources/shell/WinNetFileSource.h"
#include "filesources/shell/WslFileSource.h"
#include "foundation/PathVariables.h"
#include "foundation/WindowsInfo.h"
#include "platform/rtl/AsciiCase.h"

#include <windows.h>

#include <atomic>

namespace filesources::shell
{
namespace
{

// The virtual and normal bits: a plug-in entry is a folder to the panel only through its opening.
constexpr uint32_t kPluginAttributes = 0x10080;
// The virtual and offline bits: the panel draws the link target's icon for these.
constexpr uint32_t kPlaceAttributes = 0x11000;

std::atomic<bool> g_placesRegistered{false};
std::atomic<bool> g_virtualRootInstalled{false};

// A source whose constructor raises (a network without provider) is reported, not thrown into a panel.
template <class Source> IFileSourceRef CreateReported()
{
    try
    {
        return IFileSourceRef(new Source());
    }
    catch (const rtl::Exception& error)
    {
        // The service is optional. With or without it the caller gets an empty reference and has
        // to test for that.
        if (FileSourceUtilServices().showError)
            FileSourceUtilServices().showError(error.Message());
        return {};
    }
}

// Fills in what follows from the source class alone; it needs a default constructor and a static
// MainIconPath. Path support is left to the caller, and name and visibility are given at
// registration.
template <class Source> TVfsModule PlaceModule(std::string className)
{
    TVfsModule module;
    module.SourceClass = &TFileSourceClass::Of<Source>();
    module.ClassName = std::move(className);
    module.Create = &CreateReported<Source>;
    // Asks the class and not an object, so the icon can be had even when creating the source would
    // fail.
    module.MainIcon = [](std::string& iconPath)
    {
        iconPath = Source::MainIconPath();
        return true;
    };
    return module;
}

} // namespace

TVfsFileSource::TVfsFileSource(const TWFXModuleList& plugins)
    : TVirtualFileSource("TVfsFileSource")
    , m_plugins(std::make_unique<TWFXModuleList>())
{
    m_plugins->Assign(plugins);
}

// Defined here because the header only forward-declares TWFXModuleList, and the unique pointer
// needs the full type to delete it.
TVfsFileSource::~TVfsFileSource() = default;

std::unique_ptr<TFile> TVfsFileSource::CreateFile(std::string_view path)
{
    auto file = std::make_unique<TFile>(path);
    // Both properties are attached at once, since the listing sets attributes and link target
    // without testing that they exist.
    file->SetAttributesProperty(TFileAttributesProperty::CreateOSAttributesEmpty());
    file->SetLinkProperty(std::make_unique<TFileLinkProperty>());
    return file;
}

TFilePropertiesTypes TVfsFileSource::GetSupportedFileProperties() const
{
    // Has to agree with the properties that CreateFile attaches.
    TFilePropertiesTypes types = TVirtualFileSource::GetSupportedFileProperties();
    types.Include(fpAttributes);
    types.Include(fpLink);
    return types;
}

std::unique_ptr<TFileSourceOperation> TVfsFileSource::CreateListOperation(std::string_view path)
{
    return std::make_unique<TVfsListOperation>(IFileSourceRef(this), path);
}

std::unique_ptr<TFileSourceOperation> TVfsFileSource::CreateExecuteOperation(const TFile& file,
                                                                             std::string_view currentPath,
                                                                             std::string_view verb)
{
    return std::make_unique<TVfsExecuteOperation>(IFileSourceRef(this), file, currentPath, verb);
}

TVfsListOperation::TVfsListOperation(const IFileSourceRef& source, std::string_view path)
    : TFileSourceListOperation(source, path)
    , m_vfsSource(dynamic_cast<IVfsFileSource&>(*source))
{
    m_files = std::make_unique<TFiles>(m_path);
}

void TVfsListOperation::MainExecute()
{
    m_files->Clear();
    const TWFXModuleList& plugins = m_vfsSource.GetWfxModuleList();
    for (int32_t i = 0; i < plugins.Count(); ++i)
    {
        // Checked before the enabled test, so a stop takes effect even along a run of disabled
        // plug-ins.
        CheckOperationState();
        if (!plugins.GetEnabled(i))
            continue;
        std::unique_ptr<TFile> file = TVfsFileSource::CreateFile(m_path);
        file->SetName(plugins.GetName(i));
        file->SetAttributes(kPluginAttributes);
        file->GetLinkProperty()->SetLinkTo(foundation::ExpandFullPath(plugins.GetFileName(i)));
        m_files->Add(std::move(file));
    }
    const TVfsModuleList& modules = VfsModuleList();
    for (size_t i = 0; i < modules.Count(); ++i)
    {
        CheckOperationState();
        const TVfsModule module = modules.Get(i);
        if (!module.Visible)
            continue;
        std::unique_ptr<TFile> file = TVfsFileSource::CreateFile(m_path);
        file->SetName(module.Name);
        // A place without an icon is still listed, but keeps the empty attributes and link from
        // CreateFile.
        if (std::string icon; module.MainIcon && module.MainIcon(icon))
        {
            file->GetLinkProperty()->SetLinkTo(foundation::ExpandFullPath(icon));
            file->SetAttributes(kPlaceAttributes);
        }
        m_files->Add(std::move(file));
    }
}

TVfsExecuteOperation::TVfsExecuteOperation(const IFileSourceRef& source, const TFile& file,
                                           std::string_view currentPath, std::string_view verb)
    : TFileSourceExecuteOperation(source, file.Clone(), currentPath, verb)
    , m_vfsSource(dynamic_cast<IVfsFileSource&>(*source))
{
}

void TVfsExecuteOperation::MainExecute()
{
    // Opening is the panel's; only a plug-in's own settings are shown from here.
    ExecuteResult = fseorDone;
    if (!rtl::EqualsIgnoringAsciiCase(Verb(), "properties"))
        return;
    const TWFXModuleList& plugins = m_vfsSource.GetWfxModuleList();
    // Searches by the name that the listing shows. A place from the registry, such as "Network",
    // is normally not found here, and the verb then ends as done without any effect.
    const int32_t index = plugins.FindFirstEnabledByName(ExecutableFile().GetName());
    if (index < 0)
        return;
    // The name is resolved in the source's copy of the list, but the module is loaded through the
    // configured list by its file name.
    if (TWFXModule* module = ConfiguredFileSystemPlugins().LoadModule(plugins.GetFileName(index)))
    {
        // The module is initialized before it is asked to show its dialog.
        module->InitializeModule();
        module->ShowProperties(::GetActiveWindow());
    }
}

IFileSourceRef CreateVirtualRootFileSource()
{
    return IFileSourceRef(new TVfsFileSource(ConfiguredFileSystemPlugins()));
}

void RegisterNetworkPlaceModules()
{
    // The exchange returns the old value, so of two simultaneous callers only one goes on. The
    // flag is set before the modules are added, so NetworkPlaceModulesRegistered can already be
    // true while they are being registered.
    if (g_placesRegistered.exchange(true))
        return;
    if (foundation::WindowsVersion().major >= 10)
    {
        TVfsModule linux = PlaceModule<TWslFileSource>("TWslFileSource");
        linux.IsSupportedPath = &TWslFileSource::IsWslPath;
        // The module is registered even when WSL is absent; availability only decides whether it
        // is listed.
        RegisterVfsModule("Linux", std::move(linux), TWslFileSource::IsAvailable());
    }
    TVfsModule network = PlaceModule<TWinNetFileSource>("TWinNetFileSource");
    // Takes any path with two leading backslashes, so "\\server" and "\\server\share" both count,
    // while "\" does not.
    network.IsSupportedPath = [](std::string_view path) { return path.starts_with("\\\\"); };
    RegisterVfsModule(LoadResString(rsvfsnetwork), std::move(network), true);
}

bool NetworkPlaceModulesRegistered()
{
    return g_placesRegistered.load();
}

void InstallVirtualRoot()
{
    // The function captures nothing and asks only for the class, so it holds for every root, also
    // one created later.
    FileSourceUtilServices().isVirtualRoot = [](const IFileSource& source) { return source.IsClass<TVfsFileSource>(); };
    g_virtualRootInstalled = true;
}

bool VirtualRootInstalled()
{
    return g_virtualRootInstalled.load();
}

} // namespace filesources::shell
