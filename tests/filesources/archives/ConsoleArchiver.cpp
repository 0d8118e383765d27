// testarc.exe: a console archiver of our own over the zip-family readers and writers, the other side
// of the external-archiver tests. It lists, extracts into its working folder, tests, adds and deletes,
// and misbehaves on request.
//
//   testarc [switches] l|x|e|t|a|d [switches] [--] <archive> [names... | @listfile]
//   (x extracts with paths, e without, both into the working folder)
//   -f0 | -f1 | -f2     listing: fixed columns, blank-separated fields, two lines per entry
//   -nOEM | -nANSI | -nUTF8  the code page of listed names (OEM by default)
//   -lie                list every name as "..\..\evil\<name>" and "C:\abs\<name>" too
//   -lies               list "..\evil", "a\..\..\x" and "C:\x" too; x writes them as "lie-<n>.txt" in its folder
//   -dirslash           list folders with a trailing "\"
//   -drip:<count>       <count> lines "drip <n>" first, a tenth of a second apart
//   -crashon:<name>     fault (0xC0000005) when <name> is among the names
//   -e<code>            exit with this code at the end
//   -crash              fault (0xC0000005) after the listing
//   -prompt:<text>      write <text> without a line end to standard output, then read one line of input
//   -eprompt:<text>     the same on standard error
//   -flood              1 MiB on standard error before anything else
//   -out:<text>         write <text> (\r \n \\ escapes) instead of a listing; a '|' in it reads a line of input
//   -tail               after the listing's end line, wait for input for ever
//   -sleep              sleep until ended
//   -bench:<count>      list <count> made-up entries in the fixed-column form
//   -p<password>        a password, recorded
//   --                  the end of the switches
//   -rec:<file>         record the command line, the working folder, the list file and the answers to
//                       prompts in <file>
#include "filesources/archives/zipfamily/Zip.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

// Asks for the needed size first and converts on the second call. Lengths are passed explicitly,
// so no terminating zero is counted; for empty text the first call yields 0 and the result stays
// empty.
std::string ToUtf8(const std::wstring& text)
{
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size, nullptr, nullptr);
    return result;
}

std::wstring ToWide(const std::string& text, UINT codePage = CP_UTF8)
{
    const int size = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring result(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), result.data(), size);
    return result;
}

// Goes by way of UTF-16, since Windows has no direct conversion between two byte code pages.
// Characters the target page lacks are replaced without any error.
std::string FromUtf8To(const std::string& text, UINT codePage)
{
    if (codePage == CP_UTF8)
        return text;
    const std::wstring wide = ToWide(text);
    const int size =
        WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), result.data(), size, nullptr, nullptr);
    return result;
}

// Raw bytes: no run-time library turns "\n" into "\r\n" behind our back.
void Put(DWORD stream, const std::string& bytes)
{
    DWORD written = 0;
    WriteFile(GetStdHandle(stream), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

// The benchmark's listing goes out in blocks, as a run-time library's buffered output would.
std::string* g_outBuffer = nullptr;

// Writes straight through unless g_outBuffer is set. A buffer is flushed only on reaching 65536
// bytes, so whoever sets it must write the remainder and reset the pointer, as the benchmark in
// Run does.
void Out(const std::string& bytes)
{
    if (!g_outBuffer)
        return Put(STD_OUTPUT_HANDLE, bytes);
    *g_outBuffer += bytes;
    if (g_outBuffer->size() >= 65536)
    {
        Put(STD_OUTPUT_HANDLE, *g_outBuffer);
        g_outBuffer->clear();
    }
}

// Reads byte by byte so that nothing beyond the line is taken from the pipe. Every "\r" is
// dropped, so "yes\r\n" gives "yes". End of input or a read error ends the line too, which makes a
// closed input look like an empty answer.
std::string ReadInputLine()
{
    std::string line;
    char c = 0;
    DWORD read = 0;
    while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), &c, 1, &read, nullptr) && read == 1 && c != '\n')
        if (c != '\r')
            line.push_back(c);
    return line;
}

