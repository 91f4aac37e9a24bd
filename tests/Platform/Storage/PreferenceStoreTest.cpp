// The preference file on a real temporary folder: round trips, atomic replacement, corrupt-file
// recovery and refused writes.
#include "Platform/Storage/PreferenceStore.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "Platform/System/UtcClock.h"
#include "Support/TestSupport.h"

namespace Match3::Platform {
namespace {

namespace fs = std::filesystem;
using Testing::LogCapture;
using Testing::TempDir;

// Binary mode keeps the bytes exactly as stored. A file that cannot be opened reads as "", the
// same as an empty file, so a test that expects "" has to prove by other means that the file
// exists.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces whatever the file held. The stream is a temporary that closes at the end of the
// statement, so the text is in the file before the next line opens it. The folder must exist
// already, since a failed open is not reported.
void WriteFile(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// Every entry of the folder whose name starts with `prefix`.
std::vector<fs::path> Entries(const fs::path& folder, const std::string& prefix) {
    // Directory order is unspecified, so callers may rely on the count but not on which entry
    // comes first.
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        // rfind with position 0 can match only at the start of the name. An empty prefix matches
        // every entry, hidden ones included, which is how some tests count the whole folder.
        if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
    }
    return found;
}

// GoogleTest builds a new fixture for each test, so no test sees the files or log lines of
// another.
class PreferenceStoreTest : public ::testing::Test {
protected:
    fs::path File() const { return _dir / "prefs.json"; }

