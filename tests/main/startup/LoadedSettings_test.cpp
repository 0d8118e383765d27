/*
 * Fills a settings record by hand, pushes it once and checks that the values arrive in the global
 * settings of the foundation units. Those globals last as long as the test process, so the pushed
 * values stay in force after the test.
 */
#include "config/ConfigKeys.h"
#include "foundation/FoundationSettings.h"
#include "foundation/RunningPrograms.h"
#include "foundation/TextSettings.h"
#include "main/startup/LoadedSettings.h"

#include <gtest/gtest.h>

namespace
{

TEST(LoadedSettings, ReachTheUnitsGlobals)
{
    config::TMainSettings settings;
    settings.fileSizeFormat = foundation::fsfMega;
    settings.fileSizeDigits = 2;
    settings.operationSizeFormat = 99; // damaged: the previous value stays
    settings.personalizedKilo = " kio";
    settings.runInTerminalCloseCmd = "pwsh.exe";
    settings.logOptions = 0x200;
    settings.logEnabled = true;
    settings.logFileName = "C:\\logs\\rv.log";
    settings.logCount = 3;
    settings.fileOperationsTypeOfDuplicatedRename = 2;
    settings.fileOperationsDropReadOnlyFlag = true;
    // Taken before the push, because the damaged format must leave whatever the global held; the
    // check then depends neither on a default nor on an earlier test.
    const auto operationBefore = foundation::g_textSettings.operation.format;

    startup::PushTextAndProgramSettings(settings);

    EXPECT_EQ(foundation::g_textSettings.fileList.format, foundation::fsfMega);
    EXPECT_EQ(foundation::g_textSettings.fileList.digits, 2);
    EXPECT_EQ(foundation::g_textSettings.operation.format, operationBefore);
    // The leading blank belongs to the unit's text and must arrive untrimmed.
    EXPECT_EQ(foundation::g_textSettings.unitTexts[foundation::fsfPersonalizedKilo], " kio");
    EXPECT_EQ(foundation::g_runningProgramsSettings.runInTerminalCloseCmd, "pwsh.exe");
    EXPECT_TRUE(foundation::g_runningProgramsSettings.logCommandLineExecution);
    EXPECT_TRUE(foundation::g_logSettings.logToFile);
    EXPECT_EQ(foundation::g_logSettings.fileName, "C:\\logs\\rv.log");
    EXPECT_EQ(foundation::g_logSettings.keepCount, 3);
    EXPECT_EQ(foundation::g_fileOperationSettings.typeOfDuplicatedRename, 2);
    EXPECT_TRUE(foundation::g_fileOperationSettings.dropReadOnlyFlag);
}

} // namespace