// Appends to bytes, so callers pass an empty string. False means the file could not be opened; an
// empty file gives true and adds nothing.
bool ReadFileBytes(const std::string& name, std::string& bytes)
{
    FILE* file = _wfopen(ToWide(name).c_str(), L"rb");
    if (!file)
        return false;
    char buffer[65536];
    size_t count = 0;
    while ((count = fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, count);
    fclose(file);
    return true;
}

bool WriteFileBytes(const std::string& name, const std::string& bytes)
{
    FILE* file = _wfopen(ToWide(name).c_str(), L"wb");
    if (!file)
        return false;
    const bool ok = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose stands first so that the file is closed even after a short write. Its result counts
    // as well, because buffered data may fail to reach the disk only at that point.
    return fclose(file) == 0 && ok;
}

// Turns "\r" and "\n" into the control characters and any other escaped character into itself, so
// "\\" gives one backslash. A lone backslash at the very end is kept.
std::string Unescape(const std::string& text)
{
    std::string result;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '\\' && i + 1 < text.size())
        {
            const char next = text[++i];
            result.push_back(next == 'r' ? '\r' : next == 'n' ? '\n' : next);
        }
        else
            result.push_back(text[i]);
    }
    return result;
}

// What the switches asked for. The defaults describe a well-behaved archiver that lists in fixed
// columns in the OEM code page and exits with 0.
struct Options
{
    int format = 0;
    UINT codePage = CP_OEMCP;
    bool lie = false;
    bool lies = false;
    bool dirSlash = false;
    long drip = 0;
    std::string crashOn;
    int exitCode = 0;
    bool crash = false;
    std::string prompt;
    std::string errorPrompt;
    bool flood = false;
    // Kept apart from the text, so that "-out:" with nothing after it still suppresses the normal
    // work.
    bool hasOut = false;
    std::string out;
    bool tail = false;
    bool sleep = false;
    // Negative means no benchmark; 0 is a valid request and gives a listing without entries.
    long bench = -1;
    std::string record;
};

// Does nothing without -rec. Otherwise the file is read and written anew with one more line, so it
// is closed between calls and keeps what was recorded even if the program later crashes or is
// ended.
void Record(const Options& options, const std::string& text)
{
    if (options.record.empty())
        return;
    std::string bytes;
    ReadFileBytes(options.record, bytes);
    WriteFileBytes(options.record, bytes + text + "\n");
}

void PrintEntry(const Options& options, const std::string& name, uint64_t size, uint64_t packed, uint32_t dosTime)
{
    // The upper 16 bits hold the date and the lower 16 the time. The year is the top seven bits
    // counted from 1980, so 44 there prints as 2024; month and day follow in four and five bits.
    const int year = 1980 + static_cast<int>(dosTime >> 25);
    const int month = (dosTime >> 21) & 15;
    const int day = (dosTime >> 16) & 31;
    const int hour = (dosTime >> 11) & 31;
    const int minute = (dosTime >> 5) & 63;
    const std::string listed = FromUtf8To(name, options.codePage);
    char line[512];
    switch (options.format)
    {
    case 1:
        snprintf(line, sizeof line, "%llu   %llu %02d.%02d.%04d %s\r\n", static_cast<unsigned long long>(size),
                 static_cast<unsigned long long>(packed), day, month, year, listed.c_str());
        Out(line);
        break;
    case 2:
        // The name goes out by itself here, on the first of the entry's two lines, so its length
        // is not bound by the line buffer.
        Out(listed + "\r\n");
        snprintf(line, sizeof line, "%12llu %12llu %04d-%02d-%02d\r\n", static_cast<unsigned long long>(size),
                 static_cast<unsigned long long>(packed), year, month, day);
        Out(line);
        break;
    default:
        // The name column is padded to 40 bytes, not characters, so a UTF-8 name with multi-byte
        // characters is followed by fewer blanks on screen.
        snprintf(line, sizeof line, "%-40s %12llu %12llu %04d-%02d-%02d %02d:%02d\r\n", listed.c_str(),
                 static_cast<unsigned long long>(size), static_cast<unsigned long long>(packed), year, month, day, hour,
                 minute);
        Out(line);
        break;
    }
}

