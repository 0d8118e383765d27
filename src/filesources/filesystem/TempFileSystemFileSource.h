// A local file source confined to one folder, normally a fresh one in the program's temporary folder
// that goes with the source's last reference. Files of sources that aren't local are copied out into
// it to exist as real files for a while; a view of it can't go above its root.
#pragma once

#include "filesources/filesystem/FileSystemFileSource.h"

#include <cstdint>
#include <string>
#include <string_view>

#undef GetFreeSpace

namespace filesources
{

// {1B6CFF05-15D5-45AF-A382-9C12C1A52024}
class ITempFileSystemFileSource : public virtual IFileSource
{
public:
    virtual bool GetDeleteOnDestroy() const noexcept = 0;
    virtual void SetDeleteOnDestroy(bool deleteOnDestroy) noexcept = 0;

protected:
    ~ITempFileSystemFileSource() override = default;
};

using ITempFileSystemFileSourceRef = rtl::RefPtr<ITempFileSystemFileSource>;

RTL_DECLARE_EXCEPTION(ETempFileSourceException, Exception);
RTL_DECLARE_EXCEPTION(ECannotCreateTempFileSourceException, ETempFileSourceException);

// What becomes of an existing folder that a source adopts, when the source goes.
enum class TAdoptedFolder
{
    Keep,
    Delete,
};

class TTempFileSystemFileSource
    : public TFileSystemFileSource
    , public ITempFileSystemFileSource
{
public:
    // A fresh folder in the program's temporary folder. Raises ECannotCreateTempFileSourceException.
    TTempFileSystemFileSource();
    // Adopts `directory` when it is an existing folder, else makes a fresh one as above. A fresh folder
    // goes with the source; an adopted one is the user's and stays unless `adopted` says otherwise,
    // so that an exception or an early release before the caller decides never deletes it.
    explicit TTempFileSystemFileSource(std::string_view directory, TAdoptedFolder adopted = TAdoptedFolder::Keep);
    ~TTempFileSystemFileSource() override;

    static ITempFileSystemFileSourceRef CreateWithPath(std::string_view directory,
                                                       TAdoptedFolder adopted = TAdoptedFolder::Keep);
    static ITempFileSystemFileSourceRef GetFileSource();

    bool GetDeleteOnDestroy() const noexcept override { return m_deleteOnDestroy; }
    void SetDeleteOnDestroy(bool deleteOnDestroy) noexcept override { m_deleteOnDestroy = deleteOnDestroy; }
    // With the trailing '\'.
    const std::string& GetRootDirectory() const noexcept { return m_rootDir; }

    // The volume of the root, whatever path is asked.
    bool GetFreeSpace(std::string_view path, int64_t& freeSize, int64_t& totalSize) override;
    // Letter case counts: the root is compared as it was made.
    bool IsPathAtRoot(std::string_view path) const override;
    std::string GetParentDir(std::string_view path) const override;
    std::string GetRootDir(std::string_view path) const override;
    std::string GetCurrentRootDir() const override;

private:
    // The folder's identity on its volume, to recognise it again when it is deleted.
    struct Identity
    {
        uint32_t volumeSerial = 0;
        uint64_t fileIndex = 0;
        bool valid = false;
    };
    static Identity IdentityOf(const std::string& folder);

    bool m_deleteOnDestroy = false;
    std::string m_rootDir;
    Identity m_identity;
};

} // namespace filesources
