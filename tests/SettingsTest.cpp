/*
 * Checks readSettings and writeSettings against real files in fresh temporary folders. The tests
 * expect readSettings to give the defaults and no warning for a missing file. For a broken or
 * unreadable file, a folder or a FIFO they expect the defaults and a one-line warning, which for a
 * broken file names the path. Reading never changes the file. writeSettings is checked by reading
 * its output back, and an ordinary::Acting scope drops root for the unreadable-file case.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "OrdinaryUser.h"
#include "records/Settings.h"

namespace {

std::string freshFolder()
{
    // mkdtemp fills in the six X's in place, so the pattern has to be a writable array; each call
    // makes a new folder.
    char pattern[] = "/tmp/palletto-settings-XXXXXX";
    const char* dir = mkdtemp(pattern);
    if (!dir)
        throw std::runtime_error("mkdtemp failed");
    return dir;
}

// The temporary stream flushes and closes at the end of this statement, before any later read.
void writeFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(Settings, AGoodFileIsReadAndABrokenOneGivesTheDefaultsWithOneWarning)
{
    struct Case {
        const char* what;
        std::string text;
        bool broken;
        Settings expected;
    };
    // Fields a file leaves out take these values; the cases show them to be volume 40, scale 0 and
    // fullscreen off.
    const Settings defaults;
    const Case cases[] = {
        {"all three", "volume=100\nscale=3\nfullscreen=1\n", false, {100, 3, true}},
        {"some, with comments and CRLF", "# mine\r\n\r\nvolume=0\r\n", false, {0, 0, false}},
        {"empty", "", false, defaults},
        {"no last newline", "scale=8", false, {40, 8, false}},
        {"volume too loud", "volume=129\n", true, defaults},
        {"scale too large", "volume=90\nscale=9\n", true, defaults},
        {"fullscreen not 0 or 1", "fullscreen=yes\n", true, defaults},
        {"unknown name", "volume=90\ncolour=red\n", true, defaults},
        {"no value", "volume=\n", true, defaults},
        {"no equals sign", "volume 90\n", true, defaults},
        {"signed", "volume=-1\n", true, defaults},
        {"huge number", "volume=99999999999999999999\n", true, defaults},
        {"binary", std::string("\0\xff\x01volume=3", 10), true, defaults},
        {"too large a file", std::string(5000, '#'), true, defaults},
    };
    const std::string folder = freshFolder();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = folder + "/settings";
        writeFile(path, c.text);
        // Starting from values unlike the defaults shows that readSettings overwrote every field,
        // including on failure.
        Settings read{1, 1, true};
        std::string warning;
        readSettings(path, read, warning);
        EXPECT_EQ(read, c.expected);
        EXPECT_EQ(warning.empty(), !c.broken) << warning;
        EXPECT_EQ(warning.find('\n'), std::string::npos) << "one line";
        if (c.broken) {
            EXPECT_NE(warning.find(path), std::string::npos) << "names the file: " << warning;
        }
        EXPECT_EQ(fileText(path), c.text) << "reading never changes the file";
    }
}

TEST(Settings, AMissingFileGivesTheDefaultsQuietlyAndAFolderOrFifoWarns)
{
    const std::string folder = freshFolder();
    Settings read{1, 1, true};
    std::string warning;
    // A missing parent folder counts as a missing file: the defaults and no warning.
    readSettings(folder + "/none/settings", read, warning);
    EXPECT_EQ(read, Settings());
    EXPECT_EQ(warning, "");

    // warning still holds the empty result of the previous call, so a non-empty one here comes
    // from this read.
    readSettings(folder, read, warning);
    EXPECT_EQ(read, Settings());
    EXPECT_NE(warning, "") << "a folder is no settings file";

    // A FIFO with no writer would block a plain open for ever.
    const std::string fifo = folder + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Reaching the checks below means readSettings returned instead of waiting for a writer.
    readSettings(fifo, read, warning);
    EXPECT_EQ(read, Settings());
    EXPECT_NE(warning, "");
}

TEST(Settings, WrittenSettingsReadBackAndTheFoldersAreMade)
{
    // The two folder levels under the fresh folder do not exist yet, so writeSettings has to
    // create them.
    const std::string path = freshFolder() + "/config/palletto/settings";
    const Settings chosen{77, 2, true};
    ASSERT_TRUE(writeSettings(path, chosen));
    Settings read;
    std::string warning;
    readSettings(path, read, warning);
    EXPECT_EQ(read, chosen);
    EXPECT_EQ(warning, "");
    // One name=value line per field, in the order volume, scale, fullscreen, with true written as
    // 1.
    EXPECT_EQ(fileText(path), "volume=77\nscale=2\nfullscreen=1\n");
}

TEST(Settings, AnUnreadableFileWarnsAndIsNeverReplacedByReading)
{
    const std::string folder = freshFolder();
    const std::string path = folder + "/settings";
    writeFile(path, "volume=90\n");
    // Mode 0 removes all access to the file, while the folder stays open so the path still
    // resolves.
    ASSERT_EQ(chmod(path.c_str(), 0), 0);
    ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
    Settings read{1, 1, true};
    std::string warning;
    {
        // As root every file is readable: the reader acts as an ordinary user.
        ordinary::Acting acting;
        // With no ordinary user to act as, the test is skipped instead of passing under root.
        if (!acting.active())
            GTEST_SKIP() << acting.reason();
        readSettings(path, read, warning);
    }
    EXPECT_EQ(read, Settings());
    EXPECT_NE(warning, "");
    // Permissions are restored so the file can be read here to show that it is unchanged.
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    EXPECT_EQ(fileText(path), "volume=90\n");
}

}  // namespace