LONG WINAPI EndOnFault(EXCEPTION_POINTERS*)
{
    // The process ends with the exception's code, as Windows ends a program nobody debugs.
    return EXCEPTION_EXECUTE_HANDLER;
}

// Replaces each "@file" argument by the names inside that file and leaves the others as they are,
// in order. The "--" switch has no effect on this: a name starting with "@" is still read as a
// list.
std::vector<std::string> NamesFromArguments(const Options& options, const std::vector<std::string>& args)
{
    std::vector<std::string> names;
    for (const std::string& arg : args)
    {
        if (!arg.empty() && arg[0] == '@')
        {
            std::string list;
            ReadFileBytes(arg.substr(1), list);
            Record(options, "list file: " + list);
            size_t start = 0;
            while (start < list.size())
            {
                // Either line character ends a name and empty pieces are dropped. In
                // "a.txt\r\nb.txt" the first name ends at 5, the piece at 6 is empty, and the
                // second name starts at 7, so CRLF, LF and blank lines all work.
                size_t end = list.find_first_of("\r\n", start);
                if (end == std::string::npos)
                    end = list.size();
                if (end > start)
                    names.push_back(list.substr(start, end - start));
                start = end + 1;
            }
        }
        else
            names.push_back(arg);
    }
    return names;
}

// An empty list means every entry. Callers for which no names should mean no entry have to check
// for that themselves, as adding and -crashon do.
bool Wanted(const std::vector<std::string>& names, const std::string& name)
{
    if (names.empty())
        return true;
    // Either separator names the same entry; a folder entry may be named with or without its own.
    const auto unified = [](std::string text)
    {
        std::replace(text.begin(), text.end(), '/', '\\');
        if (!text.empty() && text.back() == '\\')
            text.pop_back();
        return ToWide(text);
    };
    // Compared as wide text and without regard to case, so "Dir/A.txt" matches "dir\a.txt" and
    // "sub" matches the folder entry "sub/".
    for (const std::string& wanted : names)
        if (_wcsicmp(unified(wanted).c_str(), unified(name).c_str()) == 0)
            return true;
    return false;
}

