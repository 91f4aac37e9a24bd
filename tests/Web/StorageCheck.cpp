// The browser build's preference and credential stores under node (in-memory files, as the page's
// data folder is before it is copied to IndexedDB): a file in the desktop's format is read, a flush
// writes that same format, a corrupt file is moved aside with play going on with defaults while an
// unreadable member costs only itself, and the account token stays out of the preference file. Prints one line per check; exits 1 on a failure.
//   node mendrel-web-storage-check.js
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "Platform/Storage/CredentialStore.h"
#include "Platform/Storage/PreferenceStore.h"

namespace {

namespace fs = std::filesystem;
using Match3::Platform::CredentialStore;
using Match3::Platform::PreferenceStore;

int failures = 0;

void Check(bool ok, const std::string& what) {
    std::printf("%s - %s\n", ok ? "ok" : "FAILED", what.c_str());
    if (!ok) ++failures;
}

void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

int Corrupt(const fs::path& folder) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with("prefs.json.corrupt-")) ++count;
    }
    return count;
}

}  // namespace

int main() {
    const fs::path folder = "/data";
    fs::create_directories(folder);
    const fs::path file = folder / "prefs.json";

    Write(file, "{\"current_level\":6,\"player\":\"Deniz\"}\n");
    {
        PreferenceStore store(file);
        Check(store.GetInt("current_level") == 6 && store.GetString("player") == "Deniz",
              "a preference file in the desktop's format is read");
        store.DeleteAll();
        store.SetInt("n", 1);
        Check(store.Flush() && Read(file) == "{\"n\":1}\n", "a flush writes the desktop's format");
        Check(PreferenceStore(file).GetInt("n") == 1, "what was flushed is read back");
    }
    const char* corrupt[] = {"{\"current_level\":12,\"mendrel.de", "[1,2,3]", "12"};
    for (const std::string text : corrupt) {
        fs::remove_all(folder);
        fs::create_directories(folder);
        Write(file, text);
        PreferenceStore store(file);
        Check(!store.HasKey("current_level") && !fs::exists(file) && Corrupt(folder) == 1,
              "a corrupt file is moved aside and play goes on with defaults: " + text);
        store.SetInt("current_level", 4);
        Check(store.Flush() && PreferenceStore(file).GetInt("current_level") == 4, "a fresh file replaces it");
    }

    // One member that cannot be read costs that member only, and the file stays.
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string oneBad = "{\"current_level\":7,\"mendrel.demo.gems\":true,\"mendrel.demo.lives\":3}";
    Write(file, oneBad);
    {
        PreferenceStore store(file);
        Check(store.GetInt("current_level") == 7 && store.GetInt("mendrel.demo.lives") == 3 &&
                  !store.HasKey("mendrel.demo.gems") && Read(file) == oneBad && Corrupt(folder) == 0,
              "an unreadable member takes its default and every other value stays");
    }

    CredentialStore credentials(folder / CredentialStore::FileName, false);
    Check(credentials.Set("token", "secret-t0ken") && credentials.Get("token") == "secret-t0ken",
          "the account token is kept in the data folder");
    Check(Read(file).find("secret-t0ken") == std::string::npos, "the token is never in the preference file");
    return failures == 0 ? 0 : 1;
}
