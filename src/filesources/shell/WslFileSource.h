// The distributions of the Windows Subsystem for Linux below their UNC server ("\\wsl$\", on newer
// Windows "\\wsl.localhost\"): the root lists the distributions as the shell sees them, and inside
// one the source is the network neighbourhood's, that is the local file system's on UNC paths.
#pragma once

#include "filesources/shell/WinNetFileSource.h"

#include <string>
#include <string_view>

namespace filesources::shell
{

class TWslFileSource final : public TWinNetFileSource
{
public:
    TWslFileSource();

    // The WSL service is known to the system in any state: "LxssManager" before build 26200,
    // "WSLService" from it on.
    static bool IsAvailable();
    // "\\wsl$\" before build 22000, "\\wsl.localhost\" from it on.
    static std::string RootPath();
    // Below either server name, in any case.
    static bool IsWslPath(std::string_view path);

    bool IsSupportedPath(std::string_view path) const override { return IsWslPath(path); }
    bool IsPathAtRoot(std::string_view path) const override;
    std::string GetRootDir(std::string_view) const override { return RootPath(); }
    std::string GetCurrentRootDir() const override { return RootPath(); }
    std::string GetParentDir(std::string_view path) const override;
    bool GetMainIcon(std::string& iconPath) const override;
    // The same without a source, for the virtual root's entry.
    static std::string MainIconPath();
    std::unique_ptr<TFileSourceOperation> CreateListOperation(std::string_view path) override;

private:
    ~TWslFileSource() override = default;
};

class TWslListOperation final : public TFileSystemListOperation
{
public:
    TWslListOperation(const IFileSourceRef& source, std::string_view path);
    const char* ClassName() const noexcept override { return "TWslListOperation"; }

protected:
    void MainExecute() override;

private:
    IWinNetFileSource& m_netSource;
};

} // namespace filesources::shell
