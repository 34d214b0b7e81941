// The server's configuration file: the one the package ships, and what --config accepts and refuses.
#include "ServerSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using orbit::server::ServerSettings;

namespace {

// Runs command lines and configuration files through the server's settings parser and checks the
// values it returns or the error it reports; no server is started. Each test has a temporary
// folder of its own, writes its file there or takes the shipped one, and calls a helper that turns
// a list of strings into argc and argv. The shipped file is read twice, once as it is and once
// with its commented settings switched on. Small tables of cases cover the spellings of a flag and
// the refusals.
const std::filesystem::path kShippedConfig = ORBIT_SHIPPED_SERVER_CONFIG;

// Gives an empty string for a file that cannot be opened.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class ServerConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must be a writable array: mkdtemp puts the name it chose in place of the X characters.
        char pattern[] = "/tmp/orbit-config-test-XXXXXX";
        dir_ = mkdtemp(pattern);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path write(const std::string& name, const std::string& text) const {
        const auto path = dir_ / name;
        // The unnamed stream is closed when the statement ends, so the parser reads the whole
        // text. An existing file of that name is replaced.
        std::ofstream(path) << text;
        return path;
    }

    // Takes the list by value because it adds to it and hands out pointers to its characters. On
    // refusal the result is empty and `error` holds the message.
    static std::optional<ServerSettings> parse(std::vector<std::string> args, std::string& error) {
        // A program expects its own name at index 0. It has to be inserted before the pointers are
        // taken, since the insertion can move the strings.
        args.insert(args.begin(), "orbit-sync-server");
        std::vector<char*> argv;
        for (auto& arg : args)
            argv.push_back(arg.data());
        return ServerSettings::parse(int(argv.size()), argv.data(), error);
    }

    std::filesystem::path dir_;
};

TEST_F(ServerConfigTest, ShippedFileServesEveryInterfaceFromVarLibWithoutDemoAccount) {
    std::string error;
    // No option besides the file is given, so this also shows that the shipped file is complete
    // enough to start from.
    const auto settings = parse({"--config", kShippedConfig.string()}, error);
    ASSERT_TRUE(settings) << error;
    EXPECT_EQ(settings->host, "0.0.0.0");
    EXPECT_EQ(settings->port, 10002);
    EXPECT_EQ(settings->dataDir, "/var/lib/orbit-sync-server");
    // An empty text is how the settings express that an option was not given.
    EXPECT_TRUE(settings->demoEmail.empty()) << "the demo account must be off in the shipped file";
    EXPECT_TRUE(settings->certFile.empty());
    EXPECT_TRUE(settings->database.empty());
    EXPECT_FALSE(settings->proxyProtocol);
}

