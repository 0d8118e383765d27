#include "filesources/MultiListFileSource.h"
#include "filesources/SearchResultFileSource.h"
#include "platform/rtl/MainThread.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace filesources;

namespace
{

// An operation of the real source that remembers what its factory was given.
class TRecordedOperation : public TFileSourceOperation
{
public:
    TRecordedOperation(const IFileSourceRef& source, std::string call)
        : TFileSourceOperation(source)
        , call(std::move(call))
    {
    }
    const char* ClassName() const noexcept override { return "TRecordedOperation"; }
    TFileSourceOperationType GetID() const noexcept override { return fsoDelete; }

    // Holds the factory's name and arguments as one text that tests compare whole, for example
    // "delete C:\a.txt,C:\dir\b.txt".
    std::string call;

protected:
    // Does no work: the tests inspect operations after creation and do not run them.
    void MainExecute() override {}
    void UpdateStatisticsAtStartTime() override {}
};

// Joins the full paths with commas in list order, so one comparison checks content and order
// together. An empty list gives an empty text.
std::string Names(const TFiles& files)
{
    std::string text;
    for (const TFile* file : files)
        text += (text.empty() ? "" : ",") + file->GetFullPath();
    return text;
}

// The real source the found files belong to.
class TRealSource : public TFileSource
{
public:
    TRealSource()
        : TFileSource("TRealSource")
    {
    }

    // Read from the field at call time, so a test can change what the source offers after a
    // virtual source was built on it.
    TFileSourceOperationTypes GetOperationsTypes() const override { return operations; }
    TFileSourceProperties GetProperties() const override { return properties; }
    std::string GetCurrentAddress() const override { return "real"; }
    std::string GetRootDir(std::string_view) const override { return "C:\\"; }
    // Looks the path up exactly, case included. Erasing an entry from the set is how a test makes
    // a file vanish.
    bool FileSystemEntryExists(std::string_view path) override { return existing.contains(std::string(path)); }
    std::unique_ptr<TFileSourceOperation> CreateDeleteOperation(const TFiles& files) override
    {
        // Hands the operation a counted reference to this same object, which lets a test check who
        // owns the operation. Sources are therefore created with new and held by a RefPtr.
        return std::make_unique<TRecordedOperation>(IFileSourceRef(this), "delete " + Names(files));
    }
    // The target source is ignored; the paths and target directory are recorded unchanged, which
    // would reveal any rewriting by the virtual source.
    std::unique_ptr<TFileSourceOperation> CreateCopyOutOperation(const IFileSourceRef&, const TFiles& files,
                                                                 std::string_view targetPath) override
    {
        return std::make_unique<TRecordedOperation>(IFileSourceRef(this),
                                                    "copyout " + Names(files) + " to " + std::string(targetPath));
    }
    // Base path and verb are recorded too, because the virtual source may pass a different
    // directory than the one it was given.
    std::unique_ptr<TFileSourceOperation> CreateExecuteOperation(const TFile& file, std::string_view basePath,
                                                                 std::string_view verb) override
    {
        return std::make_unique<TRecordedOperation>(IFileSourceRef(this), "execute " + file.GetFullPath() + " in " +
                                                                              std::string(basePath) + " " +
                                                                              std::string(verb));
    }

