// Files in memory for the content search: streams that read in short pieces, fail, or end early, a
// mapping that can be refused, and saves that can fail.
#pragma once

#include "platform/rtl/Exceptions.h"
#include "tools/search/ContentSearch.h"
#include "tools/search/FindFiles.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>

namespace search::test
{

// IsFindText is set here, so a record from this helper asks for a content search even with an
// empty text. Several encodings go in one string joined by "|", as in "ANSI|UTF-16LE".
inline TSearchTemplateRec TextRecord(const std::string& text, const std::string& encodings, bool caseSensitive = false,
                                     bool hex = false)
{
    TSearchTemplateRec record;
    record.IsFindText = true;
    record.FindText = text;
    record.TextEncoding = encodings;
    record.CaseSensitive = caseSensitive;
    record.HexValue = hex;
    return record;
}

struct FakeFile
{
    std::string bytes;
    // A read that would go past this offset raises, as a bad sector does.
    int64_t failAt = -1;
};

// Holds references to the file and to the counter, so the map entry and the FakeFiles object must
// outlive the stream.
class FakeStream final : public rtl::TStream
{
public:
    FakeStream(const FakeFile& file, int64_t* reads)
        : m_file(file)
        , m_reads(reads)
    {
    }

    size_t Read(void* buffer, size_t count) override
    {
        // Counted before the checks, so the call that finds the end and the call that raises count
        // too. Reading 5000 bytes through a large buffer gives 4093, 907 and 0, which is three
        // reads.
        ++*m_reads;
        const auto size = static_cast<int64_t>(m_file.bytes.size());
        // Short reads, as pipes and network files give them.
        const int64_t n = std::min<int64_t>({static_cast<int64_t>(count), size - m_position, 4093});
        // The difference is signed, so a position past the end gives a negative n and reads as the
        // end of the file.
        if (n <= 0)
            return 0;
        // With failAt 5000 the first full piece ends at 4093 and passes; the second would end at
        // 8186 and raises, if the file is that long. The position stays where it was.
        if (m_file.failAt >= 0 && m_position + n > m_file.failAt)
            throw rtl::EReadError("Read error");
        std::memcpy(buffer, m_file.bytes.data() + m_position, static_cast<size_t>(n));
        m_position += n;
        return static_cast<size_t>(n);
    }
    size_t Write(const void*, size_t) override { return 0; }
    int64_t Seek(int64_t offset, rtl::SeekOrigin origin) override
    {
        const auto size = static_cast<int64_t>(m_file.bytes.size());
        m_position = origin == rtl::SeekOrigin::Beginning ? offset
                     : origin == rtl::SeekOrigin::Current ? m_position + offset
                                                          : size + offset;
        return m_position;
    }

private:
    const FakeFile& m_file;
    int64_t* m_reads;
    int64_t m_position = 0;
};

// The view borrows the stored string: SaveReplaced on the same name replaces that string, so a
// mapping has to be dropped by then.
class FakeMapping final : public TMappedContent
{
public:
    explicit FakeMapping(std::string_view bytes)
        : m_bytes(bytes)
    {
    }
    std::string_view Bytes() const override { return m_bytes; }

private:
    std::string_view m_bytes;
};

class FakeFiles final : public TContentFiles
{
public:
    std::map<std::string, FakeFile> files;
    std::set<std::string> unmappable;
    std::set<std::string> locked; // opens for searching, not for digests
    bool failSaves = false;
    int saves = 0;
    int64_t reads = 0;
    int maps = 0;

    std::unique_ptr<rtl::TStream> OpenForSearch(const std::string& name) override
    {
        const auto found = files.find(name);
        if (found == files.end())
            throw rtl::EFOpenError("Unable to open file \"" + name + "\"");
        return std::make_unique<FakeStream>(found->second, &reads);
    }
    std::unique_ptr<rtl::TStream> OpenDenyWrite(const std::string& name) override
    {
        const auto found = files.find(name);
        if (found == files.end() || locked.count(name) != 0)
            return nullptr;
        return std::make_unique<FakeStream>(found->second, &reads);
    }
    std::unique_ptr<TMappedContent> MapReadOnly(const std::string& name) override
    {
        const auto found = files.find(name);
        // Null tells the caller to read through a stream instead. An empty file is refused as
        // well, as Windows refuses to map a file of no length.
        if (found == files.end() || found->second.bytes.empty() || unmappable.count(name) != 0)
            return nullptr;
        ++maps;
        return std::make_unique<FakeMapping>(found->second.bytes);
    }
    void SaveReplaced(const std::string& name, std::string_view bytes) override
    {
        // Raised before the counter and the bytes change, so saves counts successes and the old
        // content survives a failure.
        if (failSaves)
            throw rtl::EWriteError("Disk full");
        ++saves;
        // The copy is complete before the old string goes, so bytes may point into the very file
        // being saved.
        files[name].bytes = std::string(bytes);
    }
};

} // namespace search::test