// Every commented-out line of the shipped file, switched on, is accepted, and the limits it shows are the
// server's real defaults: the file documents what the server does when the line stays commented.
TEST_F(ServerConfigTest, ShippedFileOffersEveryOptionWithTheDefaultsItClaims) {
    std::istringstream shipped(readFile(kShippedConfig));
    std::ostringstream enabled;
    // Matches a setting that starts in the first column, with or without a "#" right before it,
    // and either stands alone or goes on with " = ". Explanations written as "# Some text" have a
    // space after the sign and do not match.
    const std::regex setting(R"(^#?([a-z0-9-]+)( = .*)?$)");
    std::set<std::string> names;
    for (std::string line; std::getline(shipped, line);) {
        std::smatch match;
        if (std::regex_match(line, match, setting)) {
            names.insert(match[1]);
            // "#threads = 8" becomes "threads = 8", while a setting already active stays as it is.
            // Lines are never dropped, so a line number in an error also fits the shipped file.
            if (line.front() == '#')
                line.erase(0, 1);
        }
        enabled << line << "\n";
    }
    std::string error;
    // Parsing everything at once proves that each name is known and each value is accepted, also
    // together with the others.
    const auto settings = parse({"--config", write("all.conf", enabled.str()).string()}, error);
    ASSERT_TRUE(settings) << error;

    // Every option the server takes is in the file, but those of the command line alone.
    const std::string usage = ServerSettings::usage();
    // The usage text is the list of options, so a new one fails here until the shipped file
    // mentions it.
    const std::regex option(R"(--([a-z0-9-]+))");
    for (auto it = std::sregex_iterator(usage.begin(), usage.end(), option); it != std::sregex_iterator(); ++it) {
        const std::string name = (*it)[1];
        // These three make sense on a command line only; a case further down shows that "config"
        // is refused inside a file.
        if (name != "config" && name != "version" && name != "help") {
            EXPECT_TRUE(names.count(name)) << name << " is missing from the shipped configuration";
        }
    }

    // A default-constructed object holds the values the server uses when nothing is set. Changing
    // one of them means changing the shipped file as well.
    const ServerSettings defaults;
    EXPECT_EQ(settings->pbkdf2Iterations, defaults.pbkdf2Iterations);
    EXPECT_EQ(settings->failureDelayMs, defaults.failureDelayMs);
    EXPECT_EQ(settings->lockoutThreshold, defaults.lockoutThreshold);
    EXPECT_EQ(settings->lockoutSeconds, defaults.lockoutSeconds);
    EXPECT_EQ(settings->codeTtlSeconds, defaults.codeTtlSeconds);
    EXPECT_EQ(settings->codeGuessesPerPeriod, defaults.codeGuessesPerPeriod);
    EXPECT_EQ(settings->codeBudgetSeconds, defaults.codeBudgetSeconds);
    EXPECT_EQ(settings->codeRequestsPerAddress, defaults.codeRequestsPerAddress);
    EXPECT_EQ(settings->codeRequestsPerSource, defaults.codeRequestsPerSource);
    EXPECT_EQ(settings->codeRequestWindowSeconds, defaults.codeRequestWindowSeconds);
    EXPECT_EQ(settings->sourceLoginFailures, defaults.sourceLoginFailures);
    EXPECT_EQ(settings->sourceWindowSeconds, defaults.sourceWindowSeconds);
    EXPECT_EQ(settings->tokenIdleSeconds, defaults.tokenIdleSeconds);
    EXPECT_EQ(settings->maxBodyBytes, defaults.maxBodyBytes);
    EXPECT_EQ(settings->pullAnswerLimit, defaults.pullAnswerLimit);
    EXPECT_EQ(settings->threads, defaults.threads);
    EXPECT_EQ(settings->requestSeconds, defaults.requestSeconds);
    EXPECT_EQ(settings->uploadBytesPerSecond, defaults.uploadBytesPerSecond);
    EXPECT_EQ(settings->keepAliveSeconds, defaults.keepAliveSeconds);
    EXPECT_EQ(settings->keepAliveRequests, defaults.keepAliveRequests);
    EXPECT_EQ(settings->latestVersion, defaults.latestVersion);
    // The optional entries, once switched on.
    EXPECT_EQ(settings->demoEmail, "demo@orbit.local");
    // These options are off by default, so they are compared with the examples written in the
    // file; both must be changed together.
    EXPECT_EQ(settings->demoPassword, "123456");
    EXPECT_EQ(settings->certFile, "/etc/orbit-sync-server/server.crt");
    EXPECT_EQ(settings->keyFile, "/etc/orbit-sync-server/server.key");
    EXPECT_EQ(settings->database, "postgresql://orbit@localhost/orbit");
    EXPECT_TRUE(settings->proxyProtocol);
}

TEST_F(ServerConfigTest, OptionsAfterTheFileWinAndOptionsBeforeItDoNot) {
    const auto file = write("a.conf", "listen = 127.0.0.1:7000\ndata = /srv/a\nthreads = 8\n");
    std::string error;
    // Arguments apply from left to right and the file counts at the place where it is named.
    // threads goes from 4 to the file's 8, the port from the file's 7000 to 0, and data comes from
    // the file alone.
    auto settings = parse({"--threads", "4", "--config", file.string(), "--listen", "127.0.0.1:0"}, error);
    ASSERT_TRUE(settings) << error;
    EXPECT_EQ(settings->port, 0);
    EXPECT_EQ(settings->threads, 8);
    EXPECT_EQ(settings->dataDir, "/srv/a");
}

