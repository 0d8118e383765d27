// The set-up of the GUI tests whose views show real folders of the local disk: the settings the views
// read (lists made in the calling thread), the file functions on the disk and the shared local source,
// a fresh folder in %TEMP% of the test's own, and all of it put back after the test. A test changes
// the view services after SetUp; they are restored too.
#pragma once

#include "config/ConfigKeys.h"
#include "filesources/FileSourceUtil.h"
#include "filesources/filesystem/FileSystemFileSource.h"
#include "fileviews/FileView.h"
#include "fileviews/FileViewSettings.h"
#include "foundation/FilePrimitives.h"
#include "platform/framework/GuiTestFixture.h"

#include <windows.h>

#include <filesystem>
#include <string>

namespace fileviewstest
{

class TLocalViewGuiFixture : public framework::testing_support::GuiTestFixture
{
protected:
    // The folder is "%TEMP%ravlen-<name>-<process id>\".
    explicit TLocalViewGuiFixture(std::string name)
        : m_name(std::move(name))
    {
    }

    void SetUp() override
    {
        GuiTestFixture::SetUp();
        m_settings.listFilesInThread = false;
        fileviews::SetFileViewSettings(&m_settings);
        filesources::TFileSourceUtilServices& services = filesources::FileSourceUtilServices();
        m_savedServices = services;
        services.canReadDirectory = [](const std::string& path) { return foundation::DirectoryExists(path); };
        services.sharedFileSystemSource = [] { return filesources::TFileSystemFileSource::GetSharedInstance(); };
        m_savedViewServices = fileviews::FileViewServices();
        char temp[MAX_PATH];
        ::GetTempPathA(MAX_PATH, temp);
        m_root = std::string(temp) + "ravlen-" + m_name + "-" + std::to_string(::GetCurrentProcessId()) + "\\";
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root);
    }
    void TearDown() override
    {
        fileviews::SetFileViewServices(m_savedViewServices);
        filesources::FileSourceUtilServices() = m_savedServices;
        fileviews::SetFileViewSettings(nullptr);
        GuiTestFixture::TearDown();
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }

    config::TMainSettings m_settings;
    filesources::TFileSourceUtilServices m_savedServices;
    fileviews::TFileViewServices m_savedViewServices;
    std::string m_root;

private:
    std::string m_name;
};

} // namespace fileviewstest
