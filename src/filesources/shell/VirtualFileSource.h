// The common base of the sources that show Windows places rather than a directory tree (the shell's
// computer folder, the recycle bin, the virtual root): it adds nothing to a file source, and its
// interface only marks a source as virtual.
#pragma once

#include "filesources/FileSource.h"

namespace filesources
{

class IVirtualFileSource : public virtual IFileSource
{
protected:
    ~IVirtualFileSource() override = default;
};

class TVirtualFileSource
    : public TFileSource
    , public virtual IVirtualFileSource
{
protected:
    using TFileSource::TFileSource;
    ~TVirtualFileSource() override = default;
};

} // namespace filesources