// Works through the requested misbehaviour first and the archive command after it. Returns 9 for
// an empty answer to a prompt, 2 when the archive or a file fails, 7 for an unknown command, and
// otherwise the code asked for with -e.
int Run(const Options& options, const std::string& command, const std::string& archive,
        const std::vector<std::string>& names)
{
    // Once the pipe is full this write blocks until the caller reads standard error, so a caller
    // that reads only standard output gets stuck here.
    if (options.flood)
        Put(STD_ERROR_HANDLE, std::string(1 << 20, 'E'));
    for (long i = 0; i < options.drip; ++i)
    {
        Out("drip " + std::to_string(i) + "\r\n");
        Sleep(100);
    }
    if (!options.prompt.empty() || !options.errorPrompt.empty())
    {
        // Only one prompt is shown; standard output wins if both were given.
        if (!options.prompt.empty())
            Out(options.prompt);
        else
            Put(STD_ERROR_HANDLE, options.errorPrompt);
        const std::string answer = ReadInputLine();
        Record(options, "answer: " + answer);
        if (answer.empty())
            return 9;
    }
    if (options.hasOut)
    {
        // Escapes are resolved before the text is split, so a "|" written as "\|" still waits for
        // input. "Name?|Done" writes "Name?", reads a line and then writes "Done"; these answers
        // are not recorded.
        const std::string text = Unescape(options.out);
        size_t start = 0;
        for (size_t bar = text.find('|'); bar != std::string::npos; bar = text.find('|', start))
        {
            Out(text.substr(start, bar - start));
            ReadInputLine();
            start = bar + 1;
        }
        Out(text.substr(start));
    }
    if (options.sleep)
        Sleep(INFINITE);
    // Stands before the archive is opened, so the benchmark needs no archive file. Entry 3, for
    // instance, is listed with size 21 and packed size 3.
    if (options.bench >= 0)
    {
        std::string buffer;
        g_outBuffer = &buffer;
        Out("Listing\r\n-----\r\n");
        for (long i = 0; i < options.bench; ++i)
            PrintEntry(options, "folder\\file" + std::to_string(i) + ".txt", static_cast<uint64_t>(i) * 7, i,
                       0x58210000);
        Out("-----\r\n");
        // Writes what is left below the flush limit. The pointer must be cleared before returning,
        // because the buffer is local to this block.
        Put(STD_OUTPUT_HANDLE, buffer);
        g_outBuffer = nullptr;
        return options.exitCode;
    }
    // The text of -out took the place of the listing, so the archive is not touched. This also
    // skips the crash at the end of Run, which wmain makes up for.
    if (options.hasOut)
        return options.exitCode;

    std::string bytes;
    // Adding may start without an archive file and then creates it; the other commands need one.
    if (!ReadFileBytes(archive, bytes) && command != "a")
    {
        Put(STD_ERROR_HANDLE, "cannot open " + archive + "\r\n");
        return 2;
    }
    std::vector<zipfamily::TEntry> entries;
    zipfamily::TMemorySource source(bytes.data(), bytes.size());
    try
    {
        // A missing or zero-length archive has no directory to read and counts as having no
        // entries.
        if (!bytes.empty())
            entries = zipfamily::ReadZipDirectory(source);
        if (command == "l")
        {
            Out("Listing of archive\r\n-----\r\n");
            for (const zipfamily::TEntry& entry : entries)
            {
                PrintEntry(options, entry.name + (options.dirSlash && entry.directory ? "\\" : ""), entry.size,
                           entry.packedSize, entry.dosTime);
                if (options.lie)
                {
                    PrintEntry(options, "..\\..\\evil\\" + entry.name, entry.size, entry.packedSize, entry.dosTime);
                    PrintEntry(options, "C:\\abs\\" + entry.name, entry.size, entry.packedSize, entry.dosTime);
                }
            }
            if (options.lies)
                for (const char* lie : {"..\\evil", "a\\..\\..\\x", "C:\\x"})
                    PrintEntry(options, lie, 4, 4, 0x58210000);
            Out("-----\r\n");
            // Waits between the end line and the summary, which shows whether a caller stops
            // reading at the end line or waits for the program to finish.
            if (options.tail)
                ReadInputLine();
            // Counts the true entries only: with -lie an archive of two entries prints six lines
            // and still says "2 files".
            Out(std::to_string(entries.size()) + " files\r\n");
        }
        else if (command == "t" || command == "x" || command == "e")
        {
            const bool extract = command != "t";
            // Written whichever names were asked for. The content "lie" with its line feed is 4
            // bytes, the size the listing gives for these entries.
            if (options.lies && command == "x")
                for (int lie = 0; lie < 3; ++lie)
                    WriteFileBytes("lie-" + std::to_string(lie) + ".txt", "lie\n");
            for (const zipfamily::TEntry& entry : entries)
            {
                // Folder entries are skipped, so folders come into being only as parents of
                // extracted files and an empty one leaves nothing behind.
                if (entry.directory || !Wanted(names, entry.name))
                    continue;
                zipfamily::TStringSink sink;
                // A test passes no sink, since there is nothing to write to disk.
                zipfamily::ExtractZipEntry(source, entry, extract ? &sink : nullptr);
                if (extract)
                {
                    std::string name = zipfamily::SafeEntryName(entry.name);
                    // Without a backslash rfind gives npos, and npos + 1 wraps to 0, so the whole
                    // name is kept. The shortened name has no backslash, so the loop below creates
                    // no folders for it.
                    if (command == "e")
                        name = name.substr(name.rfind('\\') + 1);
                    // Creates the parents from the outside in: "a\b\c.txt" makes "a" and then
                    // "a\b". An existing folder only makes the call fail, which does no harm.
                    for (size_t slash = name.find('\\'); slash != std::string::npos; slash = name.find('\\', slash + 1))
                        CreateDirectoryW(ToWide(name.substr(0, slash)).c_str(), nullptr);
                    if (!WriteFileBytes(name, sink.bytes))
                        return 2;
                }
                Out((extract ? "Extracting " : "Testing ") + FromUtf8To(entry.name, options.codePage) + "\r\n");
            }
        }
        else if (command == "a" || command == "d")
        {
            zipfamily::TStringSink out;
            zipfamily::TZipWriter writer(out);
            for (const zipfamily::TEntry& entry : entries)
            {
                // Adding drops the old entries that are about to be written again, so a name does
                // not end up twice. With no names, adding keeps everything, while deleting drops
                // everything.
                const bool replaced =
                    command == "a" ? Wanted(names, entry.name) && !names.empty() : Wanted(names, entry.name);
                if (replaced)
                    continue;
                if (entry.directory)
                {
                    writer.AddDirectory(entry.name, entry.dosTime);
                    continue;
                }
                // A kept entry is unpacked and packed again under its old name and time, not
                // copied in its packed form.
                zipfamily::TStringSink data;
                zipfamily::ExtractZipEntry(source, entry, &data);
                zipfamily::TMemoryStream stream(data.bytes.data(), data.bytes.size());
                writer.AddFile(entry.name, entry.dosTime, stream, data.bytes.size());
            }
            if (command == "a")
                for (const std::string& name : names)
                {
                    const DWORD attributes = GetFileAttributesW(ToWide(name).c_str());
                    // The failure value has all bits set and would pass for a folder, so it is
                    // ruled out first. A name that does not exist then fails in ReadFileBytes
                    // below. A folder adds one entry for itself, without its content.
                    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
                    {
                        writer.AddDirectory(name, 0x58210000);
                        continue;
                    }
                    std::string data;
                    if (!ReadFileBytes(name, data))
                        return 2;
                    zipfamily::TMemoryStream stream(data.data(), data.size());
                    writer.AddFile(name, 0x58210000, stream, data.size());
                    Out("Adding " + FromUtf8To(name, options.codePage) + "\r\n");
                }
            writer.Finish();
            // The new archive is complete in memory before the old file is overwritten, so an
            // error on the way leaves the archive on disk as it was.
            if (!WriteFileBytes(archive, out.bytes))
                return 2;
        }
        else
            return 7;
    }
    catch (const zipfamily::EArchiveError& error)
    {
        Put(STD_ERROR_HANDLE, std::string("error: ") + error.what() + "\r\n");
        return 2;
    }
    // Comes after the command's work, so its output and files are already there when the fault
    // happens. The check for names is needed because Wanted accepts everything when the list is
    // empty.
    if (options.crash || (!options.crashOn.empty() && Wanted(names, options.crashOn) && !names.empty()))
    {
        // The null address comes from a run-time call and the target is volatile, so the compiler
        // can neither recognise the write as one to a constant null nor drop it.
        volatile int* nowhere = reinterpret_cast<int*>(static_cast<uintptr_t>(std::atoi("0")));
        *nowhere = 1;
    }
    return options.exitCode;
}

} // namespace

