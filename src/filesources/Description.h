// The one-line descriptions ("comments") of files, kept in a "descript.ion" file in the folder of the
// described files. TDescription works on one such file at a time: every operation takes the full path
// of a described file and first switches to the descript.ion of that file's folder, saving the one it
// held when it was changed. An object may own a destination object that receives the descriptions of
// copied and moved files in their target folders.
#pragma once

#include "foundation/ConvEncoding.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace filesources
{

using foundation::TMacroEncoding;

// The file system as descriptions need it; the system's in the program, a fake in native tests.
class IDescriptionFiles
{
public:
    virtual ~IDescriptionFiles() = default;
    virtual bool Exists(const std::string& fileName) = 0;
    // Everything in the file, others allowed to use it meanwhile. Raises with the system's error text.
    virtual std::string Read(const std::string& fileName) = 0;
    // Replaces the file through a temporary file and a rename, keeping its attributes (a hidden file
    // stays hidden): a failure leaves the old file whole. False with the reason in `error`.
    virtual bool Save(const std::string& fileName, std::string_view bytes, std::string& error) = 0;
    // A file that is gone already counts as deleted.
    virtual bool Delete(const std::string& fileName, std::string& error) = 0;
};

// The local file system.
IDescriptionFiles& SystemDescriptionFiles();

constexpr std::string_view kDescriptionFileName = "descript.ion";

class TDescription
{
public:
    // The encodings come from the settings; with `withDestination` a destination object is made too.
    explicit TDescription(bool withDestination, IDescriptionFiles& files = SystemDescriptionFiles());
    // Does not save.
    ~TDescription();
    TDescription(const TDescription&) = delete;
    TDescription& operator=(const TDescription&) = delete;

    // Empty when the file has no description.
    std::string ReadDescription(std::string_view fileName);
    // Replaces the file's description or adds one.
    void WriteDescription(std::string_view fileName, std::string_view text);
    // False when the file has none. Removing the folder's last description deletes its descript.ion.
    bool DeleteDescription(std::string_view fileName);
    // Into the destination object (this object when it has none); false when the source has none.
    bool CopyDescription(std::string_view sourceFileName, std::string_view targetFileName);
    bool MoveDescription(std::string_view sourceFileName, std::string_view targetFileName);
    // `newName` may be a path: its name part is used.
    bool RenameDescription(std::string_view fileName, std::string_view newName);
    // Writes (or deletes, when empty) the changed file, then the destination object's. False when this
    // or an earlier save or switch could not write a descript.ion since the last call; LastError says
    // why. The failed folder's file on disk is left as it was, and the object stays modified.
    bool SaveDescription();
    // Deletes the current descript.ion without saving it (a moved folder is about to be removed).
    void DeleteDescrFile();
    // Forgets the current file, so that the next operation reads it from disk again.
    void Reset();

    TDescription* DestDescription() const noexcept { return m_destination.get(); }
    TMacroEncoding Encoding() const noexcept { return m_encoding; }
    TMacroEncoding NewFileEncoding() const noexcept { return m_newFileEncoding; }
    void SetNewFileEncoding(TMacroEncoding encoding) noexcept { m_newFileEncoding = encoding; }
    bool Modified() const noexcept { return m_modified; }
    const std::string& CurrentFileName() const noexcept { return m_currentFileName; }
    const std::string& LastError() const noexcept { return m_lastError; }
    // The lines of the current file as they would be written.
    std::vector<std::string> Lines() const;

    // The bytes of a descript.ion and back: decoding skips a byte-order mark, encoding writes one.
    static std::string DecodeText(std::string_view bytes, TMacroEncoding encoding);
    static std::string EncodeText(std::string_view text, TMacroEncoding encoding);
    // The name that a line describes; false for a line that describes nothing.
    static bool LineFileName(std::string_view line, std::string_view& name);
    // The text of a line after its name.
    static std::string LineDescription(std::string_view line);

private:
    void PrepareDescrFile(std::string_view fileName);
    // The line of `fileName` (its name part); the last one when there are several.
    bool Find(std::string_view fileName, int& index) const;
    void SetDescription(int index, std::string_view text);
    int AddDescription(std::string_view fileName, std::string_view text);
    void RemoveLine(int index);
    // Writes the file held, if changed, and holds none.
    void Release();
    void LoadFromFile(const std::string& fileName);
    bool SaveToFile(const std::string& fileName);
    // Writes or deletes the current file as its lines say.
    bool FlushCurrent();
    void Clear();
    void IndexLine(int index);
    void Fail(std::string_view where, std::string_view message);

    IDescriptionFiles& m_files;
    // Removed lines stay as gaps (null) so that the index keeps pointing at the right lines; saving
    // leaves them out.
    std::vector<std::unique_ptr<std::string>> m_lines;
    int m_lineCount = 0;
    // Folded name -> the lines of that name, in file order.
    std::unordered_map<std::string, std::vector<int>> m_index;
    bool m_modified = false;
    // The current file exists but could not be read: it must not be overwritten with what we hold.
    bool m_unreadable = false;
    bool m_failed = false;
    std::string m_lastError;
    std::string m_currentFileName;
    std::unique_ptr<TDescription> m_destination;
    TMacroEncoding m_encoding;
    TMacroEncoding m_newFileEncoding;
};

} // namespace filesources
