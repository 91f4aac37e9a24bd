// Option parsing.
#include "Cli/Options.h"

#include <cstdlib>
#include <stdexcept>

namespace Match3::Server {

// Turns the command line into an Options value, or throws std::invalid_argument with a text for
// the user. Parse fills in the defaults, reads an optional leading verb and then walks the
// options, with later ones overwriting earlier ones. Numeric values pass through Number, which
// checks the whole text and the range, and the data directory starts from DefaultDataDir. The
// result is only checked for form: files, addresses and URLs are stored as given.
int Options::Number(const std::string& option, const std::string& text, int low, int high) {
    std::size_t used = 0;
    int value = 0;
    try {
        // stoi stops at the first character that is no digit and reports how far it got: for "80x"
        // it returns 80 with used 2, which differs from the size 3 and is refused below.
        value = std::stoi(text, &used);
    } catch (const std::exception&) {
        // Text without a number, or one too large for int, ends here; used 0 then fails the size
        // comparison.
        used = 0;
    }
    // Empty text needs its own test: used and size are both 0, and the value 0 may lie within the
    // range.
    if (used != text.size() || text.empty() || value < low || value > high)
        throw std::invalid_argument(option + " needs a number from " + std::to_string(low) + " to " + std::to_string(high));
    return value;
}

std::filesystem::path Options::DefaultDataDir() {
    // A variable that is set but empty counts as unset; otherwise the path would become the
    // relative "server".
    if (const char* dir = std::getenv("MENDREL_DATA_DIR"); dir && *dir) return std::filesystem::path(dir) / "server";
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "mendrel-match" / "server";
    const char* home = std::getenv("HOME");
    // Without HOME the path starts at the current directory.
    return std::filesystem::path(home && *home ? home : ".") / ".local" / "share" / "mendrel-match" / "server";
}

// This text is kept by hand, so a change to the options or ranges in Parse needs a matching change
// here.
std::string Options::Usage() {
    return "usage: mendrel-server [serve] [--data-dir DIR] [--port N] [--listen ADDR] [--cert FILE --key FILE]\n"
           "                      [--db FILE|postgresql://...] [--db-connections N] [--public-host NAME] [--threads N]\n"
           "                      [--rate-limit N] [--trust-proxy] [--plain-http]\n"
           "                      [--web-root DIR]\n"
           "       mendrel-server add-admin NAME [--data-dir DIR] [--db ...]   (password on standard input)\n"
           "       mendrel-server publish-release --version V --apk-url URL [--notes TEXT] [--version-code N]\n"
           "                      [--public-host NAME] [--data-dir DIR] [--db ...]\n"
           "Without --cert/--key the server makes a local authority DIR/ca.pem and a certificate for\n"
           "127.0.0.1 and localhost. --plain-http (tests only) speaks HTTP on a loopback address.\n"
           "--rate-limit is the requests per second allowed per account, over all its tokens (0: no limit; default 10).\n"
           "--trust-proxy: behind a proxy on this machine, throttle by the last X-Forwarded-For address.\n"
           "--web-root DIR: serve the built browser game in DIR at /mendrel-match/play/.\n";
}

Options Options::Parse(const std::vector<std::string>& args) {
    Options options;
    // Set before the options are read, so that --data-dir can replace it.
    options.server.dataDir = DefaultDataDir();
    std::size_t i = 0;
    // Only the first argument can be a verb; when it starts with a dash or there is none, the verb
    // stays Serve.
    if (i < args.size() && !args[i].starts_with("-")) {
        const std::string& verb = args[i++];
        if (verb == "serve") {
            options.verb = Verb::Serve;
        } else if (verb == "add-admin") {
            options.verb = Verb::AddAdmin;
            // The name must directly follow the verb: "add-admin --port 80 ada" is refused.
            if (i >= args.size() || args[i].starts_with("-")) throw std::invalid_argument("add-admin needs a NAME");
            options.adminName = args[i++];
        } else if (verb == "publish-release") {
            options.verb = Verb::PublishRelease;
        } else {
            throw std::invalid_argument("unknown command: " + verb);
        }
    }
    // These record that the options were present, not that their values are non-empty.
    bool versionGiven = false;
    bool urlGiven = false;
    for (; i < args.size(); ++i) {
        const std::string& option = args[i];
        // Returns at once, so later arguments and the publish-release check are skipped, but a bad
        // option before it has already thrown.
        if (option == "--help" || option == "-h") {
            options.verb = Verb::Help;
            return options;
        }
        // The switches without a value must be handled before the check for a following argument,
        // or one at the end of the line would be refused.
        if (option == "--plain-http") {
            options.server.plainHttp = true;
            continue;
        }
        if (option == "--trust-proxy") {
            options.server.trustProxy = true;
            continue;
        }
        if (i + 1 >= args.size()) throw std::invalid_argument(option + " needs a value");
        // The next argument is taken whatever it looks like, so "--notes --help" stores "--help"
        // as the notes. Advancing i here keeps the loop from reading the value as an option.
        const std::string& value = args[++i];
        // The options are not tied to a verb: serve accepts --notes and stores it as well.
        if (option == "--data-dir") options.server.dataDir = value;
        else if (option == "--port") options.server.port = Number(option, value, 0, 65535);
        else if (option == "--listen") options.server.listen = value;
        else if (option == "--cert") options.server.certFile = value;
        else if (option == "--key") options.server.keyFile = value;
        else if (option == "--db") options.server.database = value;
        else if (option == "--web-root") options.server.webRoot = value;
        else if (option == "--public-host") options.server.publicHost = value;
        else if (option == "--threads") options.server.threads = Number(option, value, 1, 1024);
        else if (option == "--db-connections") options.server.connections = Number(option, value, 1, 1024);
        else if (option == "--rate-limit") options.server.limits.requestsPerSecond = Number(option, value, 0, 1000000);
        else if (option == "--version") { options.release.version = value; versionGiven = true; }
        else if (option == "--apk-url") { options.release.apkUrl = value; urlGiven = true; }
        else if (option == "--notes") options.release.notes = value;
        else if (option == "--version-code") options.release.versionCode = Number(option, value, 0, 2100000000);
        else throw std::invalid_argument("unknown option: " + option);
    }
    if (options.verb == Verb::PublishRelease && (!versionGiven || !urlGiven))
        throw std::invalid_argument("publish-release needs --version and --apk-url");
    return options;
}

}  // namespace Match3::Server
