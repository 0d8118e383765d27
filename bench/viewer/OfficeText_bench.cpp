// LoadFromOffice over a .docx whose document.xml is 40 MB and an .xlsx of 200,000 rows of 5 cells
// with number styles, beside `unzip -p` of the same parts to /dev/null in the same run: the time of
// inflating alone, which the walks add to. Best of five rounds each; the ratio is ours / unzip's.
// Native only: it runs Debian's unzip. The text must hold the first and last paragraphs and cells,
// else the run fails; the files are written in a folder made for the run.
#include "viewer/OfficeXml.h"

#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace
{

// Takes the low 16 bits and writes the low byte first on any host; higher bits are masked off, so
// a value over 65535 loses its top.
void Put16(std::string& out, uint32_t value)
{
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8 & 0xFF);
}

// Low half first, so the four bytes land in little-endian order: 0x04034B50 becomes 50 4B 03 04.
void Put32(std::string& out, uint32_t value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// A plain deflated zip of the given parts, as office programs write them.
void WriteZip(const std::filesystem::path& file, const std::vector<std::pair<std::string, std::string>>& parts)
{
    // `out` gathers each part's header and data, `directory` the matching central entries in the
    // same order. They are kept apart because the directory may only follow the last part.
    std::string out;
    std::string directory;
    for (const auto& [name, data] : parts)
    {
        // compressBound plus some spare room lets the single deflate call with Z_FINISH take the
        // whole part, so no loop over output blocks is needed.
        std::string packed(compressBound(static_cast<uLong>(data.size())) + 64, '\0');
        z_stream z{};
        // Negative window bits give a raw deflate stream without zlib's own header and checksum,
        // which is what a zip entry holds; the CRC goes into the headers instead.
        deflateInit2(&z, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
        z.avail_in = static_cast<uInt>(data.size());
        z.next_out = reinterpret_cast<Bytef*>(packed.data());
        z.avail_out = static_cast<uInt>(packed.size());
        deflate(&z, Z_FINISH);
        // Cuts the buffer to the bytes deflate produced; the headers below take the packed size
        // from here, so this must come before them.
        packed.resize(z.total_out);
        deflateEnd(&z);
        const uint32_t crc = static_cast<uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
        // Taken before the header is appended, so it points at the part's local header: 0 for the
        // first part.
        const uint32_t offset = static_cast<uint32_t>(out.size());
        // Writes both kinds of header, since the central one repeats the local fields in the same
        // order. It adds a version in front and, between the lengths and the name, the fields that
        // end in the offset.
        auto header = [&](std::string& to, bool central)
        {
            Put32(to, central ? 0x02014B50 : 0x04034B50);
            if (central)
                Put16(to, 20);
            Put16(to, 20);
            // No flags: the CRC and sizes stand in the header itself, which works because the part
            // is already packed when the header is written.
            Put16(to, 0);
            Put16(to, 8);
            // Time and date, two 16-bit fields, are left zero, so the archive does not depend on
            // when it was made.
            Put32(to, 0);
            Put32(to, crc);
            Put32(to, static_cast<uint32_t>(packed.size()));
            Put32(to, static_cast<uint32_t>(data.size()));
            Put16(to, static_cast<uint32_t>(name.size()));
            Put16(to, 0);
            if (central)
            {
                Put16(to, 0);
                Put16(to, 0);
                Put16(to, 0);
                Put32(to, 0);
                Put32(to, offset);
            }
            to += name;
        };
        // The data must follow its local header directly; the directory entry can be written any
        // time after `offset` is known.
        header(out, false);
        out += packed;
        header(directory, true);
    }
    // Must be read before the directory is appended, as the end record has to give where the
    // directory starts.
    const uint32_t directoryOffset = static_cast<uint32_t>(out.size());
    out += directory;
    Put32(out, 0x06054B50);
    Put32(out, 0);
    // The count stands twice, for this disk and for the whole archive, which are the same in a
    // single file.
    Put16(out, static_cast<uint32_t>(parts.size()));
    Put16(out, static_cast<uint32_t>(parts.size()));
    Put32(out, static_cast<uint32_t>(directory.size()));
    Put32(out, directoryOffset);
    Put16(out, 0);
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // anything opens it.
    std::ofstream(file, std::ios::binary).write(out.data(), static_cast<std::streamsize>(out.size()));
}

const char* const kWords[] = {"Lorem", "ipsum", "dolor", "sit", "amet", "consectetur", "adipiscing", "elit"};

// The paragraphs' text ends in their number: `last` is that of the last one.
std::string MakeDocument(size_t bytes, size_t& last)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:document "
                      "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>";
    // The size is tested before each paragraph, so the result passes `bytes` by at most one
    // paragraph and the closing tags. With `bytes` below the prologue's length no paragraph is
    // made and `last` stays as the caller set it.
    for (size_t i = 0; xml.size() < bytes; ++i)
    {
        xml += "<w:p w:rsidR=\"00A1B2C3\"><w:pPr><w:pStyle w:val=\"Normal\"/><w:spacing w:after=\"120\"/></w:pPr>"
               "<w:r><w:rPr><w:b/><w:lang w:val=\"en-GB\"/></w:rPr><w:t xml:space=\"preserve\">";
        // A step of 3 through 8 words visits all of them before repeating. Paragraph 0 takes words
        // 0, 3, 6, 1 and so on, hence the "Lorem sit" that main looks for.
        for (size_t w = 0; w < 12; ++w)
            (xml += kWords[(i + w * 3) % std::size(kWords)]) += ' ';
        // The number follows a space, and `last` is the largest one, so a space and that number
        // match only the final paragraph.
        xml += std::to_string(i) + "</w:t></w:r><w:r><w:tab/><w:t>end</w:t></w:r></w:p>";
        last = i;
    }
    return xml + "</w:body></w:document>";
}

constexpr const char* kSpreadsheetNamespace = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";

// The sheet must stay the last part: main reads its size through back().
std::vector<std::pair<std::string, std::string>> MakeWorkbook(size_t rows)
{
    std::string workbook = std::string("<?xml version=\"1.0\"?><workbook ") + kSpreadsheetNamespace +
                           "><sheets><sheet name=\"Data\" sheetId=\"1\"/></sheets></workbook>";
    // A cell's `s` is an index into cellXfs, counted from 0: 1 gives format 164, 2 gives 10, 3
    // gives 165. Format 10 is built in, so it needs no numFmt of its own.
    std::string styles = std::string("<?xml version=\"1.0\"?><styleSheet ") + kSpreadsheetNamespace +
                         "><numFmts count=\"2\"><numFmt numFmtId=\"164\" formatCode=\"#,##0.00\"/>"
                         "<numFmt numFmtId=\"165\" formatCode=\"yyyy-mm-dd\"/></numFmts><cellXfs count=\"4\">"
                         "<xf numFmtId=\"0\"/><xf numFmtId=\"164\" applyNumberFormat=\"1\"/>"
                         "<xf numFmtId=\"10\" applyNumberFormat=\"1\"/><xf numFmtId=\"165\" applyNumberFormat=\"1\"/>"
                         "</cellXfs></styleSheet>";
    std::string strings = std::string("<?xml version=\"1.0\"?><sst ") + kSpreadsheetNamespace + ">";
    // String i is a word and its index: "Lorem 0", "ipsum 1", up to "elit 999". The cells in
    // column A refer to them by this position.
    for (size_t i = 0; i < 1000; ++i)
        strings += "<si><t>" + std::string(kWords[i % std::size(kWords)]) + " " + std::to_string(i) + "</t></si>";
    strings += "</sst>";
    std::string sheet = std::string("<?xml version=\"1.0\"?><worksheet ") + kSpreadsheetNamespace + "><sheetData>";
    for (size_t r = 1; r <= rows; ++r)
    {
        const std::string row = std::to_string(r);
        // With t="s" the value is an index into the shared strings: row 1 shows "ipsum 1", and
        // rows 1000 and 200000 show "Lorem 0".
        sheet += "<row r=\"" + row + "\"><c r=\"A" + row + "\" t=\"s\"><v>" + std::to_string(r % 1000) + "</v></c>";
        sheet += "<c r=\"B" + row + "\" s=\"1\"><v>" + std::to_string(r * 1234.5678) + "</v></c>";
        sheet += "<c r=\"C" + row + "\" s=\"2\"><v>0." + std::to_string(r % 100) + "</v></c>";
        // Day numbers from 40000 to 44999, which the date format of style 3 turns into dates.
        sheet += "<c r=\"D" + row + "\" s=\"3\"><v>" + std::to_string(40000 + r % 5000) + "</v></c>";
        sheet += "<c r=\"E" + row + "\"><v>" + std::to_string(r) + "</v></c></row>";
    }
    sheet += "</sheetData></worksheet>";
    return {{"xl/workbook.xml", workbook},
            {"xl/sharedStrings.xml", strings},
            {"xl/styles.xml", styles},
            {"xl/worksheets/sheet1.xml", sheet}};
}

double BestSeconds(const std::function<void()>& run)
{
    // Starts above any real duration, so the first round always replaces it. `run` is called five
    // times, and whatever it captures by reference carries over from round to round.
    double best = 1e9;
    for (int round = 0; round < 5; ++round)
    {
        const auto start = std::chrono::steady_clock::now();
        run();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

// False when the text lacks one of `expected` or unzip failed.
bool Compare(const char* what, const std::filesystem::path& file, const std::string& parts,
             const std::vector<std::string>& expected)
{
    size_t textSize = 0;
    // Only ever goes from true to false, so one bad round spoils the result even if later ones
    // succeed.
    bool whole = true;
    const double ours = BestSeconds(
        [&]
        {
            std::string text;
            if (!viewer::LoadFromOffice(file.string(), text))
                whole = false;
            textSize = text.size();
            // These searches run inside the timed function and count towards `ours`. After a
            // failure the && skips the rest of them.
            for (const std::string& part : expected)
                whole = whole && text.find(part) != std::string::npos;
        });
    if (!whole)
        std::printf("%s: the text lacks what the file holds: the timing is void\n", what);
    // The path is quoted for the shell, but `parts` is not, so that it splits into one argument
    // for each part.
    const std::string command = "unzip -p '" + file.string() + "' " + parts + " > /dev/null";
    const double unzip = BestSeconds(
        [&]
        {
            if (std::system(command.c_str()) != 0)
            {
                std::printf("%s: unzip failed: the yardstick is void\n", what);
                whole = false;
            }
        });
    // The first size is that of the packed archive, the second that of the extracted text from the
    // last round.
    std::printf("%-5s %8.1f MB file, %6.1f MB text: LoadFromOffice %7.3f s, unzip -p %7.3f s, ratio %.2f\n", what,
                static_cast<double>(std::filesystem::file_size(file)) / 1e6, static_cast<double>(textSize) / 1e6, ours,
                unzip, ours / unzip);
    return whole;
}

} // namespace

int main()
{
#ifdef _WIN32
    std::puts("office_text_bench compares with Debian's unzip: run the native build");
    return 0;
#endif
    // A folder of the run's own: one already there (of someone's) is never written to or removed.
    std::filesystem::path folder;
    std::error_code error;
    for (std::random_device random; folder.empty();)
    {
        folder = std::filesystem::temp_directory_path() / ("ravlen-office-text-bench-" + std::to_string(random()));
        // False without an error means the name is already taken: the name is cleared and the loop
        // draws another. A real error, such as a missing right to write, ends the run with 2.
        if (!std::filesystem::create_directory(folder, error))
        {
            if (error)
            {
                std::printf("cannot make %s: %s\n", folder.string().c_str(), error.message().c_str());
                return 2;
            }
            folder.clear();
        }
    }
    const std::filesystem::path docx = folder / "body.docx";
    const std::filesystem::path xlsx = folder / "cells.xlsx";
    size_t lastParagraph = 0;
    const std::string document = MakeDocument(40 * 1000 * 1000, lastParagraph);
    std::printf("document.xml %.1f MB\n", static_cast<double>(document.size()) / 1e6);
    WriteZip(docx, {{"word/document.xml", document}});
    const auto workbook = MakeWorkbook(200000);
    std::printf("sheet1.xml %.1f MB\n", static_cast<double>(workbook.back().second.size()) / 1e6);
    WriteZip(xlsx, workbook);

    bool whole = Compare("docx", docx, "word/document.xml", {"Lorem sit", " " + std::to_string(lastParagraph)});
    // Compare stands before the && so that the workbook is measured even when the document failed.
    whole = Compare("xlsx", xlsx, "xl/workbook.xml xl/sharedStrings.xml xl/styles.xml xl/worksheets/sheet1.xml",
                    {"Lorem 0", "ipsum 1", "200000"}) &&
            whole;
    // The overload with an error code does not throw, so a folder that cannot be removed leaves
    // the exit code to the comparisons.
    std::filesystem::remove_all(folder, error);
    return whole ? 0 : 1;
}
