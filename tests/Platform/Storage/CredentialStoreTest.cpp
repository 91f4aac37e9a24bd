// The credential store: the private fallback file, and the secret service when the test runs on a
// session bus with an unlocked keyring (the "secret_service" CTest entry starts one).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

#include "Platform/Storage/CredentialStore.h"
#include "Support/TestSupport.h"

namespace Match3::Platform {
namespace {

namespace fs = std::filesystem;

unsigned Mode(const fs::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) return 0;
    return info.st_mode & 0777u;
}

std::string Contents(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class CredentialStoreTest : public ::testing::Test {
protected:
    fs::path File() const { return dir / CredentialStore::FileName; }
    Testing::TempDir dir;
    Testing::LogCapture log;
};

TEST_F(CredentialStoreTest, TheFileKeepsSecretsAcrossRestartsReadableByTheUserOnly) {
    const mode_t previous = ::umask(0);  // the file's mode must not depend on the umask
    {
        CredentialStore store(File(), false);
        EXPECT_EQ(store.ActiveBackend(), CredentialStore::Backend::File);
        EXPECT_EQ(store.Get("mendrel.account.token"), "");
        ASSERT_TRUE(store.Set("mendrel.account.token", "secret-token-1"));
        ASSERT_TRUE(store.Set("other", "two"));
    }
    ::umask(previous);
    EXPECT_EQ(Mode(File()), 0600u);
    CredentialStore reopened(File(), false);
    EXPECT_EQ(reopened.Get("mendrel.account.token"), "secret-token-1");
    EXPECT_EQ(reopened.Get("other"), "two");
    ASSERT_TRUE(reopened.Delete("mendrel.account.token"));
    EXPECT_EQ(CredentialStore(File(), false).Get("mendrel.account.token"), "");
    EXPECT_EQ(CredentialStore(File(), false).Get("other"), "two");
    ASSERT_TRUE(reopened.Delete("other"));
    EXPECT_FALSE(fs::exists(File()));
    for (const auto& line : log.Lines()) EXPECT_EQ(line.find("secret-token-1"), std::string::npos) << line;
}

TEST_F(CredentialStoreTest, ALooseModeIsTightenedAndAnUnreadableFileReadsAsEmpty) {
    {
        std::ofstream out(File());
        out << "{\"mendrel.account.token\":\"abc\"}";
    }
    fs::permissions(File(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                fs::perms::others_read);
    CredentialStore store(File(), false);
    EXPECT_EQ(store.Get("mendrel.account.token"), "abc");
    EXPECT_EQ(Mode(File()), 0600u);

    for (const char* broken : {"not json", "[1,2]", ""}) {
        {
            std::ofstream out(File(), std::ios::trunc);
            out << broken;
        }
        EXPECT_EQ(store.Get("mendrel.account.token"), "") << broken;
        // Storing again replaces the broken file with a good one.
        ASSERT_TRUE(store.Set("mendrel.account.token", "new")) << broken;
        EXPECT_EQ(store.Get("mendrel.account.token"), "new") << broken;
    }
}

// A credential file that is a link (to a file outside the data folder) or no file at all is moved
// aside: the outside file keeps its mode and contents, and the store starts afresh in a real file.
TEST_F(CredentialStoreTest, ALinkOrAFolderInPlaceOfTheFileIsMovedAsideAndNeverFollowed) {
    Testing::TempDir outside;
    const fs::path target = outside / "secrets.json";
    std::ofstream(target) << "{\"mendrel.account.token\":\"theirs\"}";
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                fs::perms::others_read);
    const std::string original = Contents(target);
    for (const bool link : {true, false}) {
        if (link) {
            fs::create_symlink(target, File());
        } else {
            fs::create_directories(File() / "inside");
        }
        CredentialStore store(File(), false);
        EXPECT_EQ(store.Get("mendrel.account.token"), "") << link;
        EXPECT_EQ(Mode(target), 0644u) << link;
        EXPECT_EQ(Contents(target), original) << link;
        ASSERT_TRUE(store.Set("mendrel.account.token", "mine")) << link;
        EXPECT_EQ(Contents(target), original) << link;
        EXPECT_FALSE(fs::is_symlink(File())) << link;
        EXPECT_TRUE(fs::is_regular_file(File())) << link;
        EXPECT_EQ(store.Get("mendrel.account.token"), "mine") << link;
        int aside = 0;
        for (const auto& entry : fs::directory_iterator(dir.Path())) {
            if (entry.path().filename().string().rfind("credentials.json.aside-", 0) == 0) ++aside;
        }
        EXPECT_EQ(aside, link ? 1 : 2) << link;
        fs::remove(File());
    }
}

TEST_F(CredentialStoreTest, WithoutAFileSecretsLiveInMemoryOnly) {
    CredentialStore store({}, false);
    EXPECT_EQ(store.ActiveBackend(), CredentialStore::Backend::Memory);
    ASSERT_TRUE(store.Set("k", "v"));
    EXPECT_EQ(store.Get("k"), "v");
    ASSERT_TRUE(store.Delete("k"));
    EXPECT_EQ(store.Get("k"), "");
}

// Runs only inside the keyring session that the "secret_service" CTest entry sets up.
TEST_F(CredentialStoreTest, SecretServiceHoldsTheSecretAndNoFileIsWritten) {
    if (std::getenv("MENDREL_TEST_SECRET_SERVICE") == nullptr) GTEST_SKIP() << "no keyring session";
    {
        CredentialStore store(File());
        ASSERT_EQ(store.ActiveBackend(), CredentialStore::Backend::SecretService);
        ASSERT_TRUE(store.Set("mendrel.account.token", "keyring-secret"));
    }
    EXPECT_FALSE(fs::exists(File()));
    CredentialStore reopened(File());
    EXPECT_EQ(reopened.Get("mendrel.account.token"), "keyring-secret");
    // A copy left in the file by an earlier run without the service is removed once the service takes it.
    {
        std::ofstream out(File());
        out << "{\"mendrel.account.token\":\"stale\"}";
    }
    ASSERT_TRUE(reopened.Set("mendrel.account.token", "fresh"));
    EXPECT_EQ(Contents(File()).find("stale"), std::string::npos);
    EXPECT_EQ(reopened.Get("mendrel.account.token"), "fresh");
    ASSERT_TRUE(reopened.Delete("mendrel.account.token"));
    EXPECT_EQ(CredentialStore(File()).Get("mendrel.account.token"), "");
}

}  // namespace
}  // namespace Match3::Platform