    // Wipe is left out on purpose of the checks below, while copy, move, split and others are
    // present. Their absence from a search result therefore proves filtering, whereas the absence
    // of wipe proves that nothing is added.
    TFileSourceOperationTypes operations{fsoList,    fsoCopy,         fsoCopyIn,          fsoCopyOut,
                                         fsoMove,    fsoDelete,       fsoCreateDirectory, fsoSplit,
                                         fsoCombine, fsoCalcChecksum, fsoExecute};
    // Flat view and top level are set so that a test can see them withheld, and direct access so
    // that it can see it passed on.
    TFileSourceProperties properties{fspDirectAccess, fspListFlatView, fspTopLevel};
    std::set<std::string> existing;
};

// Sets just the path; the name that listings print follows from it. No attributes are set, so
// C:\dir is recognisable as a folder here by its subnodes.
std::unique_ptr<TFile> MakeFile(const std::string& fullPath)
{
    auto file = std::make_unique<TFile>();
    file->SetFullPath(fullPath);
    return file;
}

// C:\a.txt, C:\dir (with C:\dir\b.txt and C:\dir\c.txt), C:\d.txt
std::unique_ptr<TFileTreeNode> MakeTree()
{
    auto root = std::make_unique<TFileTreeNode>();
    root->AddSubNode(MakeFile("C:\\a.txt"));
    // AddSubNode returns the new node's index, which GetSubNode turns into a pointer. The root
    // keeps owning that node, so the pointer serves merely to hang the two files beneath it.
    TFileTreeNode* dir = root->GetSubNode(root->AddSubNode(MakeFile("C:\\dir")));
    dir->AddSubNode(MakeFile("C:\\dir\\b.txt"));
    dir->AddSubNode(MakeFile("C:\\dir\\c.txt"));
    root->AddSubNode(MakeFile("C:\\d.txt"));
    return root;
}

// Works for each of the three virtual sources because they share AddList and a default
// constructor. The real source is passed separately, so the test can still change its fields
// afterwards.
template <class T> rtl::RefPtr<T> MakeSource(const rtl::RefPtr<TRealSource>& real)
{
    rtl::RefPtr<T> source(new T());
    auto tree = MakeTree();
    source->AddList(tree, IFileSourceRef(real.Get()));
    // AddList takes the tree over and leaves the caller's pointer null.
    EXPECT_EQ(tree, nullptr);
    // Folder and files are registered one by one, so a test can remove a folder while the files
    // beneath it still count as existing.
    for (const char* path : {"C:\\a.txt", "C:\\dir", "C:\\dir\\b.txt", "C:\\dir\\c.txt", "C:\\d.txt"})
        real->existing.insert(path);
    return source;
}

std::string List(IFileSource& source, std::string_view path)
{
    auto files = source.GetFiles(path);
    if (!files)
        return "<none>";
    std::string text;
    for (const TFile* file : *files)
        text += (text.empty() ? "" : ",") + file->GetName();
    return text;
}

struct ReloadCounter
{
    void OnEvent(const TFileSourceEventParams& params)
    {
        // Events of other types are ignored, so the count is not raised by unrelated
        // notifications.
        if (params.EventType == 0)
            ++reloads;
    }
    int reloads = 0;
};

// The listings run in the test's thread, which serves their calls into the main thread.
class VirtualSources : public testing::Test
{
protected:
    void SetUp() override { rtl::SetMainThread(); }
};

} // namespace

TEST_F(VirtualSources, SearchResult_AnswersTheRealSourcesCapabilitiesWithoutFlatViewOrWritesIntoIt)
{
    rtl::RefPtr<TRealSource> real(new TRealSource());
    auto search = MakeSource<TSearchResultFileSource>(real);

    const TFileSourceProperties properties = search->GetProperties();
    EXPECT_TRUE(properties.Contains(fspDirectAccess));
    EXPECT_TRUE(properties.Contains(fspLinksToLocalFiles));
    EXPECT_FALSE(properties.Contains(fspListFlatView));
    EXPECT_FALSE(properties.Contains(fspTopLevel));

    const TFileSourceOperationTypes operations = search->GetOperationsTypes();
    for (TFileSourceOperationType type : {fsoList, fsoCopyOut, fsoDelete, fsoCalcChecksum, fsoExecute})
        EXPECT_TRUE(operations.Contains(type)) << int(type);
    // Wipe is offered only when the real source offers it.
    for (TFileSourceOperationType type :
         {fsoCopy, fsoCopyIn, fsoMove, fsoSplit, fsoCombine, fsoCreateDirectory, fsoWipe})
        EXPECT_FALSE(operations.Contains(type)) << int(type);

    // With nothing to search in, it still lists.
    rtl::RefPtr<TSearchResultFileSource> empty(new TSearchResultFileSource());
    EXPECT_TRUE(empty->GetOperationsTypes().Contains(fsoList));
    EXPECT_EQ(List(*empty, empty->GetRootDir({})), "");
}

