/*
 * Checks which file, if any, an address of the engine page leads to, and how text is written into
 * a page script. The fixture builds a folder with regular, empty and hidden files and with links
 * that lead inside and outside it. Resolving an address must give the canonical path of a regular
 * file in that folder or nothing. Content types and script strings need no folder and are checked
 * as plain text in, text out.
 */
#include "app/engineservice/web/engine_files.h"
#include "app/engineservice/web/web_engine_host.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tolvera;

namespace {

struct EngineFilesTest : ::testing::Test {
    // The folder served is a subfolder of root, so ".." leads to a real place, while the secret
    // file lies in a separate folder reached only through links.
    QTemporaryDir outside;
    QTemporaryDir root;
    QString dir = root.filePath("engine");

    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(dir + "/sub"));
        for (const char* name : {"host.html", "sub/file.js", "x.JS", "data.json", "plain", "e.wasm", ".hidden"})
            write(dir + "/" + name, "x");
        write(dir + "/empty.js", "");
        write(outside.filePath("secret.txt"), "secret");
        // One link to a file outside, with a name that would otherwise be served, one to a whole
        // folder outside, and one that stays within.
        ASSERT_TRUE(QFile::link(outside.filePath("secret.txt"), dir + "/link.js"));
        ASSERT_TRUE(QFile::link(outside.path(), dir + "/out"));
        ASSERT_TRUE(QFile::link(dir + "/sub/file.js", dir + "/inside.js"));
    }
    // ASSERT_TRUE returns from this helper alone: a failed open is recorded, but SetUp goes on.
    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    std::optional<QString> resolve(const QString& url) { return EngineFiles::resolve(QUrl(url), dir); }
};

} // namespace

TEST_F(EngineFilesTest, ServesRegularFilesOfTheFolder)
{
    // The temporary folder may itself be reached through a link, so the expected paths start from
    // its canonical form.
    const QString canonical = QDir(dir).canonicalPath();
    EXPECT_EQ(resolve("tolvera-engine://engine/host.html"), canonical + "/host.html");
    // A leading "engine/" in the path is dropped, so both addresses lead to the same file.
    EXPECT_EQ(resolve("tolvera-engine://engine/engine/host.html"), canonical + "/host.html");
    EXPECT_EQ(resolve("tolvera-engine://engine/sub/file.js"), canonical + "/sub/file.js");
    // The answer is the file a link points to, not the link's own name.
    EXPECT_EQ(resolve("tolvera-engine://engine/inside.js"), canonical + "/sub/file.js");
    EXPECT_EQ(resolve("tolvera-engine://engine/sub%2Ffile.js"), canonical + "/sub/file.js"); // decoded once
    EXPECT_EQ(resolve("tolvera-engine://engine/empty.js"), canonical + "/empty.js");
}

TEST_F(EngineFilesTest, RefusesEverythingElse)
{
    // The dots are refused even where they would lead back to a served file, as in
    // sub/../host.html. %252e decodes once to %2e, which is then part of a name and not a dot. The
    // rest fail on a link's target, a hidden name, a folder, a null character, a query, or another
    // host, user, port or scheme.
    for (const char* url : {
             "tolvera-engine://engine/../secret.txt",
             "tolvera-engine://engine/sub/../host.html",
             "tolvera-engine://engine/%2e%2e/secret.txt",
             "tolvera-engine://engine/%252e%252e/secret.txt",
             "tolvera-engine://engine/..%2fsecret.txt",
             "tolvera-engine://engine/sub%5c..%5chost.html",
             "tolvera-engine://engine/link.js",
             "tolvera-engine://engine/out/secret.txt",
             "tolvera-engine://engine/.hidden",
             "tolvera-engine://engine/sub",
             "tolvera-engine://engine/",
             "tolvera-engine://engine/missing.js",
             "tolvera-engine://engine/host.html%00.js",
             "tolvera-engine://engine/host.html?x=1",
             "tolvera-engine://other/host.html",
             "tolvera-engine://user@engine/host.html",
             "tolvera-engine://engine:8080/host.html",
             "file:///etc/passwd",
             "https://engine/host.html",
             "tolvera-engine:///host.html",
         })
        EXPECT_EQ(resolve(QString::fromLatin1(url)), std::nullopt) << url;
    EXPECT_EQ(EngineFiles::resolve(QUrl("tolvera-engine://engine/host.html"), QString()), std::nullopt);
}

TEST(EngineFiles, ContentTypesByExactExtension)
{
    EXPECT_EQ(EngineFiles::contentType("a/host.html"), "text/html; charset=utf-8");
    EXPECT_EQ(EngineFiles::contentType("s.js"), "text/javascript; charset=utf-8");
    // The extension is compared with its case, and whatever is not known goes out as plain bytes.
    EXPECT_EQ(EngineFiles::contentType("x.JS"), "application/octet-stream");
    EXPECT_EQ(EngineFiles::contentType("e.wasm"), "application/wasm");
    EXPECT_EQ(EngineFiles::contentType("data.json"), "application/json; charset=utf-8");
    EXPECT_EQ(EngineFiles::contentType("plain"), "application/octet-stream");
    // The dot belongs to the folder, so the file has no extension.
    EXPECT_EQ(EngineFiles::contentType("dir.d/plain"), "application/octet-stream");
}

TEST(EngineScriptString, TextNeverEscapesItsLiteral)
{
    EXPECT_EQ(WebEngineHost::scriptString("go depth 5"), "\"go depth 5\"");
    EXPECT_EQ(WebEngineHost::scriptString("a\"); alert(1); (\""), "\"a\\\"); alert(1); (\\\"\"");
    EXPECT_EQ(WebEngineHost::scriptString("\\\n\r\t"), "\"\\\\\\n\\r\\t\"");
    // U+2028 counts as a line end in older JavaScript and would break the literal. Escaped angle
    // brackets keep "</script>" from closing a script element.
    EXPECT_EQ(WebEngineHost::scriptString(QString(QChar(0x2028)) + "</script>" + QChar(0)),
              "\"\\u2028\\u003c/script\\u003e\\u0000\"");
}
