// A view's own configuration node (its sortings and its history of local folders and places), and the two
// settings its neighbours change at run time: the sort order and the quick filter.
#include "filesources/VfsModuleList.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "fileviews/FileView.h"
#include "foundation/FilePrimitives.h"
#include "foundation/PathUtils.h"
#include "foundation/XmlConfig.h"

// The system headers name these as macros; the file sources mean their own methods.
#undef GetClassName

namespace fileviews
{

namespace
{

// A source of a registered virtual kind whose sources answer to `className`.
IFileSourceRef CreateSourceOfClass(const std::string& className)
{
    // An unknown name, or a kind registered without a Create function, gives an empty reference;
    // LoadConfiguration then skips that history entry.
    const filesources::TVfsModule* module = filesources::VfsModuleList().FindSourceClassByName(className);
    return module && module->Create ? module->Create() : IFileSourceRef();
}

// Applies the same test as CreateSourceOfClass, so a kind that passes here when saving can be made
// again when loading, as long as it is still registered.
bool IsRecreatable(const filesources::IFileSource& source)
{
    const filesources::TVfsModule* module = filesources::VfsModuleList().FindSourceClassByName(source.GetClassName());
    return module && module->Create;
}

// Direct children only, in document order. A null node gives an empty list, so callers can pass a
// lookup result straight in. The pointers still belong to the document.
std::vector<xml::Element*> ChildElements(const xml::Element* node, std::string_view name)
{
    std::vector<xml::Element*> children;
    if (node == nullptr)
        return children;
    for (xml::Node* child = node->FirstChild(); child != nullptr; child = child->NextSibling())
        if (xml::Element* element = child->AsElement(); element && element->Name() == name)
            children.push_back(element);
    return children;
}

} // namespace

// Works on a copy, so whatever the clone step changes never reaches m_sortings, which is the list
// that gets saved.
TFileSortings TFileView::OrderingSortings() const
{
    TFileSortings sortings;
    CloneSortingsWithName(sortings, m_sortings);
    return sortings;
}

void TFileView::SaveConfiguration(foundation::TXmlConfig& config, xml::Element* node, bool saveHistory)
{
    if (node == nullptr)
        return;
    // The Filename attributes below are read from the history, so the active file has to be stored
    // there first. A view still flagged vfDelayLoad keeps the names its history already holds.
    if (!m_viewFlags.Contains(vfDelayLoad))
        m_history.SetFilenameForCurrentPath(GetActiveFileName());
    config.EmptyNode(node);
    if (!m_sortings.empty())
    {
        xml::Element* sortings = config.AppendNode(node, "Sortings");
        for (const TFileSorting& sorting : m_sortings)
        {
            xml::Element* element = config.AppendNode(sortings, "Sorting");
            config.AppendInteger(element, "Direction", sorting.SortDirection);
            for (const TFileFunction function : sorting.SortFunctions)
                config.AppendInteger(element, "Function", function);
        }
    }
    xml::Element* history = config.LocateNode(node, "History", true);
    config.EmptyNode(history);
    for (int i = 0; i < m_history.Count(); ++i)
    {
        // Local folders, and the places a registered kind makes again (the recycle bin, the computer
        // folder); an archive or a search result cannot come back from its path alone.
        const IFileSourceRef source = m_history.FileSource(i);
        // The file system source is tested apart from the registry because loading takes its
        // shared instance instead of calling a module's Create.
        if (!source || (!source->IsClass<filesources::TFileSystemFileSource>() && !IsRecreatable(*source)))
            continue;
        const bool current = i == m_history.CurrentFileSourceIndex();
        xml::Element* entry = config.AppendNode(history, "Entry");
        if (current)
            config.WriteAttrBool(entry, "Active", true);
        xml::Element* fileSource = config.AppendNode(entry, "FileSource");
        const std::string& className = source->GetClassName();
        // LoadConfiguration compares against this short name, so both places must change together;
        // other kinds are written under their class name.
        config.WriteAttr(fileSource, "Type", className == "TFileSystemFileSource" ? "FileSystem" : className);
        xml::Element* paths = config.AppendNode(entry, "Paths");
        const int count = m_history.PathsCount(i);
        if (!saveHistory)
        {
            // Without history each entry still keeps one path: the current one for the current
            // entry, the last one for the others. With paths A, B, C and current index 1, only B
            // is written, and no Filename.
            config.AppendValue(paths, "Path", m_history.Path(i, current ? m_history.CurrentPathIndex() : count - 1));
            continue;
        }
        for (int j = 0; j < count; ++j)
        {
            xml::Element* path = config.AppendValue(paths, "Path", m_history.Path(i, j));
            // The last path needs no mark, since loading falls back to it. Of three paths, current
            // index 1 is marked, while current index 2 is left unmarked and comes back as 3 - 1 =
            // 2.
            if (current && j == m_history.CurrentPathIndex() && j != count - 1)
                config.WriteAttrBool(path, "Active", true);
            config.WriteAttr(path, "Filename", m_history.Filename(i, j));
        }
    }
}

void TFileView::LoadConfiguration(foundation::TXmlConfig& config, xml::Element* node)
{
    RemoveAllFileSources();

    TFileSortings sortings;
    for (const xml::Element* sorting : ChildElements(config.LocateNode(node, "Sortings", false), "Sorting"))
    {
        // A sorting without a readable direction is dropped whole, whereas a function number that
        // does not parse is dropped alone.
        int32_t direction = 0;
        if (!config.TryReadInteger(sorting, "Direction", direction))
            continue;
        TFileFunctions functions;
        for (const xml::Element* function : ChildElements(sorting, "Function"))
        {
            int32_t number = 0;
            if (foundation::TryParseInteger(config.ReadNodeText(function), number))
                functions.push_back(static_cast<TFileFunction>(number));
        }
        AddSorting(sortings, functions, static_cast<TSortDirection>(direction));
    }
    // Must be set before GetSortingProperties runs further down, as that reads m_sortings. With
    // nothing saved the view ends up with no sortings.
    m_sortings = std::move(sortings);

    int activeEntry = -1;
    int activePath = -1;
    for (const xml::Element* entry : ChildElements(config.LocateNode(node, "History", false), "Entry"))
    {
        std::string type;
        if (!config.TryReadAttr(entry, "FileSource/Type", type))
            continue;
        IFileSourceRef source;
        if (type == "FileSystem")
            source = IFileSourceRef(filesources::TFileSystemFileSource::GetSharedInstance().Get());
        else
            source = CreateSourceOfClass(type);
        if (!source)
            continue;
        // Counted from the entries actually added, not from their position in the file, because
        // entries with an unknown type or no paths are skipped.
        const int index = m_history.Count();
        int entryActivePath = -1;
        std::vector<std::pair<std::string, std::string>> paths;
        for (const xml::Element* path : ChildElements(config.LocateNode(entry, "Paths", false), "Path"))
        {
            const std::string text = config.ReadNodeText(path);
            if (text.empty())
                continue;
            // The size before the append is this path's own index, so empty paths that were
            // skipped do not shift it.
            if (config.ReadAttrBool(path, "Active", false))
                entryActivePath = static_cast<int>(paths.size());
            paths.emplace_back(text, config.ReadAttr(path, "Filename", ""));
        }
        if (paths.empty())
            continue;
        m_history.AddEntry(source, paths);
        if (config.ReadAttrBool(entry, "Active", false))
        {
            activeEntry = index;
            activePath = entryActivePath;
        }
    }
    if (m_history.Count() > 0)
    {
        // No entry is marked when the current source could not be saved, or when its entry was
        // skipped above; the last entry then becomes current, at its last path.
        if (activeEntry < 0 || activeEntry >= m_history.Count())
        {
            activeEntry = m_history.Count() - 1;
            activePath = -1;
        }
        if (activePath < 0 || activePath >= m_history.PathsCount(activeEntry))
            activePath = m_history.PathsCount(activeEntry) - 1;
        m_history.SetIndexes(activeEntry, activePath);
    }

    IFileSourceRef source = GetFileSource();
    if (source && source->IsClass<filesources::TFileSystemFileSource>())
    {
        std::string lockedPath;
        framework::NotebookPage* page = GetNotebookPage();
        // A restored file system tab whose page has a locked path elsewhere is moved there, using
        // the registered module for that path if one can create a source, else the present source.
        if (page && FileViewServices().lockedPathOf && FileViewServices().lockedPathOf(*page, lockedPath) &&
            !foundation::FileNamesEqual(lockedPath, GetCurrentPath()))
        {
            IFileSourceRef lockedSource = source;
            if (const filesources::TVfsModule* module = filesources::VfsModuleList().FindSourceClassForPath(lockedPath);
                module && module->Create)
                lockedSource = module->Create();
            AddToHistory(lockedSource, lockedPath);
            source = GetFileSource();
        }
    }
    // Tested again because the locked path may have brought in another kind of source, for which a
    // disk check makes no sense.
    if (source && source->IsClass<filesources::TFileSystemFileSource>())
    {
        const std::string path = GetCurrentPath();
        if (!foundation::DirectoryExists(path))
        {
            // If the saved folder is gone, its nearest existing parent is opened, or the process's
            // current directory when none is found.
            std::string existing = foundation::DeepestExistingDir(path);
            if (existing.empty())
                existing = foundation::GetCurrentDir();
            m_history.AddPath(existing);
        }
    }
    if (source)
    {
        // Done once the source is final, since the result depends on it. SetSorting later compares
        // against this value to decide on a reload.
        m_sortingProperties = GetSortingProperties();
        AddEventListener(source);
    }
    // Comes last because the steps above may have changed the current history path.
    SetActiveFile(m_history.CurrentFilename());
}

filesources::TFilePropertiesTypes TFileView::GetSortingProperties() const
{
    filesources::TFilePropertiesTypes needed;
    const IFileSourceRef source = GetFileSource();
    if (!source)
        return needed;
    for (const TFileSorting& sorting : m_sortings)
        for (const TFileFunction function : sorting.SortFunctions)
            needed += filesources::GetFilePropertyTypes(function);
    // Keeps what the sortings need, the source does not supply by itself, but can fetch. Needing
    // size and comment, with size supported and comment retrievable, leaves comment; if comment is
    // not retrievable, nothing is left.
    return (needed - source->GetSupportedFileProperties()) * source->GetRetrievableFileProperties();
}

void TFileView::SetSorting(const TFileSortings& sortings)
{
    m_sortings = sortings;
    // While a list is loading, only the flag is set; no reload or re-sort starts here.
    if (IsLoadingFileList())
    {
        m_resortOnArrival = true;
        return;
    }
    const filesources::TFilePropertiesTypes properties = GetSortingProperties();
    // Going from size to a fetched comment changes the set from empty to comment, so the files are
    // reloaded. Going back gives an empty set, and sorting the files at hand is enough.
    const bool forceReload = !properties.IsEmpty() && !(properties == m_sortingProperties);
    m_sortingProperties = properties;
    if (forceReload)
        Reload(true);
    else
    {
        Resort();
        MakeDisplayFileList();
    }
}

void TFileView::SetFileFilter(std::string_view filter, const TSearchFilterOptions& options)
{
    // An unchanged filter requests no rebuild.
    if (filter == m_fileFilter && options == m_filterOptions)
        return;
    m_fileFilter = filter;
    m_filterOptions = options;
    Request(vrMakeDisplayList);
}

void TFileView::ApplyDisplaySettings()
{
    // BeginUpdate and EndUpdate must stay paired, so an early return between them would leave the
    // update open.
    BeginUpdate();
    Resort();
    MakeDisplayFileList();
    for (TDisplayFile* file : m_files.List())
        file->TextColor = framework::kColorNone;
    Notify(vnVisiblePropertiesChanged);
    EndUpdate();
}

void TFileView::ResetDisplayItemFlags()
{
    for (TDisplayFile* file : m_files.List())
        file->DisplayItemFlags = 0;
}

} // namespace fileviews
