// ZIP archives: the central directory read with Zip64 and UTF-8 names, entries stored or deflated
// extracted with their CRC checked, and new archives written deflated (Zip64 where a size or offset
// needs it).
#pragma once

#include "filesources/archives/zipfamily/ArchiveEntries.h"

#include <functional>
#include <memory>

namespace zipfamily
{

struct TGcryptApi;
class TTraditionalCipher;
class TWinZipAes;

// A decoder for a method other than stored and deflate (bzip2, xz, zstd in "zipx" archives) over an
// entry's packed bytes; null for a method it lacks.
using TZipMethodDecoder = std::function<std::unique_ptr<TInputStream>(uint16_t method, TInputStream& packed)>;

// Gives the password for an encrypted entry (`wrong`: the last one did not fit); false when none is
// given.
using TZipPasswordSource = std::function<bool(const TEntry& entry, bool wrong, std::string& password)>;

// Every entry in directory order, "." entries left out. Raises EArchiveError for what is not a
// readable ZIP archive, also when a local header names another entry than the directory or two
// entries' data overlap.
std::vector<TEntry> ReadZipDirectory(TByteSource& source);

// Extracts the entries of one archive, its buffers made once. Raises EArchiveError: 24 for a method
// neither here nor in `otherMethods` or an encryption it cannot read, 21 when no password is given,
// 12 for damaged data, 13 for a CRC or an authentication code that does not match.
class TZipExtractor
{
public:
    explicit TZipExtractor(TZipMethodDecoder otherMethods = {}, TZipPasswordSource passwords = {},
                           const TGcryptApi* gcrypt = nullptr);
    ~TZipExtractor();
    // The entry's data into `sink`, or only checked when `sink` is null.
    void Extract(TByteSource& source, const TEntry& entry, TSink* sink);

private:
    struct Buffers;
    void OpenCipher(TByteSource& source, const TEntry& entry, uint64_t& offset, uint64_t& packedSize,
                    std::unique_ptr<TTraditionalCipher>& traditional, std::unique_ptr<TWinZipAes>& aes);

    TZipMethodDecoder m_otherMethods;
    TZipPasswordSource m_passwords;
    const TGcryptApi* m_gcrypt;
    std::unique_ptr<Buffers> m_buffers;
    std::string m_password;
    bool m_havePassword = false;
    // Whether the password has decoded an entry of traditional encryption, and the last one that
    // passed an entry's check byte but not its data.
    bool m_passwordDecoded = false;
    std::string m_failedPassword;
};

// One entry with an extractor of its own, no password.
void ExtractZipEntry(TByteSource& source, const TEntry& entry, TSink* sink, const TZipMethodDecoder& otherMethods = {});
bool LooksLikeZip(TByteSource& source);

// Writes entries one after the other, then the directory on Finish.
class TZipWriter
{
public:
    explicit TZipWriter(TSink& out);
    // `name` UTF-8, '\' or '/' separated; folders end with a separator or have `directory`.
    void AddDirectory(const std::string& name, uint32_t dosTime);
    // Reads `data` to its end, deflating it (level 6), sizes and CRC in a descriptor behind it; one of
    // 4 GiB or more (`sizeHint`, the size expected) gets the Zip64 forms.
    void AddFile(const std::string& name, uint32_t dosTime, TInputStream& data, uint64_t sizeHint);
    void Finish();
    // Files added from now on are encrypted with WinZip's AES-256 (AE-2: the authentication code in
    // place of the CRC), a random salt each.
    void EncryptWith(const TGcryptApi& gcrypt, const std::string& password);

private:
    struct Written
    {
        std::string name;
        uint32_t dosTime;
        uint32_t crc;
        uint64_t packedSize;
        uint64_t size;
        uint64_t offset;
        uint16_t method;
        uint32_t externalAttributes;
        bool localZip64;
        bool aes = false;
    };
    void Put(const void* data, size_t count);

    TSink& m_out;
    const TGcryptApi* m_gcrypt = nullptr;
    std::string m_password;
    uint64_t m_offset = 0;
    std::vector<Written> m_entries;
};

} // namespace zipfamily