TEST_F(ServerConfigTest, ValueRunsToTheEndOfItsLine) {
    // Covers leading blanks before a comment, an empty line, extra spaces around the equals sign
    // and at the line end, and a Windows line ending.
    const auto file = write("b.conf", "  # indented comment\n\n"
                                      "data   =   /srv/my data  \n"
                                      "database = postgresql://orbit:p#ss w=rd@db/orbit\r\n"
                                      "demo-account = Demo@Orbit.local:654321\n");
    std::string error;
    const auto settings = parse({"--config", file.string()}, error);
    ASSERT_TRUE(settings) << error;
    EXPECT_EQ(settings->dataDir, "/srv/my data");
    // Only the first equals sign separates name and value. Later ones, a "#" and inner spaces
    // belong to the value, while the carriage return is cut off.
    EXPECT_EQ(settings->database, "postgresql://orbit:p#ss w=rd@db/orbit");
    // The account is split at the colon into address and password, and the address keeps its
    // capitals.
    EXPECT_EQ(settings->demoEmail, "Demo@Orbit.local");
    EXPECT_EQ(settings->demoPassword, "654321");
}

// One spelling of the flag in the file and the value it must lead to.
struct FlagCase {
    const char* line;
    bool proxyProtocol;
};

class ConfigFlagTest : public ServerConfigTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(ConfigFlagTest, FlagStandsAloneOrTakesTrueOrFalse) {
    // The data line is there because the parser demands a data folder; without it each case would
    // be refused for that reason.
    const auto file = write("flag.conf", std::string("data = /srv/x\n") + GetParam().line + "\n");
    std::string error;
    const auto settings = parse({"--config", file.string()}, error);
    ASSERT_TRUE(settings) << error;
    EXPECT_EQ(settings->proxyProtocol, GetParam().proxyProtocol);
}

INSTANTIATE_TEST_SUITE_P(Lines, ConfigFlagTest,
                         ::testing::Values(FlagCase{"proxy-protocol", true}, FlagCase{"proxy-protocol = true", true},
                                           FlagCase{"proxy-protocol = false", false}));

// `error` is a part of the expected message, in which FILE stands for the path, known only once
// the test has its folder.
struct RefusalCase {
    const char* name;
    const char* text; // nullptr: the file does not exist
    const char* error;
};

class ConfigRefusalTest : public ServerConfigTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(ConfigRefusalTest, RefusesWithWhereAndWhy) {
    const RefusalCase& c = GetParam();
    // For the missing file only a path is formed and nothing is written.
    const auto file = c.text ? write("bad.conf", c.text) : dir_ / "missing.conf";
    std::string error;
    EXPECT_FALSE(parse({"--config", file.string()}, error));
    // Puts the real path in for FILE, so "FILE:3:" becomes the path of bad.conf followed by ":3:".
    // Messages without the word are searched for as they stand.
    EXPECT_NE(error.find(std::regex_replace(c.error, std::regex("FILE"), file.string())), std::string::npos)
        << "got: " << error;
}

// Line numbers start at 1 and count empty lines: in UnknownName the faulty setting follows a data
// line and a blank one, hence 3. The last three cases expect the message to name the command-line
// option and say nothing about file or line.
INSTANTIATE_TEST_SUITE_P(
    Files, ConfigRefusalTest,
    ::testing::Values(
        RefusalCase{"Missing", nullptr, "cannot read the configuration file FILE"},
        RefusalCase{"UnknownName", "data = /srv\n\nlisten-on = 1.2.3.4:5\n", "FILE:3: unknown setting \"listen-on\""},
        RefusalCase{"CommandLineOnly", "config = /etc/other.conf\n", "FILE:1: unknown setting \"config\""},
        RefusalCase{"MissingValue", "data =\n", "FILE:1: data wants a value"},
        RefusalCase{"NameWithoutValue", "listen\n", "FILE:1: listen wants a value"},
        RefusalCase{"FlagNeitherTrueNorFalse", "proxy-protocol = yes\n", "FILE:1: proxy-protocol is true or false"},
        RefusalCase{"BadNumber", "data = /srv\nthreads = many\n", "bad value for --threads"},
        RefusalCase{"BadDatabase", "data = /srv\ndatabase = mysql://x\n", "--database wants a postgresql:// address"},
        RefusalCase{"NoDataFolder", "listen = 127.0.0.1:1\n", "--data DIR is required"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