TEST_F(VirtualSources, SearchResult_ListsEveryFoundFileAtItsRootOnly)
{
    rtl::RefPtr<TRealSource> real(new TRealSource());
    auto search = MakeSource<TSearchResultFileSource>(real);

    const std::string root = search->GetRootDir("C:\\anything");
    EXPECT_EQ(root, "\\\\\\Search result\\");
    EXPECT_TRUE(search->IsPathAtRoot(root));
    EXPECT_TRUE(search->SetCurrentWorkingDirectory(root));
    // A real directory is refused even though a found file lies in it, since the search result has
    // no directories to enter.
    EXPECT_FALSE(search->SetCurrentWorkingDirectory("C:\\dir\\"));

    // Depth first, each node before what lies beneath it; the files keep their real paths.
    auto files = search->GetFiles(root);
    ASSERT_NE(files, nullptr);
    EXPECT_EQ(Names(*files), "C:\\a.txt,C:\\dir,C:\\dir\\b.txt,C:\\dir\\c.txt,C:\\d.txt");
    // Paths other than the root, real or made up beneath the root, yield an empty list and not
    // null.
    EXPECT_EQ(List(*search, "C:\\dir\\"), "");
    EXPECT_EQ(List(*search, root + "dir\\"), "");
}

TEST_F(VirtualSources, FlatView_ListsTheWholeTreeAtAnyPathUnderTheRealSourcesRoot)
{
    rtl::RefPtr<TRealSource> real(new TRealSource());
    auto flat = MakeSource<TFlatViewFileSource>(real);

    EXPECT_EQ(flat->GetRootDir("C:\\dir\\"), "C:\\");
    for (const char* path : {"C:\\", "C:\\dir\\", "X:\\elsewhere\\"})
    {
        EXPECT_TRUE(flat->IsPathAtRoot(path));
        EXPECT_TRUE(flat->SetCurrentWorkingDirectory(path));
        EXPECT_EQ(List(*flat, path), "a.txt,dir,b.txt,c.txt,d.txt") << path;
    }
    EXPECT_FALSE(flat->GetProperties().Contains(fspListFlatView));
    // A newly created search result returns the same processor, so it is shared between instances
    // and between the two classes.
    EXPECT_EQ(flat->GetProcessor(),
              rtl::RefPtr<TSearchResultFileSource>(new TSearchResultFileSource())->GetProcessor());
}

TEST_F(VirtualSources, MultiList_ListsTheTopLevelAtTheRootAndANodeByItsNamesBelowIt)
{
    rtl::RefPtr<TRealSource> real(new TRealSource());
    auto multi = MakeSource<TMultiListFileSource>(real);

    // The root has no ".." entry and does not descend: b.txt and c.txt are missing here, unlike in
    // the flat view.
    EXPECT_EQ(List(*multi, "\\"), "a.txt,dir,d.txt");
    // Names are matched without regard to case, with or without the closing separator.
    EXPECT_EQ(List(*multi, "\\DIR\\"), "..,b.txt,c.txt");
    EXPECT_EQ(List(*multi, "\\dir"), "..,b.txt,c.txt");
    // An unknown node and a node without children answer alike, with just "..", so the user can
    // still leave the directory.
    EXPECT_EQ(List(*multi, "\\missing\\"), "..");
    EXPECT_EQ(List(*multi, "\\a.txt\\"), "..");
}

TEST_F(VirtualSources, MultiList_HandsOperationsToTheRealSource)
{
    rtl::RefPtr<TRealSource> real(new TRealSource());
    auto search = MakeSource<TSearchResultFileSource>(real);
    auto files = search->GetFiles(search->GetRootDir({}));
    ASSERT_NE(files, nullptr);
    TFiles selected(files->GetPath());
    // Clones leave the listing's own items in place, and item 2 is used again below. In
    // depth-first order, items 0 and 2 are C:\a.txt and C:\dir\b.txt.
    selected.Add(files->GetItem(0)->Clone());
    selected.Add(files->GetItem(2)->Clone());

    auto check = [&](std::unique_ptr<TFileSourceOperation> operation, const std::string& call)
    {
        // Casting a null operation gives null as well, so a factory that returned nothing fails
        // the assertion. That assertion leaves only the lambda; the remaining checks still run.
        auto* recorded = dynamic_cast<TRecordedOperation*>(operation.get());
        ASSERT_NE(recorded, nullptr) << call;
        EXPECT_EQ(recorded->call, call);
        // The operation belongs to the real source: its reload reaches the search result through it.
        EXPECT_TRUE(recorded->GetFileSource()->Equals(IFileSourceRef(real.Get())));
    };
    check(search->CreateDeleteOperation(selected), "delete C:\\a.txt,C:\\dir\\b.txt");
    check(search->CreateCopyOutOperation(IFileSourceRef(real.Get()), selected, "E:\\out\\"),
          "copyout C:\\a.txt,C:\\dir\\b.txt to E:\\out\\");
    // A found program runs in its own directory, not in the search result's root.
    check(search->CreateExecuteOperation(*files->GetItem(2), search->GetRootDir({}), "open"),
          "execute C:\\dir\\b.txt in C:\\dir\\ open");
    // What the real source does not create, nobody does.
    EXPECT_EQ(search->CreateWipeOperation(selected), nullptr);
    EXPECT_TRUE(search->FileSystemEntryExists("C:\\a.txt"));
    EXPECT_FALSE(search->FileSystemEntryExists("C:\\gone.txt"));
}

