// The preview samples of the stock highlighters: each shows every attribute its class lists.
#include "editor/highlighters/StockHighlighters.h"

namespace editor::highlighters
{

// The prefix b is declared on the root element, which the b:book elements need. One id stands in
// single quotes and the other in double quotes, and the CDATA part holds a bare "<" that would
// open a tag elsewhere in the text.
std::string TSynXMLSyn::GetSampleSource() const
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE catalog SYSTEM \"catalog.dtd\">\n"
           "<!-- A catalogue of two books -->\n"
           "<catalog xmlns:b=\"urn:books\">\n"
           "  <b:book id='1'>Tom &amp; Jerry</b:book>\n"
           "  <b:book id=\"2\"><![CDATA[if (a < b) return;]]></b:book>\n"
           "</catalog>\n";
}

// The badattribute attribute and the invalid element are no HTML, so unknown names show beside
// known ones. Width and height stand without quotes, unlike the other values, and the second
// comment runs over four lines.
std::string TSynHTMLSyn::GetSampleSource() const
{
    return "<!DOCTYPE html>\n"
           "<html>\n"
           "<head>\n"
           "<title>Sample page</title>\n"
           "<script>var shown = 1;</script>\n"
           "</head>\n"
           "<body bgcolor=\"#FFFFF0\" text=\"#000000\" link=\"#0000FF\">\n"
           "<!-- a comment -->\n"
           "<img src=\"logo.png\" alt=\"Logo\" width=48 height=48>\n"
           "<p>Non&nbsp;breaking&nbsp;spaces</p>\n"
           "<p align=\"left\" badattribute=\"1\">A paragraph</p>\n"
           "<invalid>An invalid tag</invalid>\n"
           "<!--\n"
           "  a text block\n"
           "  in a comment\n"
           "-->\n"
           "<?php echo 1; ?>\n"
           "</body>\n"
           "</html>\n";
}

// The class name before the call turns virtual dispatch off: a plain GetSampleSource() would call
// this same override again without end. The other variants that reuse their parent's text depend
// on this too.
std::string TSynHTMLSynEx::GetSampleSource() const
{
    return TSynHTMLSyn::GetSampleSource();
}

// HTML, a script element and a PHP block in one text. The ">" in "$count > 2" does not close the
// block, since that takes "?>".
std::string TSynPHPSyn::GetSampleSource() const
{
    return "<!DOCTYPE html>\n"
           "<html><body bgcolor=\"#FFFFFF\" nosuch=\"1\">\n"
           "<!-- the greeting -->\n"
           "<script>var n = 2;</script>\n"
           "<unknown>&copy;\n"
           "<?php\n"
           "// Greets the visitor\n"
           "$name = \"World\";\n"
           "$count = 3;\n"
           "if ($count > 2) {\n"
           "    echo 'Hello ' . $name;\n"
           "}\n"
           "?>\n"
           "</unknown>\n"
           "</body></html>\n";
}

// The rule is nested in the media block, so the text needs two closing braces.
std::string TSynCssSyn::GetSampleSource() const
{
    return "/* The page's style */\n"
           "@media screen {\n"
           "  body, p.note, #main a:hover {\n"
           "    font-family: \"DejaVu Sans\", sans-serif;\n"
           "    color: red !important;\n"
           "    margin: 0 auto;\n"
           "  }\n"
           "}\n";
}

std::string TSynIniSyn::GetSampleSource() const
{
    return "; The program's settings\n"
           "[Main]\n"
           "Language=English\n"
           "# the window\n"
           "Width=640\n";
}

std::string TSynIniSynEx::GetSampleSource() const
{
    return TSynIniSyn::GetSampleSource();
}

std::string TSynDiffSyn::GetSampleSource() const
{
    return "diff -c /a/file /b/file\r\n"
           "*** /a/file\t2024-05-01 10:00:00\r\n"
           "--- /b/file\t2024-05-02 10:00:00\r\n"
           "***************\r\n"
           "*** 1,4 ****\r\n"
           "  the first line stays\r\n"
           "- this line is removed\r\n"
           "! this line is changed\r\n"
           "  the last line stays\r\n"
           "--- 1,4 ----\r\n"
           "  the first line stays\r\n"
           "! this line was changed\r\n"
           "+ this line is added\r\n"
           "  the last line stays\r\n"
           "Only in /b: other\r\n";
}

std::string TSynDiffSynEx::GetSampleSource() const
{
    return TSynDiffSyn::GetSampleSource();
}

// The script walks through its arguments: shift moves the next one into %1, and the quotes keep
// the comparison complete when none is left, as it then reads ""=="" and jumps to the end.
std::string TSynBatSyn::GetSampleSource() const
{
    return "@echo off\n"
           "rem Copies the files given\n"
           ":start\n"
           "if \"%1\"==\"\" goto end\n"
           "copy %1 %TARGET%\n"
           "shift\n"
           "goto start\n"
           ":end\n";
}

std::string TSynBatSynEx::GetSampleSource() const
{
    return TSynBatSyn::GetSampleSource();
}

// The entry keeps the gettext order of comments, msgctxt, msgid and msgstr. "Ö" lies outside
// ASCII, so its bytes in the result depend on the character set the compiler uses for string
// literals.
std::string TSynPoSyn::GetSampleSource() const
{
    return "# Translation of the program\n"
           "#: main.cpp:12\n"
           "#, fuzzy\n"
           "msgctxt \"menu\"\n"
           "msgid \"Open\"\n"
           "msgstr \"Öffnen\"\n";
}

std::string TSynPoSynEx::GetSampleSource() const
{
    return TSynPoSyn::GetSampleSource();
}

