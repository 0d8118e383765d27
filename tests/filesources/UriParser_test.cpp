#include "filesources/UriParser.h"

#include <gtest/gtest.h>

namespace filesourcestest
{
namespace
{

using namespace filesources;

TEST(UriParserTest, TakesAddressesApart)
{
    struct Case
    {
        const char* text;
        TURI expected;
    } const cases[] = {
        {"FTP://user:pa:ss@Host:2121/pub/dir/file.txt?x=1#top",
         {"ftp", "user", "pa:ss", "Host", 2121, "/pub/dir/", "file.txt", "x=1", "top", true}},
        {"smb://server/share/", {"smb", "", "", "server", 0, "/share/", "", "", "", true}},
        {"wfx://root", {"wfx", "", "", "root", 0, "", "", "", "", true}},
        {"sftp://:secret@host/", {"sftp", "", "", "host", 0, "/", "", "", "", true}},
        {"ftp://host:99999/", {"ftp", "", "", "host:99999", 0, "/", "", "", "", true}},
        {"ftp://a@b@host/", {"ftp", "a@b", "", "host", 0, "/", "", "", "", true}},
        {"mailto:someone", {"mailto", "", "", "", 0, "", "someone", "", "", false}},
        {"C:\\dir\\file", {"c", "", "", "", 0, "", "\\dir\\file", "", "", false}},
        {"relative/path", {"", "", "", "", 0, "relative/", "path", "", "", false}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        const TURI uri = ParseURI(c.text);
        EXPECT_EQ(uri.Protocol, c.expected.Protocol);
        EXPECT_EQ(uri.Username, c.expected.Username);
        EXPECT_EQ(uri.Password, c.expected.Password);
        EXPECT_EQ(uri.Host, c.expected.Host);
        EXPECT_EQ(uri.Port, c.expected.Port);
        EXPECT_EQ(uri.Path, c.expected.Path);
        EXPECT_EQ(uri.Document, c.expected.Document);
        EXPECT_EQ(uri.Params, c.expected.Params);
        EXPECT_EQ(uri.Bookmark, c.expected.Bookmark);
        EXPECT_EQ(uri.HasAuthority, c.expected.HasAuthority);
    }
}

TEST(UriParserTest, LeavesThePasswordOutOfLogTexts)
{
    EXPECT_EQ(RemoveURIPassword("ftp://user:secret@host:21/dir/"), "ftp://user@host:21/dir/");
    EXPECT_EQ(RemoveURIPassword("ftp://:secret@host/"), "ftp://host/");
    EXPECT_EQ(RemoveURIPassword("ftp://user@host/a:b@c"), "ftp://user@host/a:b@c");
    EXPECT_EQ(RemoveURIPassword("C:\\a:b@c"), "C:\\a:b@c");
}

} // namespace
} // namespace filesourcestest
