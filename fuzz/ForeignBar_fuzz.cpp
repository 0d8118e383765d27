// Any bytes as the other file manager's files: a ".BAR" file (which may name itself and a second bar
// holding the same bytes as sub-bars), its main INI with the directory menu and section redirections.
// Whatever is read, the tool bar's XML reads back, and the hot list gains what the import reports.
#include "config/DirectoryHotlist.h"
#include "config/ForeignManager.h"
#include "main/toolbar/ToolBarExchange.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    config::TMemoryConfigFiles files;
    files.files["C:\\QZ\\qz.exe"] = "";
    files.files["C:\\QZ\\qz.ini"] = bytes;
    files.files["C:\\QZ\\menu.ini"] = bytes;
    files.files["C:\\QZ\\main.bar"] = bytes;
    files.files["C:\\QZ\\sub.bar"] = bytes;
    files.directories["C:\\Bars"] = true;
    config::TForeignManagerServices services;
    services.error = [](const std::string&) {};
    services.askRetry = [](const std::string&) { return false; };
    services.isForeignManagerRunning = [] { return false; };
    config::TForeignManager manager(files, {"C:\\QZ\\qz.exe", "C:\\QZ\\qz.ini", "C:\\Bars"}, "C:\\Rv\\", "C:\\Rv\\",
                                    services);
    manager.FindForeignMainBarFile();
    manager.CheckForeignManagerFiles();

    config::TDirectoryHotlist hotlist;
    if (hotlist.ImportForeignMenu(manager, "C:\\QZ\\qz.ini") != hotlist.Count())
        std::abort();

    toolbar::TToolBarExchange exchange(manager, {});
    foundation::TXmlConfig document;
    exchange.ImportBarFileAsMainToolbar("C:\\QZ\\main.bar", document);
    foundation::TXmlConfig reread;
    reread.LoadFromString(document.SaveToString());
    if (reread.SaveToString() != document.SaveToString())
        std::abort();
    return 0;
}
