/*
 * Answers the three link queries from the real disk by forwarding each to the foundation
 * functions, through one object without state.
 */
#include "filesources/filesystem/SystemLinkInspector.h"

#include "foundation/Drives.h"
#include "foundation/Links.h"

namespace filesources
{

namespace
{

class TSystemLinkInspector final : public ILinkInspector
{
public:
    std::string ReadLinkTarget(const std::string& path) override { return foundation::ReadLinkTarget(path); }
    int32_t LinkTargetAttr(const std::string& path) override { return foundation::LinkTargetAttr(path); }
    bool IsDriveReady(const std::string& root) override { return foundation::IsDriveReady(root); }
};

} // namespace

ILinkInspector& SystemLinkInspector()
{
    // Built on the first call; every later call returns the same object.
    static TSystemLinkInspector s_inspector;
    return s_inspector;
}

} // namespace filesources