    TempDir _dir;
    LogCapture _log;
};

TEST_F(PreferenceStoreTest, ValuesSurviveAFlushAndKeepTheirKind) {
    {
        // The inner scope ends this store before the file is opened again, so the values checked
        // below can come only from disk.
        PreferenceStore store(File());
        store.SetInt("current_level", 17);
        store.SetInt("low", std::numeric_limits<std::int32_t>::min());
        store.SetInt("high", std::numeric_limits<std::int32_t>::max());
        store.SetString("mendrel.reward.day", "2026-12-22");
        // Quotes, a line break and a two-byte UTF-8 character all have to come back unchanged from
        // the JSON text.
        store.SetString("text", "\"quoted\"\nKaydin silinmedi. \xC3\xA7");
        // Set and deleted before the flush, so the key must not appear in the file.
        store.SetString("gone", "x");
        store.DeleteKey("gone");
        ASSERT_TRUE(store.Flush());
    }
    PreferenceStore again(File());
    EXPECT_EQ(again.GetInt("current_level"), 17);
    EXPECT_EQ(again.GetInt("low"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(again.GetInt("high"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(again.GetString("mendrel.reward.day"), "2026-12-22");
    EXPECT_EQ(again.GetString("text"), "\"quoted\"\nKaydin silinmedi. \xC3\xA7");
    EXPECT_FALSE(again.HasKey("gone"));

    // A key of the other kind answers with the default, though it exists.
    EXPECT_TRUE(again.HasKey("mendrel.reward.day"));
    // The key holds text, so the integer getter returns the caller's -1 and does not try to
    // convert the date.
    EXPECT_EQ(again.GetInt("mendrel.reward.day", -1), -1);
    EXPECT_EQ(again.GetString("current_level", "none"), "none");
    EXPECT_EQ(again.GetInt("absent", 5), 5);

    // A key holds one value of one kind: the text replaces the 17, so GetInt falls back to 0.
    again.SetString("current_level", "now text");
    EXPECT_EQ(again.GetInt("current_level", 0), 0);
    again.DeleteAll();
    ASSERT_TRUE(again.Flush());
    // A new store reads the file again, which shows that DeleteAll reached the disk and not just
    // memory.
    EXPECT_FALSE(PreferenceStore(File()).HasKey("high"));
    // Asking for an absent key or one of the other kind is ordinary use and must not log a
    // warning.
    EXPECT_TRUE(_log.Lines(LogLevel::Warning).empty());
    EXPECT_TRUE(_log.Lines(LogLevel::Error).empty());
}

TEST_F(PreferenceStoreTest, AMissingFileGivesDefaultsAndFlushCreatesItsFolders) {
    // Neither "a" nor "b" exists yet, so Flush has to create both levels.
    const fs::path nested = _dir / "a" / "b" / "prefs.json";
    PreferenceStore store(nested);
    EXPECT_FALSE(store.HasKey("current_level"));
    // Opening a store must not create anything; the file first appears with Flush.
    EXPECT_FALSE(fs::exists(nested));
    store.SetInt("current_level", 3);
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(PreferenceStore(nested).GetInt("current_level"), 3);
    EXPECT_TRUE(_log.Lines().empty());
}

TEST_F(PreferenceStoreTest, FlushReplacesTheFileWholeAndLeavesNoTemporaryFiles) {
    PreferenceStore store(File());
    // The long value comes first so that the second save is much shorter. Writing over the old
    // file without truncating it would leave a tail of x characters behind.
    store.SetString("long", std::string(5000, 'x'));
    ASSERT_TRUE(store.Flush());
    store.DeleteKey("long");
    store.SetInt("n", 1);
    ASSERT_TRUE(store.Flush());
    // Compared byte for byte: seven characters of JSON and a line break, with nothing left of the
    // 5000.
    EXPECT_EQ(ReadFile(File()), "{\"n\":1}\n");
    EXPECT_EQ(Entries(_dir.Path(), "").size(), 1u);
}

TEST_F(PreferenceStoreTest, TemporaryFilesLeftByAnInterruptedSaveAreRemovedAtStartAndNothingElse) {
    // A valid file sits among the leftovers, so the clean-up must not disturb normal loading.
    WriteFile(File(), "{\"current_level\":6}");
    const fs::path outside = _dir / "outside";
    fs::create_directories(outside);
    WriteFile(outside / "target", "kept");
    WriteFile(_dir / ".prefs.json.a1B2c3", std::string(8192, '{'));  // a save killed before its rename
    WriteFile(_dir / ".prefs.json.Zz09xy", "");
    // The temporary pattern is ".prefs.json." and exactly six letters or digits: "a1B2c" has five,
    // "a1B2c3d" has seven, and "a1-2c3" has six characters but one is a dash.
    const char* kept[] = {
        ".prefs.json.a1B2c",         // not the temporary pattern: too short, too long, other characters
        ".prefs.json.a1B2c3d",
        ".prefs.json.a1-2c3",
        ".other.json.a1B2c3",        // another file's
        "prefs.json.a1B2c3",
        "prefs.json.corrupt-20261231T235959Z",
    };
    // Each file holds its own name, so the later comparison catches a deleted file as well as a
    // changed one.
    for (const char* name : kept) WriteFile(_dir / name, name);
    // "Dir123" and "Lnk123" fit the six-character pattern, so what spares them is being a folder
    // and a link, not their names.
    fs::create_directories(_dir / ".prefs.json.Dir123" / "inside");
    fs::create_symlink(outside / "target", _dir / ".prefs.json.Lnk123");

    // The clean-up runs in the constructor; no Flush is needed for the leftovers to go.
    PreferenceStore store(File());
    EXPECT_EQ(store.GetInt("current_level"), 6);
    EXPECT_FALSE(fs::exists(_dir / ".prefs.json.a1B2c3"));
    EXPECT_FALSE(fs::exists(_dir / ".prefs.json.Zz09xy"));
    for (const char* name : kept) EXPECT_EQ(ReadFile(_dir / name), name) << name;
    EXPECT_TRUE(fs::is_directory(_dir / ".prefs.json.Dir123" / "inside"));
    EXPECT_TRUE(fs::is_symlink(_dir / ".prefs.json.Lnk123"));
    EXPECT_EQ(ReadFile(outside / "target"), "kept");
    EXPECT_TRUE(_log.Lines(LogLevel::Warning).empty());
}

TEST_F(PreferenceStoreTest, ACorruptFileIsMovedAsideIntactAndPlayGoesOnWithDefaults) {
    const char* cases[] = {
        "",                                      // empty
        "{\"current_level\":12,\"mendrel.de",    // truncated
        "\x89PNG\r\n\x1a\n garbage \xff\xfe",    // not text at all
        "[1,2,3]",                               // not an object
        "\"current_level\"",
        "12",
    };
    // Each literal is copied up to its terminating zero, so a case added here cannot contain a
    // zero byte.
    for (const std::string text : cases) {
        // A folder and log capture for each case keep the counts of one aside file and one warning
        // from adding up over the loop.
        TempDir dir;
        LogCapture log;
        const fs::path file = dir / "prefs.json";
        WriteFile(file, text);

        PreferenceStore store(file);
        EXPECT_FALSE(store.HasKey("current_level")) << text;
        // The move happens while the store is being constructed, so the old name is free before
        // anything is saved.
        EXPECT_FALSE(fs::exists(file)) << text;
        const auto aside = Entries(dir.Path(), "prefs.json.corrupt-");
        ASSERT_EQ(aside.size(), 1u) << text;
        EXPECT_EQ(ReadFile(aside[0]), text);
        const auto warnings = log.Lines(LogLevel::Warning);
        ASSERT_EQ(warnings.size(), 1u) << text;
        EXPECT_NE(warnings[0].find(file.string()), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(aside[0].string()), std::string::npos) << warnings[0];

        // The store stays usable after the recovery: it saves under the original name, and a new
        // store reads the 4 back.
        store.SetInt("current_level", 4);
        ASSERT_TRUE(store.Flush()) << text;
        EXPECT_EQ(PreferenceStore(file).GetInt("current_level"), 4) << text;
        EXPECT_EQ(ReadFile(aside[0]), text) << "the aside copy is never touched again";
    }
}

// One member a hand or another version wrote wrong costs that member only: the rest of the
// progress stays, the file stays in place, and the warning names the member.
TEST_F(PreferenceStoreTest, AnUnreadableMemberTakesItsDefaultAndEveryOtherValueStays) {
    struct Case {
        const char* gems;  // the text of the "mendrel.demo.gems" member
        std::optional<std::int32_t> read;  // none: the member is left out
    };
    // Whole numbers outside the 32-bit range are clamped to the nearest end: 1e12 reads as
    // 2147483647. 57.0 has no fraction and reads as 57, while 57.5 is left out, not rounded. The
    // nested values check that the reader can step over a whole array or object.
    const Case cases[] = {
        {"1e12", std::numeric_limits<std::int32_t>::max()},
        {"1000000000000", std::numeric_limits<std::int32_t>::max()},
        {"-1000000000000", std::numeric_limits<std::int32_t>::min()},
        {"18446744073709551615", std::numeric_limits<std::int32_t>::max()},
        {"57.0", 57},
        {"-0.0", 0},
        {"57.5", std::nullopt},
        {"true", std::nullopt},
        {"null", std::nullopt},
        {"[1,[2,{\"a\":3}]]", std::nullopt},
        {"{\"version\":2,\"amount\":{\"value\":57},\"list\":[1]}", std::nullopt},
    };
    for (const Case& c : cases) {
        TempDir dir;
        LogCapture log;
        const fs::path file = dir / "prefs.json";
        // The varied member sits between good ones, so a reader that loses its place in it would
        // also lose the lives and the day that follow.
        const std::string text = std::string("{\"current_level\":7,\"mendrel.demo.gems\":") + c.gems +
                                 ",\"mendrel.demo.lives\":3,\"mendrel.reward.day\":\"2026-12-22\"}";
        WriteFile(file, text);

        PreferenceStore store(file);
        EXPECT_EQ(store.GetInt("current_level"), 7) << c.gems;
        EXPECT_EQ(store.GetInt("mendrel.demo.lives"), 3) << c.gems;
        EXPECT_EQ(store.GetString("mendrel.reward.day"), "2026-12-22") << c.gems;
        // A member that is left out counts as absent, not as present with a zero.
        EXPECT_EQ(store.HasKey("mendrel.demo.gems"), c.read.has_value()) << c.gems;
        // The default of 100 differs from every readable result, so "-0.0" must give a real 0,
        // while "57.5" gives 100.
        EXPECT_EQ(store.GetInt("mendrel.demo.gems", 100), c.read.value_or(100)) << c.gems;
        EXPECT_EQ(ReadFile(file), text) << "the file stays where it is";
        EXPECT_TRUE(Entries(dir.Path(), "prefs.json.corrupt-").empty()) << c.gems;
        const auto warnings = log.Lines(LogLevel::Warning);
        // Clamping is silent; a warning is logged only when the member is dropped.
        if (c.read) {
            EXPECT_TRUE(warnings.empty()) << c.gems;
        } else {
            ASSERT_EQ(warnings.size(), 1u) << c.gems;
            EXPECT_NE(warnings[0].find("'mendrel.demo.gems'"), std::string::npos) << warnings[0];
        }
    }
}

// A later readable member of a repeated key wins over an unreadable one, and the other way round.
TEST_F(PreferenceStoreTest, TheLastMemberOfARepeatedKeyDecides) {
    // Both orders are covered: "a" goes from unreadable to 5, and "b" from 6 to unreadable. The
    // earlier 6 must not survive as a fallback.
    WriteFile(File(), "{\"a\":true,\"a\":5,\"b\":6,\"b\":{\"x\":1}}");
    PreferenceStore store(File());
    EXPECT_EQ(store.GetInt("a"), 5);
    EXPECT_FALSE(store.HasKey("b"));
}

// A preference file kept elsewhere through a link (a chain of two, one relative) is read through it
// and saved to the file it leads to, atomically beside that file: the links stay links.
TEST_F(PreferenceStoreTest, ALinkedFileIsSavedToItsTargetAndStaysLinked) {
    TempDir outside;
    fs::create_directories(outside / "real");
    const fs::path target = outside / "real" / "prefs.json";
    WriteFile(target, "{\"current_level\":5}");
    // The relative target is resolved against the folder that holds the link, not the working
    // directory. The chain runs from prefs.json to middle.json to real/prefs.json.
    fs::create_symlink("real/prefs.json", outside / "middle.json");
    fs::create_symlink(outside / "middle.json", File());
    {
        PreferenceStore store(File());
        EXPECT_EQ(store.GetInt("current_level"), 5);
        store.SetInt("current_level", 8);
        ASSERT_TRUE(store.Flush());
    }
    // Renaming a temporary file onto the link's own path would replace the link with a regular
    // file, so the store has to find the final target first.
    EXPECT_TRUE(fs::is_symlink(File()));
    EXPECT_TRUE(fs::is_symlink(outside / "middle.json"));
    // Read once directly and once through the links, to show that both paths lead to the same
    // saved data.
    EXPECT_EQ(PreferenceStore(target).GetInt("current_level"), 8);
    EXPECT_EQ(PreferenceStore(File()).GetInt("current_level"), 8);
    EXPECT_TRUE(Entries(_dir.Path(), ".prefs.json.").empty()) << "no temporary beside the link";
}

TEST_F(PreferenceStoreTest, AnEarlierAsideFileIsNeverOverwritten) {
    // Both corruptions fall in the same second, so they compete for the same name.
    UtcClock::SetCurrent(std::make_shared<FixedUtcClock>(1798761599));
    WriteFile(File(), "first broken");
    { PreferenceStore store(File()); }
    // The first broken file has been moved away, so this creates a new one under the same name.
    WriteFile(File(), "second broken");
    { PreferenceStore store(File()); }
    // The fixed clock is dropped before the assertions, because a failing ASSERT leaves the test
    // at once and would keep it in place for later tests.
    UtcClock::SetCurrent(nullptr);

    const fs::path first = _dir / "prefs.json.corrupt-20261231T235959Z";
    EXPECT_EQ(ReadFile(first), "first broken");
    const auto aside = Entries(_dir.Path(), "prefs.json.corrupt-");
    ASSERT_EQ(aside.size(), 2u);
    // The second name is not prescribed, only its prefix, so it is found as the entry that is not
    // the first.
    const fs::path second = aside[0] == first ? aside[1] : aside[0];
    EXPECT_EQ(ReadFile(second), "second broken");
}

TEST_F(PreferenceStoreTest, AFolderInThePlaceOfTheFileIsMovedAside) {
    // Creating "inside" beneath File() makes prefs.json itself a folder.
    fs::create_directories(File() / "inside");
    WriteFile(File() / "inside" / "keep.txt", "kept");
    PreferenceStore store(File());
    const auto aside = Entries(_dir.Path(), "prefs.json.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    // The folder is moved as a whole, with its nested contents.
    EXPECT_EQ(ReadFile(aside[0] / "inside" / "keep.txt"), "kept");
    EXPECT_EQ(_log.Lines(LogLevel::Warning).size(), 1u);
    store.SetInt("n", 2);
    EXPECT_TRUE(store.Flush());
}

TEST_F(PreferenceStoreTest, AnUnwritableFolderFailsTheFlushOnceAndKeepsTheValues) {
    // The folder's place is taken by a regular file, which refuses even a privileged user.
    WriteFile(_dir / "blocked", "not a folder");
    PreferenceStore store(_dir / "blocked" / "prefs.json");
    store.SetInt("current_level", 9);
    EXPECT_FALSE(store.Flush());
    // One error covers both the opening of the store and the failed flush.
    EXPECT_EQ(_log.Lines(LogLevel::Error).size(), 1u);
    EXPECT_EQ(store.GetInt("current_level"), 9);
    EXPECT_EQ(ReadFile(_dir / "blocked"), "not a folder");
}

TEST_F(PreferenceStoreTest, AFullDiskKeepsThePreviousFileIntact) {
    PreferenceStore store(File());
    store.SetInt("current_level", 5);
    ASSERT_TRUE(store.Flush());
    const std::string before = ReadFile(File());

    // A file size limit makes the write fail the way a full disk does.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // The default action of SIGXFSZ ends the process. With the signal ignored, the oversized write
    // returns an error that Flush can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again afterwards.
    small.rlim_cur = 256;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // 4096 characters cannot fit in the 256 bytes allowed, so the save must fail partway.
    store.SetString("profile", std::string(4096, 'p'));
    // The result is kept and checked later: the limit applies to the whole process, including test
    // output sent to a file, so it is lifted first.
    const bool flushed = store.Flush();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(flushed);
    EXPECT_EQ(ReadFile(File()), before);
    EXPECT_EQ(Entries(_dir.Path(), "").size(), 1u) << "the temporary file is removed";
    EXPECT_EQ(_log.Lines(LogLevel::Error).size(), 1u);
    EXPECT_EQ(store.GetString("profile").size(), 4096u);
    EXPECT_TRUE(store.HasUnsavedChanges()) << "so the way out tries again";
    EXPECT_TRUE(store.Flush()) << "the next flush succeeds once there is room";
    EXPECT_FALSE(store.HasUnsavedChanges());
}

TEST_F(PreferenceStoreTest, AReadOnlyFolderKeepsThePreviousFileIntact) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind a privileged user";
    PreferenceStore store(File());
    store.SetInt("current_level", 5);
    ASSERT_TRUE(store.Flush());
    const std::string before = ReadFile(File());
    // Without write permission on the folder no temporary file can be created beside the old one,
    // so the failure comes before any replacement.
    fs::permissions(_dir.Path(), fs::perms::owner_read | fs::perms::owner_exec);
    store.SetInt("current_level", 6);
    const bool flushed = store.Flush();
    // Write access is restored before the checks, since the folder's entries cannot be removed
    // without it.
    fs::permissions(_dir.Path(), fs::perms::owner_all);
    EXPECT_FALSE(flushed);
    EXPECT_EQ(ReadFile(File()), before);
}

TEST_F(PreferenceStoreTest, AnUnreadableFileIsMovedAside) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind a privileged user";
    WriteFile(File(), "{\"current_level\":7}");
    // The content is valid JSON; what fails is opening it. Renaming needs permission on the
    // folder, not on the file, so the file can still be moved aside.
    fs::permissions(File(), fs::perms::none);
    PreferenceStore store(File());
    EXPECT_FALSE(store.HasKey("current_level"));
    const auto aside = Entries(_dir.Path(), "prefs.json.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    // The file keeps its permissions when moved, so the test has to grant read access before it
    // can compare the content.
    fs::permissions(aside[0], fs::perms::owner_read);
    EXPECT_EQ(ReadFile(aside[0]), "{\"current_level\":7}");
}

TEST(PreferenceStoreLocationTest, DefaultFileFollowsTheEnvironment) {
    struct Saved {
        const char* name;
        std::optional<std::string> value;
    };
    // The values are copied because a later setenv may invalidate the pointer from getenv. An
    // unset variable is kept as nullopt, distinct from one set to "".
    std::vector<Saved> saved;
    for (const char* name : {"MENDREL_DATA_DIR", "XDG_DATA_HOME", "HOME"}) {
        const char* value = std::getenv(name);
        saved.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
    }
    ::setenv("MENDREL_DATA_DIR", "/data/m", 1);
    ::setenv("XDG_DATA_HOME", "/xdg", 1);
    ::setenv("HOME", "/home/p", 1);
    // With all three set, MENDREL_DATA_DIR wins and is used as it is, without a "mendrel-match"
    // subfolder.
    EXPECT_EQ(PreferenceStore::DefaultFile(), fs::path("/data/m/prefs.json"));
    ::unsetenv("MENDREL_DATA_DIR");
    EXPECT_EQ(PreferenceStore::DefaultFile(), fs::path("/xdg/mendrel-match/prefs.json"));
    ::setenv("XDG_DATA_HOME", "relative", 1);
    // A relative XDG_DATA_HOME is passed over as if it were unset, so the path is built from HOME.
    EXPECT_EQ(PreferenceStore::DefaultFile(), fs::path("/home/p/.local/share/mendrel-match/prefs.json"));
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(PreferenceStore::DefaultFile(), fs::path("/home/p/.local/share/mendrel-match/prefs.json"));
    // The checks above are EXPECTs, which do not leave the test, so this restoring loop runs even
    // when one fails.
    for (const auto& entry : saved) {
        if (entry.value) {
            ::setenv(entry.name, entry.value->c_str(), 1);
        } else {
            ::unsetenv(entry.name);
        }
    }
}

TEST(PreferenceStoreCurrentTest, AnInMemoryStoreServesUntilOneIsSet) {
    PreferenceStore::SetCurrent(nullptr);
    // An empty path marks the store that has no file; its Flush still reports success.
    EXPECT_TRUE(PreferenceStore::Current().File().empty());
    PreferenceStore::Current().SetInt("k", 1);
    EXPECT_TRUE(PreferenceStore::Current().Flush());

    TempDir dir;
    auto store = std::make_shared<PreferenceStore>(dir / "prefs.json");
    PreferenceStore::SetCurrent(store);
    // Addresses are compared to show that Current returns the installed object itself, not a copy.
    EXPECT_EQ(&PreferenceStore::Current(), store.get());
    // Also keeps the global store from outliving the temporary folder its file is in.
    PreferenceStore::SetCurrent(nullptr);
    EXPECT_NE(&PreferenceStore::Current(), store.get());
    EXPECT_FALSE(PreferenceStore::Current().HasKey("k")) << "a fresh in-memory store";
}

}  // namespace
}  // namespace Match3::Platform