TEST_F(VirtualSources, MultiList_DropsVanishedFilesWhenTheRealSourceReloads)
{
    rtl::RefPtr<TRealSource> real(new TRealSource());
    auto search = MakeSource<TSearchResultFileSource>(real);
    ReloadCounter views;
    search->AddEventListener(TFileSourceEventListener::Bind<&ReloadCounter::OnEvent>(&views));

    // A vanished folder takes what was found beneath it along.
    real->existing.erase("C:\\a.txt");
    // C:\dir\b.txt and C:\dir\c.txt stay in the set, so they can go only because their parent node
    // goes. Of five entries, d.txt alone remains.
    real->existing.erase("C:\\dir");
    real->Reload({"C:\\"});
    EXPECT_EQ(views.reloads, 1);
    EXPECT_EQ(List(*search, search->GetRootDir({})), "d.txt");
    EXPECT_EQ(search->GetFileList()->GetSubNodesCount(), 1);

    // Once the search result is gone, the real source reloads without it.
    search->RemoveEventListener(TFileSourceEventListener::Bind<&ReloadCounter::OnEvent>(&views));
    // Drops the last reference. The real source must hold no listener of the destroyed search
    // result, or the next reload would call into freed memory.
    search = nullptr;
    real->Reload({});
    EXPECT_EQ(views.reloads, 1);
}

TEST_F(VirtualSources, SearchResult_MovingOutIsDecidedAsIfTheRealSourceWereTheSource)
{
    rtl::RefPtr<TRealSource> real(new TRealSource());
    rtl::RefPtr<TRealSource> other(new TRealSource());
    auto search = MakeSource<TSearchResultFileSource>(real);

    TFileSourceConsultParams params;
    params.OperationType = fsoMove;
    params.Side = 0;
    params.SourceFileSource = IFileSourceRef(search.Get());
    params.TargetFileSource = IFileSourceRef(other.Get());
    search->GetProcessor()->ConsultBeforeOperate(params);
    // The consultation replaced the source in the parameters, so whoever reads them afterwards
    // works with the real source.
    EXPECT_TRUE(params.SourceFileSource->Equals(IFileSourceRef(real.Get())));
    EXPECT_EQ(params.Result, fcrSupported);

    // A copy keeps the search result as the source.
    TFileSourceConsultParams copy;
    copy.OperationType = fsoCopy;
    copy.SourceFileSource = IFileSourceRef(search.Get());
    copy.TargetFileSource = IFileSourceRef(other.Get());
    search->GetProcessor()->ConsultBeforeOperate(copy);
    EXPECT_TRUE(copy.SourceFileSource->Equals(IFileSourceRef(search.Get())));
}

TEST_F(VirtualSources, SearchResult_GivesLocalNamesOnlyForFilesOfALocalSource)
{
    rtl::RefPtr<TRealSource> real(new TRealSource());
    auto search = MakeSource<TSearchResultFileSource>(real);
    auto file = MakeFile("C:\\dir\\b.txt");
    std::string local;
    EXPECT_TRUE(search->GetLocalName(*file, local));
    EXPECT_EQ(local, "C:\\dir\\b.txt");

    // A found file inside an archive has no local name.
    real->properties = {};
    // The first call left a path in the string; clearing it makes the check below show that a
    // refusal writes nothing.
    local.clear();
    EXPECT_FALSE(search->GetLocalName(*file, local));
    EXPECT_EQ(local, "");
}