// Each backslash of the TeX text is doubled for the C++ literal. Square, curly and round brackets
// all occur, as do a comment and a formula between dollar signs.
std::string TSynTeXSyn::GetSampleSource() const
{
    return "% A small document\n"
           "\\documentclass[a4paper]{article}\n"
           "\\begin{document}\n"
           "The area is $\\pi r^2$ (for a circle).\n"
           "\\end{document}\n";
}

std::string TSynTeXSynEx::GetSampleSource() const
{
    return TSynTeXSyn::GetSampleSource();
}

std::string TSynCppSyn::GetSampleSource() const
{
    return "// A counter\n"
           "#pragma once\n"
           "/** Counts up. */\n"
           "class Counter\n"
           "{\n"
           "public:\n"
           "    int Next() { return ++m_value; }\n"
           "    char Mark() const { return 'c'; }\n"
           "    const char* Name() const { return \"counter\"; }\n"
           "private:\n"
           "    int m_value = 0;\n"
           "};\n";
}

// This variant brings its own text, plain C instead of the parent's class. The backslash in the
// putchar call is doubled so that the sample shows an escape and not a real line break.
std::string TSynCppSynEx::GetSampleSource() const
{
    return "/* Prints a new line */\n"
           "#include <stdio.h>\n"
           "#include \"config.h\"\n"
           "/** The output buffer. */\n"
           "static char buffer[256];\n"
           "\n"
           "int main(void)\n"
           "{\n"
           "    setvbuf(stdout, buffer, _IOFBF, sizeof buffer);\n"
           "    printf(\"%s\", \"\");\n"
           "    putchar('\\n');\n"
           "    return 0;\n"
           "}\n";
}

std::string TSynJavaSyn::GetSampleSource() const
{
    return "/** A greeting. */\n"
           "public class Hello {\n"
           "    // the entry point\n"
           "    public static void main(String[] args) {\n"
           "        char mark = '!';\n"
           "        int times = 3;\n"
           "        for (int i = 0; i < times; i++)\n"
           "            System.out.println(\"Hello\" + mark);\n"
           "    }\n"
           "}\n";
}

// The date is in single quotes because standard SQL reads double quotes as a name.
std::string TSynSQLSyn::GetSampleSource() const
{
    return "-- The biggest orders\n"
           "SELECT c.name, SUM(o.total) AS total\n"
           "FROM customers c JOIN orders o ON o.customer = c.id\n"
           "WHERE o.placed > '2024-01-01' /* this year */\n"
           "GROUP BY c.name HAVING COUNT(*) > 10;\n";
}

// Braces enclose both the first comment and {$R-}; the dollar sign right behind the brace makes
// the second a compiler directive. The asm block, the case statement and the procedure each need
// their own end.
std::string TSynPasSyn::GetSampleSource() const
{
    return "{ Handles the button }\n"
           "procedure TForm1.Button1Click(Sender: TObject);\n"
           "{$R-}\n"
           "var\n"
           "  Number, I: Integer;\n"
           "begin\n"
           "  Number := $FF; // a hexadecimal number\n"
           "  (* a block comment *)\n"
           "  asm (* the fast way *)\n"
           "    mov eax, 1\n"
           "  end;\n"
           "  case Number of\n"
           "    0: Caption := 'None';\n"
           "    1..9: Caption := 'Some' + #13;\n"
           "  else\n"
           "    I := (Number * (2 + 3));\n"
           "  end;\n"
           "end;\n";
}

std::string TSynPasSynEx::GetSampleSource() const
{
    return TSynPasSyn::GetSampleSource();
}

// $ENV{HOME} stands inside a double-quoted string, where Perl fills it in, and $ENV{PATH} outside
// one.
std::string TSynPerlSyn::GetSampleSource() const
{
    return "#!/usr/bin/perl\n"
           "# Tells where home is\n"
           "my $count = 3;\n"
           "my %seen = ();\n"
           "print \"Home: $ENV{HOME}\\n\";\n"
           "if ($ENV{PATH} =~ /bin/) {\n"
           "    print 'found', $count;\n"
           "}\n";
}

std::string TSynPerlSynEx::GetSampleSource() const
{
    return TSynPerlSyn::GetSampleSource();
}

// The indentation is part of the sample, as Python reads its blocks from it.
std::string TSynPythonSyn::GetSampleSource() const
{
    return "# Squares of numbers\n"
           "@staticmethod\n"
           "def squares(count):\n"
           "    \"\"\"Gives the squares below count.\"\"\"\n"
           "    return [n * n for n in range(count)]\n"
           "\n"
           "class Table:\n"
           "    name = 'squares'\n"
           "print(squares(10), len(Table.name))\n";
}

// The here-document is fed to ":", which ignores it, so it works as a block comment. Its closing
// word must stand alone on a line, and the quotes around the opening one stop the shell from
// expanding the text. CR LF ends the lines here and in the diff sample; the other samples of this
// file use LF.
std::string TSynUNIXShellScriptSyn::GetSampleSource() const
{
    return "#!/bin/bash\r\n"
           "set -eu\r\n"
           "usage=\"usage: $0 file...\"\r\n"
           "for file in \"$@\"; do\r\n"
           "    if [ ! -f \"$file\" ]; then\r\n"
           "        echo $usage >&2\r\n"
           "        exit 1\r\n"
           "    fi\r\n"
           "done\r\n"
           ": <<'COMMENT'\r\n"
           "A block of text\r\n"
           "that is not run\r\n"
           "COMMENT\r\n";
}

std::string TSynUNIXShellScriptSynEx::GetSampleSource() const
{
    return TSynUNIXShellScriptSyn::GetSampleSource();
}

} // namespace editor::highlighters