// Sorts the arguments into switches and positional ones, records how it was called, and leaves the
// work to Run.
int wmain(int argc, wchar_t** argv)
{
    // Keeps Windows from opening an error box for the deliberate faults, which would hold up a
    // test run until somebody closed it.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    SetUnhandledExceptionFilter(&EndOnFault);
    Options options;
    std::string passwordArgument;
    int index = 1;
    std::vector<std::string> positional;
    bool switches = true;
    for (; index < argc; ++index)
    {
        const std::string arg = ToUtf8(argv[index]);
        // Switches may stand before or after the command. After "--" everything is positional, so
        // a file name may begin with "-". A switch that matches none of the cases below is
        // ignored.
        if (!switches || arg.empty() || arg[0] != '-')
        {
            positional.push_back(arg);
            continue;
        }
        const auto value = [&arg](const char* prefix) { return arg.substr(std::string(prefix).size()); };
        if (arg.rfind("-f", 0) == 0 && arg.size() == 3)
            options.format = arg[2] - '0';
        else if (arg == "-nOEM")
            options.codePage = CP_OEMCP;
        else if (arg == "-nANSI")
            options.codePage = CP_ACP;
        else if (arg == "-nUTF8")
            options.codePage = CP_UTF8;
        else if (arg == "-lie")
            options.lie = true;
        else if (arg == "-dirslash")
            options.dirSlash = true;
        else if (arg == "-lies")
            options.lies = true;
        else if (arg.rfind("-drip:", 0) == 0)
            options.drip = std::atol(value("-drip:").c_str());
        else if (arg.rfind("-crashon:", 0) == 0)
            options.crashOn = value("-crashon:");
        else if (arg.rfind("-e", 0) == 0 && arg.size() > 2 && isdigit(static_cast<unsigned char>(arg[2])))
            options.exitCode = std::atoi(arg.c_str() + 2);
        else if (arg == "-crash")
            options.crash = true;
        else if (arg.rfind("-prompt:", 0) == 0)
            options.prompt = value("-prompt:");
        else if (arg.rfind("-eprompt:", 0) == 0)
            options.errorPrompt = value("-eprompt:");
        else if (arg == "-flood")
            options.flood = true;
        else if (arg.rfind("-out:", 0) == 0)
        {
            options.hasOut = true;
            options.out = value("-out:");
        }
        else if (arg == "-tail")
            options.tail = true;
        else if (arg == "-sleep")
            options.sleep = true;
        else if (arg.rfind("-bench:", 0) == 0)
            options.bench = std::atol(value("-bench:").c_str());
        else if (arg.rfind("-rec:", 0) == 0)
            options.record = value("-rec:");
        else if (arg.rfind("-p", 0) == 0 && arg.rfind("-prompt:", 0) != 0)
            passwordArgument = value("-p");
        else if (arg == "--")
            switches = false;
    }
    // Recording starts only now because -rec may be the last switch. The command line is taken as
    // Windows received it, with its quotes, since argv no longer shows them.
    Record(options, "command line: " + ToUtf8(GetCommandLineW()));
    wchar_t folder[MAX_PATH] = {};
    Record(options, "working folder: " + ToUtf8(std::wstring(folder, GetCurrentDirectoryW(MAX_PATH, folder))));
    if (!passwordArgument.empty())
        Record(options, "password: " + passwordArgument);
    // Without a command the program lists, and without an archive the name is empty, which fails
    // to open unless -out or -bench ends the run earlier.
    const std::string command = positional.size() > 0 ? positional[0] : std::string("l");
    const std::string archive = positional.size() > 1 ? positional[1] : std::string();
    // The limit keeps the start from passing the end when fewer than two positional arguments were
    // given.
    const std::vector<std::string> rest(positional.begin() + std::min<size_t>(positional.size(), 2), positional.end());
    // The names are resolved before Run starts, so a list file is recorded ahead of any answer to
    // a prompt.
    const int code = Run(options, command, archive, NamesFromArguments(options, rest));
    // With -out, Run returns before its own crash, so the fault is raised here, after the text has
    // been written.
    if (options.crash && options.hasOut)
    {
        volatile int* nowhere = reinterpret_cast<int*>(static_cast<uintptr_t>(std::atoi("0")));
        *nowhere = 1;
    }
    return code;
}
