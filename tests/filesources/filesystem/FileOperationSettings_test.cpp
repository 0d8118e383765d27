#include "config/ConfigFiles.h"
#include "config/MainConfig.h"
#include "filesources/FileSourceSettings.h"
#include "filesources/OperationServices.h"
#include "filesources/Services.h"
#include "filesources/filesystem/FileOperationSettings.h"
#include "filesources/filesystem/FileSystemOperationHelper.h"
#include "foundation/XmlConfig.h"

#include <gtest/gtest.h>

namespace
{

using namespace filesources;

// The keys as a user's file holds them, each away from its default, through the real load.
TEST(FileOperationSettings, ChangedKeysOfTheLoadedConfigurationReachTheEngineAndTheSources)
{
    const TCopyEngineSettings savedEngine = g_copyEngineSettings;
    const TOperationSettings savedOperations = OperationSettings();
    const TFileSourceSettings savedSources = g_fileSourceSettings;
    const std::string savedDateTimeFormat = GetDateTimeFormat();

    foundation::TXmlConfig xml;
    xml.LoadFromString(R"(<?xml version="1.0" encoding="UTF-8"?>
<Velmora RVVersion="1.0" ConfigVersion="15">
  <Behaviours><FileSizeDigits>3</FileSizeDigits><DateTimeFormat>yyyy-mm-dd hh:nn</DateTimeFormat></Behaviours>
  <FilesViews><FolderPrefix>&lt;</FolderPrefix><FolderPostfix>&gt;</FolderPostfix></FilesViews>
  <FileOperations>
    <BufferSize>65536</BufferSize><LongNameAlert>False</LongNameAlert><ProcessComments>True</ProcessComments>
    <DropReadOnlyFlag>True</DropReadOnlyFlag><SkipFileOpError>True</SkipFileOpError><ProgressKind>2</ProgressKind>
    <Options>
      <Symlink>1</Symlink><CorrectLinks>True</CorrectLinks><CopyOnWrite>1</CopyOnWrite><FileExists>7</FileExists>
      <DirectoryExists>3</DirectoryExists><SetPropertyError>2</SetPropertyError><ReserveSpace>False</ReserveSpace>
      <CheckFreeSpace>False</CheckFreeSpace><CopyAttributes>False</CopyAttributes>
      <CopyXattributes>False</CopyXattributes><CopyTime>False</CopyTime><CopyOwnership>True</CopyOwnership>
      <CopyPermissions>True</CopyPermissions>
    </Options>
  </FileOperations>
  <Log><Options>65</Options></Log>
  <Description><CreateNewUnicode>False</CreateNewUnicode><DefaultEncoding>1</DefaultEncoding><CreateNewEncoding>4</CreateNewEncoding></Description>
  <AutoRefresh><Mode>2</Mode></AutoRefresh>
  <Miscellaneous><DirBrackets>False</DirBrackets></Miscellaneous>
</Velmora>)");
    config::TMemoryConfigFiles files;
    config::TMainSettings settings;
    config::SetDefaultOptions(settings);
    config::LoadMainConfig(xml, settings, {&files, "C:\\cfg\\", "1.0", nullptr, nullptr, nullptr});
    InstallFileOperationSettings(settings);

    const TCopyEngineSettings& e = g_copyEngineSettings;
    EXPECT_EQ(e.BufferSize, 65536);
    EXPECT_FALSE(e.LongNameAlert);
    EXPECT_TRUE(e.ProcessComments);
    EXPECT_TRUE(e.DropReadOnlyFlag);
    EXPECT_EQ(e.Symlink, sloFollow);
    EXPECT_TRUE(e.CorrectLinks);
    EXPECT_EQ(e.CopyOnWrite, tsoYes);
    EXPECT_EQ(e.FileExists, feoAutoRenameTarget);
    EXPECT_EQ(e.DirectoryExists, deoCopyInto);
    EXPECT_EQ(e.SetPropertyError, speIgnore);
    EXPECT_FALSE(e.ReserveSpace);
    EXPECT_FALSE(e.CheckFreeSpace);
    EXPECT_FALSE(e.CopyAttributes);
    EXPECT_FALSE(e.CopyXattributes);
    EXPECT_FALSE(e.CopyTime);
    EXPECT_TRUE(e.CopyOwnership);
    EXPECT_TRUE(e.CopyPermissions);
    EXPECT_TRUE(OperationSettings().SkipFileOpError);
    EXPECT_FALSE(OperationSettings().CopyTime);
    EXPECT_EQ(OperationSettings().ProgressKind, 2);
    EXPECT_EQ(OperationSettings().LogOptions, 65u);
    const TFileSourceSettings& f = g_fileSourceSettings;
    EXPECT_EQ(f.autoRefreshMode, 2);
    EXPECT_EQ(f.descriptionDefaultEncoding, foundation::TMacroEncoding::meANSI);
    EXPECT_FALSE(f.descriptionCreateNewUnicode);
    EXPECT_EQ(f.descriptionCreateNewEncoding, foundation::TMacroEncoding::meUTF16LE);
    EXPECT_FALSE(f.dirBrackets);
    EXPECT_EQ(f.folderPrefix, "<");
    EXPECT_EQ(f.folderPostfix, ">");
    EXPECT_EQ(f.fileSizeDigits, 3);
    // The file lists' dates are written in the chosen pattern.
    EXPECT_EQ(GetDateTimeFormat(), "yyyy-mm-dd hh:nn");

    // A value that names nothing keeps the built-in default.
    settings.fileOperationsOptionsFileExists = 42;
    settings.fileOperationsBufferSize = -1;
    InstallFileOperationSettings(settings);
    EXPECT_EQ(g_copyEngineSettings.FileExists, feoAsk);
    EXPECT_EQ(g_copyEngineSettings.BufferSize, 524288);

    g_copyEngineSettings = savedEngine;
    OperationSettings() = savedOperations;
    g_fileSourceSettings = savedSources;
    SetDateTimeFormat(savedDateTimeFormat);
}

} // namespace
