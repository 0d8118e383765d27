/*
 * Builds the manager's set of highlighters and answers which one suits a file. The built-in
 * classes are created first, then scheme files are loaded and may take the place of a built-in one
 * with the same language name; after that the hash list is filled and the list sorted. The raw
 * pointers in both lists refer to objects held by m_owned. Clone makes a second set in the same
 * order, and Assign copies such a set back position by position. Index 0 stands for plain text and
 * is the last resort of GetHighlighter.
 */
#include "editor/manager/HighlighterManager.h"

#include "config/ConfigPaths.h"
#include "editor/highlighters/StockHighlighters.h"
#include "editor/highlighters/SynHighlighterLFM.h"
#include "editor/highlighters/SynHighlighterLua.h"
#include "editor/highlighters/SynHighlighterYAML.h"
#include "editor/scheme/SynUniHighlighter.h"
#include "foundation/DebugLog.h"
#include "platform/rtl/AsciiCase.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

namespace editor::manager
{
namespace
{

using framework::TSynCustomHighlighter;
using framework::TSynHighlighterAttributes;
using highlighters::TSynXMLSyn;
using scheme::TSynUniSyn;

// Goes through std::u8string because path reads a plain char string in the platform's narrow
// encoding, which on Windows is a code page and would garble names outside ASCII.
std::filesystem::path PathOf(const std::string& utf8)
{
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

// Reverse of PathOf, so a name found on disk can be kept as UTF-8 and opened again.
std::string Utf8Of(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// Every "*.hgl" below the folder, in a stable order; a folder that cannot be read adds nothing.
void ListSchemeFiles(const std::string& folder, std::vector<std::string>& files)
{
    // SystemHighlighterFolders leaves userDir empty for the portable layout, so there may be no
    // second folder to walk.
    if (folder.empty())
        return;
    std::error_code error;
    std::vector<std::string> found;
    // The error_code overloads keep a missing or unreadable folder from throwing: a failed
    // constructor yields the end iterator, and a failed increment ends the walk with the files
    // found so far.
    for (std::filesystem::recursive_directory_iterator
             it(PathOf(folder), std::filesystem::directory_options::skip_permission_denied, error),
         end;
         !error && it != end; it.increment(error))
    {
        if (it->is_regular_file(error) && rtl::EqualsIgnoringAsciiCase(Utf8Of(it->path().extension()), ".hgl"))
            found.push_back(Utf8Of(it->path()));
    }
    // Directory order is unspecified, yet the order decides which of two schemes with one language
    // name keeps the bare name. Each folder is sorted by itself before it is appended, so the
    // files of a folder listed earlier stay in front.
    std::sort(found.begin(), found.end());
    files.insert(files.end(), found.begin(), found.end());
}

} // namespace

TSynPlainTextHighlighter::TSynPlainTextHighlighter(void* owner)
    : TSynCustomHighlighter(owner)
{
}

framework::TSynCustomHighlighterClass TSynPlainTextHighlighter::ClassInfo() const
{
    return StaticClassInfo();
}

// The address of the static object identifies the class, so it has to be one object for the whole
// run. Its create member builds a new instance, which is how Clone reproduces a highlighter from
// ClassInfo.
framework::TSynCustomHighlighterClass TSynPlainTextHighlighter::StaticClassInfo()
{
    static const framework::TSynHighlighterClassInfo info{
        "Plain text", TSynCustomHighlighter::StaticClassInfo(),
        [](void* owner) { return std::make_unique<TSynPlainTextHighlighter>(owner); }};
    return &info;
}

// Keeps a view, not a copy, so the caller's text must stay alive until the token has been read.
// The line is one token: m_eol is false until the first Next, even for an empty line, whose token
// has length 0.
void TSynPlainTextHighlighter::SetLine(std::string_view line, int)
{
    m_line = line;
    m_eol = false;
}

void TSynPlainTextHighlighter::GetTokenEx(const char*& token, int& length) const
{
    token = m_line.data();
    length = static_cast<int>(m_line.size());
}

std::string TSynPlainTextHighlighter::GetSampleSource() const
{
    return "Ravlen is a two-panel file manager.\r\n"
           "It copies, moves, packs, compares and views files.\r\n"
           "This text has no highlighting: it shows the default colours.";
}

// Linear search that returns the first match, so of names differing in ASCII case alone the
// earlier entry wins.
int THighlighterList::IndexOf(std::string_view name) const
{
    for (size_t i = 0; i < m_entries.size(); ++i)
    {
        if (rtl::EqualsIgnoringAsciiCase(m_entries[i].name, name))
            return static_cast<int>(i);
    }
    return -1;
}

// Does not look for duplicates; LoadUniHighlighters checks IndexOf first and picks another name
// when needed.
void THighlighterList::Add(std::string name, framework::TSynCustomHighlighter* highlighter)
{
    m_entries.push_back({std::move(name), highlighter});
}

// Serves as default argument of TdmHighl's constructor, so the config folders must be set before a
// manager is made without explicit folders. ConfigDir is joined directly and has to end with a
// separator.
THighlighterFolders SystemHighlighterFolders()
{
    THighlighterFolders folders;
    folders.programDir = config::HighlightersDir;
    // The portable layout keeps its settings in the program's folder: no scheme files per user.
    if (!config::ConfigDir.empty() && config::ConfigDir != config::GlobalConfigDir)
        folders.userDir = config::ConfigDir + "highlighters\\";
    return folders;
}

// The position counts: CreateHighlighters gives tag 0 to the first class and 1 to the rest. The
// vector is built on the first call and shared by later ones.
const std::vector<framework::TSynCustomHighlighterClass>& ManagerClasses()
{
    using namespace highlighters;
    static const std::vector<framework::TSynCustomHighlighterClass> classes = {
        TSynPlainTextHighlighter::StaticClassInfo(),
        TSynXMLSyn::StaticClassInfo(),
        TSynPerlSynEx::StaticClassInfo(),
        TSynPythonSyn::StaticClassInfo(),
        TSynUNIXShellScriptSynEx::StaticClassInfo(),
        TSynBatSynEx::StaticClassInfo(),
        TSynCppSynEx::StaticClassInfo(),
        TSynCssSyn::StaticClassInfo(),
        TSynDiffSynEx::StaticClassInfo(),
        TSynHTMLSynEx::StaticClassInfo(),
        TSynIniSynEx::StaticClassInfo(),
        TSynJavaSyn::StaticClassInfo(),
        TSynLFMSyn::StaticClassInfo(),
        TSynPasSynEx::StaticClassInfo(),
        TSynPHPSyn::StaticClassInfo(),
        TSynPoSynEx::StaticClassInfo(),
        TSynSQLSyn::StaticClassInfo(),
        TSynTeXSynEx::StaticClassInfo(),
        TSynYAMLSyn::StaticClassInfo(),
        TSynLuaSyn::StaticClassInfo(),
    };
    return classes;
}

// The scheme test comes first because schemes share one class and differ in the name read from
// their file. The hash list is keyed by this result and the saved styles store the same name, so a
// change here breaks the link between them.
std::string GetHighlighterLanguage(const framework::TSynCustomHighlighter& highlighter)
{
    if (highlighter.InheritsFrom(TSynUniSyn::StaticClassInfo()))
        return static_cast<const TSynUniSyn&>(highlighter).Info.General.Name;
    if (highlighter.InheritsFrom(TSynPlainTextHighlighter::StaticClassInfo()))
        return rsSynLangPlainText.Str();
    return highlighter.LanguageName();
}

// The class test guards the cast: a built-in highlighter stops at the first operand and gives
// false.
bool IsOtherHighlighter(const framework::TSynCustomHighlighter& highlighter)
{
    return highlighter.InheritsFrom(TSynUniSyn::StaticClassInfo()) &&
           static_cast<const TSynUniSyn&>(highlighter).Info.General.Other;
}

// Default text has 1 + 2 = 3, colours alone; a scheme's rule adds the text style, 3 + 8 = 11; a
// built-in attribute has 1 + 2 + 4 + 8 + 32 + 64 = 111. The name is tested first, so default text
// gets 3 whatever the owner.
int GetAttributeFeatures(const framework::TSynHighlighterAttributes& attribute,
                         const framework::TSynCustomHighlighter& owner)
{
    if (rtl::EqualsIgnoringAsciiCase(attribute.StoredName(), "Default text"))
        return 3;
    if (owner.InheritsFrom(TSynUniSyn::StaticClassInfo()))
        return 11;
    return 111;
}

// With the filter "HTML|*.html;*.htm" and the extension ".HTM", wanted is "*.htm"; the first mask
// "*.html" differs, 7 characters are dropped, and the second one matches. The first entry in list
// order wins, so the sort decides between highlighters that share a mask.
framework::TSynCustomHighlighter* GetHighlighterFromFileExt(const THighlighterList* list, std::string_view extension)
{
    if (!list || extension.empty())
        return nullptr;
    const std::string wanted = "*" + rtl::AsciiLowerCase(extension);
    for (const THighlighterEntry& entry : list->Entries())
    {
        if (!entry.highlighter)
            continue;
        const std::string filter = rtl::AsciiLowerCase(entry.highlighter->DefaultFilter());
        const size_t bar = filter.find('|');
        if (bar == std::string::npos)
            continue;
        // Each mask whole: a longer extension listed first ("*.html" before "*.htm") must not hide it.
        std::string_view masks = std::string_view(filter).substr(bar + 1);
        while (!masks.empty())
        {
            // For the last mask find gives npos, which min turns into the remaining length; the
            // clamp below likewise keeps remove_prefix within the view when no ";" follows.
            const size_t end = std::min(masks.find(';'), masks.size());
            if (masks.substr(0, end) == wanted)
                return entry.highlighter;
            masks.remove_prefix(std::min(end + 1, masks.size()));
        }
    }
    return nullptr;
}

// A strict order, as the sort requires: two plain text names compare false both ways. Plain text
// has to come first because GetHighlighterByIndex(0) is used to reach it.
bool CompareHighlighters(const THighlighterEntry& left, const THighlighterEntry& right)
{
    const std::string plain = rsSynLangPlainText.Str();
    if (left.name == plain || right.name == plain)
        return left.name == plain && right.name != plain;
    return left.name < right.name;
}

// Clone passes copyOnly and then fills the lists itself; filling them here too would double the
// entries.
TdmHighl::TdmHighl(bool copyOnly, THighlighterFolders folders)
    : m_folders(std::move(folders))
{
    if (!copyOnly)
        CreateHighlighters();
}

// Frees the highlighters through m_owned; pointers handed out by the lists and lookups end with
// the manager.
TdmHighl::~TdmHighl() = default;

// The returned pointer stays valid while m_owned grows, since a reallocation moves the unique_ptr
// and not the highlighter.
framework::TSynCustomHighlighter* TdmHighl::Own(std::unique_ptr<framework::TSynCustomHighlighter> highlighter)
{
    m_owned.push_back(std::move(highlighter));
    return m_owned.back().get();
}

// Destroys the object at once, so a list entry that still holds the pointer must be overwritten by
// the caller.
void TdmHighl::Free(framework::TSynCustomHighlighter* highlighter)
{
    std::erase_if(m_owned, [highlighter](const auto& owned) { return owned.get() == highlighter; });
}

void TdmHighl::AddDefaultTextAttribute(framework::TSynCustomHighlighter& highlighter)
{
    // Has to be read before the attribute is added: the window colours are a start value and must
    // not overwrite those of an attribute that already exists.
    const bool added = highlighter.SpecialAttribute() == nullptr;
    TSynHighlighterAttributes* attribute = highlighter.AddSpecialAttribute("Default text", rsSynDefaultText.Str());
    if (added)
    {
        attribute->SetBackground(framework::kColorWindow);
        attribute->SetForeground(framework::kColorWindowText);
    }
}

// The steps depend on their order. Schemes come after the built-in classes because they may
// replace one; the hash list follows because a replaced highlighter is destroyed and must not be
// in it; the sort comes last, when the list is complete.
void TdmHighl::CreateHighlighters()
{
    const auto& classes = ManagerClasses();
    for (size_t i = 0; i < classes.size(); ++i)
    {
        TSynCustomHighlighter* highlighter = Own(classes[i]->create(this));
        // Tag 1 makes an editor take its default colours from plain text, which itself has tag 0.
        highlighter->SetTag(i == 0 ? 0 : 1);
        SynHighlighterList.Add(GetHighlighterLanguage(*highlighter), highlighter);
    }
    LoadUniHighlighters();
    for (const THighlighterEntry& entry : SynHighlighterList.Entries())
    {
        SynHighlighterHashList.Add(GetHighlighterLanguage(*entry.highlighter), entry.highlighter);
        // A scheme has its default colours in the root range, so it gets no extra attribute.
        if (!entry.highlighter->InheritsFrom(TSynUniSyn::StaticClassInfo()))
            AddDefaultTextAttribute(*entry.highlighter);
    }
    std::stable_sort(SynHighlighterList.Entries().begin(), SynHighlighterList.Entries().end(), CompareHighlighters);
}

// A file name counts once, whatever its ASCII case: with "foo.hgl" in both folders the user's file
// wins, as it is listed first. A language held by a built-in highlighter is taken over by the
// scheme, while one held by another scheme leads to a second, numbered entry.
void TdmHighl::LoadUniHighlighters()
{
    std::vector<std::string> files;
    ListSchemeFiles(m_folders.userDir, files);
    ListSchemeFiles(m_folders.programDir, files);
    std::set<std::string> loaded;
    for (size_t i = 0; i < files.size(); ++i)
    {
        const std::string nameOnly = rtl::AsciiLowerCase(Utf8Of(PathOf(files[i]).filename()));
        if (loaded.contains(nameOnly))
            continue;
        auto scheme = std::make_unique<TSynUniSyn>(this);
        try
        {
            scheme->LoadFromFile(files[i]);
        }
        catch (const std::exception& e)
        {
            // The file name is not in loaded yet, so when the user's copy fails the program's copy
            // of the same name still gets its turn.
            foundation::LogDebug("Scheme file skipped: ", files[i], ": ", e.what());
            continue;
        }
        const std::string language = scheme->Info.General.Name;
        TSynCustomHighlighter* highlighter = Own(std::move(scheme));
        // The suffix for a second scheme is the file's position in the combined list, so the third
        // file with a taken name "X" becomes "X #2"; Info.General.Name keeps the bare name.
        const int index = SynHighlighterList.IndexOf(language);
        if (index < 0)
            SynHighlighterList.Add(language, highlighter);
        else if (SynHighlighterList[index].highlighter->InheritsFrom(TSynUniSyn::StaticClassInfo()))
            SynHighlighterList.Add(language + " #" + std::to_string(i), highlighter);
        else
        {
            // The slot is overwritten right after the free, so the entry keeps its place and no
            // other method meets the dead pointer.
            Free(SynHighlighterList[index].highlighter);
            SynHighlighterList[index].highlighter = highlighter;
        }
        loaded.insert(nameOnly);
    }
}

// The list's operator[] goes through at(), so an index out of range throws std::out_of_range
// instead of giving null; with an empty list that includes 0.
framework::TSynCustomHighlighter* TdmHighl::GetHighlighterByIndex(int index) const
{
    return SynHighlighterList[index].highlighter;
}

// Relies on InheritsFrom accepting derived classes: GetHighlighter asks for TSynPerlSyn while
// ManagerClasses creates TSynPerlSynEx.
framework::TSynCustomHighlighter* TdmHighl::GetHighlighterByClass(framework::TSynCustomHighlighterClass classInfo) const
{
    for (const THighlighterEntry& entry : SynHighlighterList.Entries())
    {
        if (entry.highlighter->InheritsFrom(classInfo))
            return entry.highlighter;
    }
    return nullptr;
}

// The first line is looked at when no mask matched the extension. If the wanted class is not in
// the list, for instance after a scheme replaced it, result stays null and index 0 is returned.
framework::TSynCustomHighlighter* TdmHighl::GetHighlighter(std::string_view extension, bool hasLines,
                                                           std::string_view firstLine) const
{
    TSynCustomHighlighter* result = GetHighlighterFromFileExt(&SynHighlighterList, extension);
    if (!result && hasLines)
    {
        if (firstLine.starts_with("<?xml"))
            result = GetHighlighterByClass(TSynXMLSyn::StaticClassInfo());
        else if (firstLine.starts_with("#!"))
        {
            // A substring test, so "sh" also covers "#!/bin/bash" and "#!/bin/zsh"; it is tried
            // before the other two names.
            if (firstLine.find("sh") != std::string_view::npos)
                result = GetHighlighterByClass(highlighters::TSynUNIXShellScriptSyn::StaticClassInfo());
            else if (firstLine.find("python") != std::string_view::npos)
                result = GetHighlighterByClass(highlighters::TSynPythonSyn::StaticClassInfo());
            else if (firstLine.find("perl") != std::string_view::npos)
                result = GetHighlighterByClass(highlighters::TSynPerlSyn::StaticClassInfo());
        }
    }
    return result ? result : GetHighlighterByIndex(0);
}

// Can give null, for a scheme without a root range or a highlighter without attributes, so callers
// have to check. A built-in highlighter with no attribute named "Default text" falls back to its
// first one.
const framework::TSynHighlighterAttributes* TdmHighl::DefaultTextAttribute(
    const framework::TSynCustomHighlighter& highlighter)
{
    if (highlighter.InheritsFrom(TSynUniSyn::StaticClassInfo()))
    {
        const scheme::TSynRange* root = static_cast<const TSynUniSyn&>(highlighter).RootRange();
        return root ? root->Attributes() : nullptr;
    }
    for (int i = highlighter.AttrCount() - 1; i >= 0; --i)
    {
        if (rtl::EqualsIgnoringAsciiCase(highlighter.Attribute(i)->StoredName(), "Default text"))
            return highlighter.Attribute(i);
    }
    return highlighter.AttrCount() > 0 ? highlighter.Attribute(0) : nullptr;
}

// Attributes are paired by index, so both sides should be of one class and have had the
// default-text attribute added in the same way; the smaller count bounds the loop if they differ.
// A scheme leaves the whole job to its own Assign.
void TdmHighl::CopyHighlighter(const framework::TSynCustomHighlighter& source, framework::TSynCustomHighlighter& target)
{
    if (source.InheritsFrom(TSynUniSyn::StaticClassInfo()))
    {
        target.Assign(source);
        return;
    }
    target.SetTag(source.Tag());
    target.SetDefaultFilter(source.DefaultFilter());
    const int count = std::min(source.AttrCount(), target.AttrCount());
    for (int i = 0; i < count; ++i)
        target.Attribute(i)->Assign(*source.Attribute(i));
}

// Reads no scheme file: a scheme's content comes through CopyHighlighter. Entries keep the
// source's order, which is already sorted and which Assign relies on later.
std::unique_ptr<TdmHighl> TdmHighl::Clone() const
{
    auto copy = std::make_unique<TdmHighl>(true, m_folders);
    for (const THighlighterEntry& entry : SynHighlighterList.Entries())
    {
        TSynCustomHighlighter* highlighter = copy->Own(entry.highlighter->ClassInfo()->create(copy.get()));
        // Added before the copy, so that the new highlighter has a slot to receive the source's
        // default-text colours.
        if (!highlighter->InheritsFrom(TSynUniSyn::StaticClassInfo()))
            AddDefaultTextAttribute(*highlighter);
        CopyHighlighter(*entry.highlighter, *highlighter);
        // A copied scheme is stamped with the time of copying; the clone keeps the original's stamp so
        // that assigning it back unchanged is seen as no change.
        if (highlighter->InheritsFrom(TSynUniSyn::StaticClassInfo()))
            static_cast<TSynUniSyn*>(highlighter)->Info.Version.ReleaseDate =
                static_cast<const TSynUniSyn*>(entry.highlighter)->Info.Version.ReleaseDate;
        const std::string language = GetHighlighterLanguage(*highlighter);
        copy->SynHighlighterHashList.Add(language, highlighter);
        copy->SynHighlighterList.Add(language, highlighter);
    }
    return copy;
}

// Pairs entries by position without comparing names, so one side should be a clone of the other.
// Surplus entries on either side are left alone.
void TdmHighl::Assign(const TdmHighl& source)
{
    const int count = std::min(SynHighlighterList.Count(), source.SynHighlighterList.Count());
    for (int i = 0; i < count; ++i)
    {
        // Every attribute copied tells the editors; they hear it once a highlighter.
        struct Update
        {
            TSynCustomHighlighter& target;
            explicit Update(TSynCustomHighlighter& highlighter)
                : target(highlighter)
            {
                target.BeginUpdate();
            }
            // Runs even when the copy throws, so BeginUpdate is not left without its EndUpdate.
            ~Update() { target.EndUpdate(); }
        } update(*SynHighlighterList[i].highlighter);
        CopyHighlighter(*source.SynHighlighterList[i].highlighter, update.target);
    }
}

} // namespace editor::manager
