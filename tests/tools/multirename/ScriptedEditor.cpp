// The editor the wait dialog's test opens: it "edits" the file it is given by appending a line, so that
// the test counts how often it ran.
#include <cstdio>

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2)
        return 2;
    FILE* file = _wfopen(argv[1], L"ab");
    if (file == nullptr)
        return 1;
    std::fputs("edited\r\n", file);
    std::fclose(file);
    return 0;
}
