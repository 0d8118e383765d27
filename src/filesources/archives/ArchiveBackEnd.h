// An archive back end from its source class's four class functions (by name, content and type, and
// the check by name), each wrapped so that an archive that does not read is reported where it was
// chosen and the panel stays where it is.
#pragma once

#include "filesources/FileSourceUtil.h"

#include <string_view>

namespace filesources
{

template <typename Create> IArchiveFileSourceRef ReportedArchiveSource(Create create)
{
    try
    {
        return create();
    }
    catch (const rtl::Exception& error)
    {
        ShowArchiveError(error.Message());
        return {};
    }
}

template <class Source, bool (*CheckByName)(std::string_view)> TArchiveBackEnd ArchiveBackEndOf()
{
    return TArchiveBackEnd{
        &TFileSourceClass::Of<Source>(),
        CheckByName,
        [](const IFileSourceRef& source, std::string_view path)
        { return ReportedArchiveSource([&] { return Source::CreateByArchiveContent(source, path); }); },
        [](const IFileSourceRef& source, std::string_view path, bool includeHidden)
        { return ReportedArchiveSource([&] { return Source::CreateByArchiveName(source, path, includeHidden); }); },
        [](const IFileSourceRef& source, std::string_view path, std::string_view type, bool includeHidden) {
            return ReportedArchiveSource([&]
                                         { return Source::CreateByArchiveType(source, path, type, includeHidden); });
        },
    };
}

} // namespace filesources
