// The Debian packages made from this build: what they hold, what the validators and lintian say of them,
// and the installed programs at work (run from the unpacked packages, as apt would lay them out).
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Packs this build with cpack once, unpacks the packages into a temporary folder and checks them
// from several sides: control fields, file lists, desktop, metainfo and systemd validators,
// lintian, and the programs themselves. A global test environment does the packing before the
// first test and leaves paths and a success flag in static members, which the fixture asserts and
// passes on to each test. Outside tools go through one fork-and-exec helper that hands back exit
// status and merged output. The last test instead keeps the server running in the background while
// the packaged client logs in. All tests share the unpacked trees, so whatever one adds there it
// must also remove.
const std::string kDebVersion = ORBIT_DEB_VERSION;
// What the programs print for --version: with project version 1.2.3 and build number 45 this is
// "1.2.3+45". The first operand must be a std::string, since two string literals cannot be joined
// with +.
const std::string kProgramVersion = std::string(ORBIT_PROJECT_VERSION) + "+" + ORBIT_BUILD_NUMBER;
const std::string kAppStreamId = ORBIT_APPSTREAM_ID;
// For every size N here the package must hold hicolor/NxN/apps/orbit.png, and the PNG must really
// be N by N.
const std::vector<int> kIconSizes{16, 22, 24, 32, 48, 64, 128, 256, 512};

// The defaults stand for a command that never started: if no pipe can be made, run() returns them,
// and a check for status 0 fails as it should.
struct CommandResult {
    int status = -1;    // the exit status, or -1 when the command did not exit normally
    std::string output; // standard output and standard error together
};

// Environment changes for a child: a value sets the variable, nullopt removes it.
using Environment = std::map<std::string, std::optional<std::string>>;

// Called in the forked child only, between fork and exec, so the test process keeps its own
// environment.
void applyEnvironment(const Environment& environment) {
    for (const auto& [name, value] : environment) {
        // An empty string still sets the variable; only nullopt takes it away, and many programs
        // tell the two apart.
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
}

// Replaces the current process and never comes back, so it may be called only in a child. A
// program name without a slash is looked up in PATH.
[[noreturn]] void execute(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    // The pointers borrow from `args`, which must stay alive until the exec. The cast only
    // satisfies the signature of execvp, which does not change the strings.
    for (const auto& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    // execvp takes no count; the null pointer is how it finds the end of the arguments.
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    // Reached only when the exec failed. _exit skips the exit handlers and stdio buffers inherited
    // from the test process, which would otherwise run or be written twice. 127 is the shell's
    // status for a command that was not found.
    _exit(127);
}

// Runs a command to its end without a shell, so no path is ever parsed as shell text.
// `input` is the command's standard input (a file); nothing by default.
CommandResult run(const std::vector<std::string>& args, const Environment& environment = {},
                  const std::string& input = "/dev/null") {
    // The child writes into pipeEnds[1] and the parent reads from pipeEnds[0].
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return {};
    const pid_t pid = fork();
    if (pid == 0) {
        // Both streams share one pipe, so messages arrive in the order they were written, and a
        // test that compares the output exactly also notices anything on standard error.
        dup2(pipeEnds[1], STDOUT_FILENO);
        dup2(pipeEnds[1], STDERR_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        // With the default /dev/null, a program that reads its input sees the end of it at once
        // instead of waiting for a terminal.
        const int in = open(input.c_str(), O_RDONLY);
        dup2(in, STDIN_FILENO);
        applyEnvironment(environment);
        execute(args);
    }
    // The parent has to give up its own write end before reading: as long as one is open, read()
    // never reports the end and the loop below would hang.
    close(pipeEnds[1]);
    CommandResult result;
    std::array<char, 65536> buffer;
    // The pipe is drained before waitpid. The other way round, a child with more output than the
    // pipe holds would block on writing while the parent blocks on waiting.
    for (ssize_t n; (n = read(pipeEnds[0], buffer.data(), buffer.size())) != 0;) {
        // A signal interrupted the read before any data came; nothing is lost by trying again.
        if (n < 0 && errno == EINTR)
            continue;
        // Any other read error ends the loop and keeps the output gathered so far.
        if (n < 0)
            break;
        result.output.append(buffer.data(), size_t(n));
    }
    close(pipeEnds[0]);
    int status = 0;
    // Collects the exit status and also reaps the child, which would otherwise stay behind as a
    // zombie.
    waitpid(pid, &status, 0);
    // A child killed by a signal has no exit status and is reported as -1, which no normal exit
    // can yield.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Returns the bytes unchanged. A file that cannot be opened gives an empty string rather than an
// error, which lets the server test poll a log that does not exist yet.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Asks dpkg-deb for one field and cuts the line end, so "orbit\n" compares equal to "orbit". If
// dpkg-deb fails, its error message is the value, and it then shows up in the failed comparison.
std::string controlField(const fs::path& deb, const std::string& field) {
    std::string value = run({"dpkg-deb", "--field", deb.string(), field}).output;
    while (!value.empty() && (value.back() == '\n' || value.back() == ' '))
        value.pop_back();
    return value;
}

// The width and height a PNG file declares in its header.
std::optional<std::pair<int, int>> pngSize(const fs::path& path) {
    const std::string bytes = readFile(path);
    // A PNG starts with an 8-byte signature, then the 4-byte length and 4-byte type of the IHDR
    // chunk, then width and height of 4 bytes each. That puts the type at 12, the width at 16 and
    // the height at 20, and makes 24 bytes the least that can be read.
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || bytes.compare(12, 4, "IHDR") != 0)
        return std::nullopt;
    auto bigEndian = [&](size_t at) {
        // The casts matter where char is signed: a byte of 0x80 or more would become negative and
        // spoil the higher bits. The bytes 0, 0, 2, 0 give 2 << 8, which is 512.
        return int((uint8_t(bytes[at]) << 24) | (uint8_t(bytes[at + 1]) << 16) | (uint8_t(bytes[at + 2]) << 8) |
                   uint8_t(bytes[at + 3]));
    };
    return std::make_pair(bigEndian(16), bigEndian(20));
}

// Decompresses to standard output, so the .gz file in the unpacked tree stays as it is.
std::string unzipped(const fs::path& path) {
    return run({"gzip", "-dc", path.string()}).output;
}

// The packages are made once per run, from this build's binaries, into a folder of their own.
class Packages : public ::testing::Environment {
public:
    // Checks nothing itself: the outcome goes into `built` and cpack's output into `log`, and the
    // fixture reports both for each test that needs the packages.
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/orbit-packages-XXXXXX";
        root = mkdtemp(pattern);
        const CommandResult cpack =
            run({ORBIT_CPACK_COMMAND, "--config", std::string(ORBIT_BUILD_DIR) + "/CPackConfig.cmake", "-B",
                 (root / "out").string()});
        log = cpack.output;
        std::string arch = run({"dpkg", "--print-architecture"}).output;
        // dpkg ends its answer with a newline, which must not get into the file names below.
        arch = arch.substr(0, arch.find('\n'));
        // The name cpack is expected to give the file: on amd64, version 1.2.3-1 would be
        // orbit_1.2.3-1_amd64.deb. Any other name leaves `built` false.
        desktopDeb = root / "out" / ("orbit_" + kDebVersion + "_" + arch + ".deb");
        serverDeb = root / "out" / ("orbit-sync-server_" + kDebVersion + "_" + arch + ".deb");
        desktop = root / "desktop";
        server = root / "server";
        // The chain stops at the first failure, so nothing is unpacked unless cpack succeeded and
        // both files exist. Extracting needs no root rights and runs no maintainer scripts. The
        // server's control files go to a folder of their own, where a test reads conffiles.
        built = cpack.status == 0 && fs::exists(desktopDeb) && fs::exists(serverDeb) &&
                run({"dpkg-deb", "--extract", desktopDeb.string(), desktop.string()}).status == 0 &&
                run({"dpkg-deb", "--extract", serverDeb.string(), server.string()}).status == 0 &&
                run({"dpkg-deb", "--control", serverDeb.string(), (root / "server-control").string()}).status == 0;
    }
    void TearDown() override {
        // With an error code remove_all does not throw, so a leftover file cannot turn a finished
        // run into a failure.
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    // Static, so that the fixture can reach the results without a pointer to the environment
    // object.
    static inline fs::path root;
    static inline std::string log; // what cpack said
    static inline bool built = false;
    static inline fs::path desktopDeb, serverDeb; // the packages
    static inline fs::path desktop, server;       // their unpacked trees
};

// Registers the environment during static initialisation, before main runs the tests. GoogleTest
// takes ownership of the object and deletes it, so nothing here may.
const auto* const kPackages = ::testing::AddGlobalTestEnvironment(new Packages);

class PackageTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test works on trees that
    // are missing or half unpacked.
    void SetUp() override { ASSERT_TRUE(Packages::built) << "cpack failed:\n" << Packages::log; }

    // The fixture is constructed anew for each test, after the environment has been set up, so
    // these references see the final paths. Being const, they keep a test from redirecting the
    // others.
    const fs::path& root_ = Packages::root;
    const fs::path& desktopDeb_ = Packages::desktopDeb;
    const fs::path& serverDeb_ = Packages::serverDeb;
    const fs::path& desktop_ = Packages::desktop;
    const fs::path& server_ = Packages::server;
};

TEST_F(PackageTest, PackagesCarryTheProjectVersionAndTheirOwnFiles) {
    EXPECT_EQ(controlField(desktopDeb_, "Package"), "orbit");
    EXPECT_EQ(controlField(serverDeb_, "Package"), "orbit-sync-server");
    EXPECT_EQ(controlField(desktopDeb_, "Version"), kDebVersion);
    EXPECT_EQ(controlField(serverDeb_, "Version"), kDebVersion);

    // The paths have no leading slash on purpose: joining a path with an absolute one drops the
    // left side, and the check would look at the machine's own files.
    for (const char* file : {"usr/bin/orbit", "usr/bin/orbit-cli", "usr/share/applications/orbit.desktop",
                             "usr/share/man/man1/orbit.1.gz", "usr/share/man/man1/orbit-cli.1.gz",
                             "usr/share/doc/orbit/copyright", "usr/share/doc/orbit/changelog.Debian.gz"})
        EXPECT_TRUE(fs::is_regular_file(desktop_ / file)) << file;
    EXPECT_TRUE(fs::is_regular_file(desktop_ / "usr/share/metainfo" / (kAppStreamId + ".metainfo.xml")));
    for (const char* file :
         {"usr/bin/orbit-sync-server", "lib/systemd/system/orbit-sync-server.service",
          "etc/orbit-sync-server/orbit-sync-server.conf", "usr/share/man/man1/orbit-sync-server.1.gz",
          "usr/share/doc/orbit-sync-server/copyright", "usr/share/doc/orbit-sync-server/changelog.Debian.gz"})
        EXPECT_TRUE(fs::is_regular_file(server_ / file)) << file;
    // Each program travels in one package only.
    EXPECT_FALSE(fs::exists(desktop_ / "usr/bin/orbit-sync-server"));
    EXPECT_FALSE(fs::exists(server_ / "usr/bin/orbit"));
    EXPECT_FALSE(fs::exists(server_ / "usr/bin/orbit-cli"));
    // An edited configuration survives upgrades.
    EXPECT_EQ(readFile(root_ / "server-control" / "conffiles"), "/etc/orbit-sync-server/orbit-sync-server.conf\n");
    // The changelog names the package's own version.
    EXPECT_NE(unzipped(desktop_ / "usr/share/doc/orbit/changelog.Debian.gz").find("orbit (" + kDebVersion + ")"),
              std::string::npos);
}

TEST_F(PackageTest, DependenciesComeFromTheBinaries) {
    // The field is searched as text. Fragments ending in "(>=" demand that some minimum version is
    // given but leave open which, so building against a newer library does not break the test.
    const std::string desktop = controlField(desktopDeb_, "Depends");
    const std::string server = controlField(serverDeb_, "Depends");
    for (const char* dependency : {"libqt6widgets6 (>=", "libqt6dbus6 (>=", "libqt6keychain1 (>=", "libsqlite3-0 (>=",
                                   "libc6 (>=", "fonts-material-design-icons-iconfont"})
        EXPECT_NE(desktop.find(dependency), std::string::npos) << dependency << " missing from " << desktop;
    for (const char* dependency : {"libssl3 (>=", "libsqlite3-0 (>=", "libpqxx-6.4", "libc6 (>=", "adduser"})
        EXPECT_NE(server.find(dependency), std::string::npos) << dependency << " missing from " << server;
    // The server is built without Qt; a Qt dependency would mean it links what it does not use.
    EXPECT_EQ(server.find("libqt6"), std::string::npos) << server;
}

struct ProgramCase {
    const char* package; // "desktop" or "server"
    const char* program;
};

// Adds a parameter to the package fixture; its SetUp still applies, so a failed cpack is reported
// here too.
class InstalledProgramTest : public PackageTest, public ::testing::WithParamInterface<ProgramCase> {};

TEST_P(InstalledProgramTest, AnswersItsVersionWithoutADisplay) {
    const fs::path tree = std::string(GetParam().package) == "desktop" ? desktop_ : server_;
    // Without these three variables a program has no display to connect to and no Qt platform
    // chosen for it, and must answer before it needs either.
    const CommandResult result =
        run({(tree / "usr/bin" / GetParam().program).string(), "--version"},
            {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"QT_QPA_PLATFORM", std::nullopt}});
    EXPECT_EQ(result.status, 0) << result.output;
    // The whole output is compared, standard error included, so a single stray warning fails the
    // test. For orbit-cli the expected line would be "orbit-cli 1.2.3+45".
    EXPECT_EQ(result.output, std::string(GetParam().program) + " " + kProgramVersion + "\n");
}

// The last argument names the cases. GoogleTest allows only letters, digits and underscores there,
// so orbit-cli becomes orbit_cli.
INSTANTIATE_TEST_SUITE_P(Programs, InstalledProgramTest,
                         ::testing::Values(ProgramCase{"desktop", "orbit"}, ProgramCase{"desktop", "orbit-cli"},
                                           ProgramCase{"server", "orbit-sync-server"}),
                         [](const auto& info) { return std::regex_replace(info.param.program, std::regex("-"), "_"); });

TEST_F(PackageTest, NoInstalledFileNamesTheBuildOrSourceFolder) {
    for (const fs::path& tree : {desktop_, server_}) {
        for (const auto& entry : fs::recursive_directory_iterator(tree)) {
            // Folders have no content to read. A link to a regular file counts as one and is read
            // through.
            if (!entry.is_regular_file())
                continue;
            const std::string bytes = readFile(entry.path());
            // Searches the raw bytes, binaries included, so a path left in a string constant,
            // debug data or a library search path is found. Text inside compressed files is not
            // unpacked for this.
            EXPECT_EQ(bytes.find(ORBIT_BUILD_DIR), std::string::npos) << entry.path();
            EXPECT_EQ(bytes.find(ORBIT_SOURCE_DIR), std::string::npos) << entry.path();
        }
    }
}

TEST_F(PackageTest, DesktopEntryPassesItsValidatorAndFindsProgramAndIcons) {
    const fs::path entry = desktop_ / "usr/share/applications/orbit.desktop";
    const CommandResult validation = run({"desktop-file-validate", entry.string()});
    EXPECT_EQ(validation.status, 0);
    // The validator can print warnings and hints and still exit with 0, so the status alone would
    // not be enough.
    EXPECT_EQ(validation.output, "") << "no error, warning or hint expected";

    const std::string text = readFile(entry);
    // The line breaks on both sides make this match a whole line: neither "TryExec=orbit" nor
    // "Exec=orbit %U" would do.
    EXPECT_NE(text.find("\nExec=orbit\n"), std::string::npos);
    EXPECT_NE(text.find("\nCategories=Office;ProjectManagement;Calendar;\n"), std::string::npos);
    // Both Chinese forms: simplified (China, Singapore) and traditional (Taiwan, Hong Kong).
    for (const char* key : {"Name[zh_CN]=", "Name[zh_TW]=", "Comment[zh_CN]=", "Comment[zh_TW]=", "Name[zh_SG]=",
                            "Name[zh_HK]=", "Comment[zh_SG]=", "Comment[zh_HK]="})
        EXPECT_NE(text.find(std::string("\n") + key), std::string::npos) << key;
    // Ties the entry to the icon files below, which are looked up under this same name.
    ASSERT_NE(text.find("\nIcon=orbit\n"), std::string::npos);

    const fs::path icons = desktop_ / "usr/share/icons/hicolor";
    for (int size : kIconSizes) {
        const fs::path png = icons / (std::to_string(size) + "x" + std::to_string(size)) / "apps/orbit.png";
        const auto declared = pngSize(png);
        // Has to be fatal, because the next line dereferences the optional.
        ASSERT_TRUE(declared) << png << " is not a PNG";
        EXPECT_EQ(*declared, std::make_pair(size, size)) << png;
    }
    const std::string svg = readFile(icons / "scalable/apps/orbit.svg");
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find("<svg width=\"192\" height=\"192\""), std::string::npos) << "an icon is sized in pixels";
    EXPECT_NE(svg.find("viewBox=\"0 0 192 192\""), std::string::npos);
}

TEST_F(PackageTest, MetainfoPassesItsValidatorAndNamesWhatThePackageHolds) {
    const fs::path metainfo = desktop_ / "usr/share/metainfo" / (kAppStreamId + ".metainfo.xml");
    // The file alone, then the installed tree: the metainfo with the desktop entry and icons it refers to.
    for (const std::string& what : {metainfo.string(), desktop_.string()}) {
        // --no-net leaves web addresses in the metainfo unchecked, so the result does not depend
        // on a connection.
        const CommandResult validation = run(
            {"appstreamcli", what == metainfo.string() ? "validate" : "validate-tree", "--no-net", "--explain", what});
        EXPECT_EQ(validation.status, 0) << validation.output;
        // Printed on success as well, so that remarks below the level of an error can be read in
        // the test log.
        std::cout << validation.output;
    }

    const std::string text = readFile(metainfo);
    std::smatch match;
    // `match` keeps iterators into `text`, so it may be read only while that string lives
    // unchanged.
    ASSERT_TRUE(std::regex_search(text, match, std::regex(R"(<launchable type="desktop-id">([^<]+)</launchable>)")));
    EXPECT_TRUE(fs::is_regular_file(desktop_ / "usr/share/applications" / match[1].str())) << match[1];
    int binaries = 0;
    const std::regex binary(R"(<binary>([^<]+)</binary>)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), binary); it != std::sregex_iterator();
         ++it, ++binaries)
        EXPECT_TRUE(fs::is_regular_file(desktop_ / "usr/bin" / (*it)[1].str())) << (*it)[1];
    // The loop proves only that the listed programs exist; the exact count also notices an entry
    // that was dropped or added.
    EXPECT_EQ(binaries, 2);
    // Each screenshot is one the UI tests took, kept in packaging/screenshots for the home page.
    int screenshots = 0;
    // Captures the file name after the folder: an address ending in /screenshots/board.png gives
    // board.png, which is then looked up in the source tree.
    const std::regex image(R"(<image>[^<]*/screenshots/([^<]+)</image>)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), image); it != std::sregex_iterator();
         ++it, ++screenshots) {
        const auto size = pngSize(fs::path(ORBIT_SOURCE_DIR) / "packaging/screenshots" / (*it)[1].str());
        // A missing file reads as empty and so has no PNG size; the test stops here before the
        // size is used.
        ASSERT_TRUE(size) << (*it)[1] << " is not in packaging/screenshots";
        EXPECT_GE(size->first, 620) << (*it)[1] << ": software centres want 620 pixels or more";
    }
    // With no match at all the loop above would check nothing and pass.
    EXPECT_GT(screenshots, 0);
    // The newest release listed first is the one being packaged.
    ASSERT_TRUE(std::regex_search(text, match, std::regex(R"re(<release version="([^"]+)")re")));
    // regex_search stops at the first match, so the order of the releases in the file decides
    // which version is compared.
    EXPECT_EQ(match[1], ORBIT_PROJECT_VERSION) << "add a <release> for this version to the metainfo";
}

TEST_F(PackageTest, ManPagesDescribeEveryOptionOfTheirProgram) {
    struct Page {
        fs::path program;
        fs::path page;
    };
    for (const Page& p :
         {Page{desktop_ / "usr/bin/orbit-cli", desktop_ / "usr/share/man/man1/orbit-cli.1.gz"},
          Page{server_ / "usr/bin/orbit-sync-server", server_ / "usr/share/man/man1/orbit-sync-server.1.gz"}}) {
        // The program's own help is the list to check against, so a new option fails this test
        // until the man page has it.
        const std::string help = run({p.program.string(), "--help"}).output;
        // Man page source writes a literal hyphen as a backslash and a hyphen. Turning those into
        // plain hyphens lets "\-\-server" be found as "--server".
        const std::string page = std::regex_replace(unzipped(p.page), std::regex(R"(\\-)"), "-");
        int options = 0;
        const std::regex option(R"(--[a-z][a-z0-9-]*)");
        for (auto it = std::sregex_iterator(help.begin(), help.end(), option); it != std::sregex_iterator();
             ++it, ++options)
            EXPECT_NE(page.find(it->str()), std::string::npos) << it->str() << " missing from " << p.page;
        // Guards against an empty check: a program that could not start, or printed no options,
        // would otherwise pass.
        EXPECT_GT(options, 3) << help;
        EXPECT_NE(page.find(kProgramVersion), std::string::npos) << p.page;
    }
    // orbit-cli's commands, each with its own entry.
    const std::string cli = unzipped(desktop_ / "usr/share/man/man1/orbit-cli.1.gz");
    // An entry is a .TP line followed by .B, .BI or .BR and the command. The word boundary keeps
    // "sync" from being satisfied by a longer word such as "synchronize".
    for (const std::string command : {"login", "sync", "status", "logout", "generate"})
        EXPECT_TRUE(std::regex_search(cli, std::regex("\n\\.TP\n\\.B[IR]? " + command + "\\b"))) << command;
}

// systemd-analyze checks a unit against the files of a root: lay out this machine's units, the
// package's unit and its program in a root of their own.
fs::path unitRoot(const fs::path& base, const fs::path& serverTree) {
    const fs::path root = base / "unit-root";
    fs::create_directories(root / "lib/systemd/system");
    fs::create_directories(root / "usr/bin");
    // The trailing "/." copies what is in the folder, not the folder itself. This goes first, so
    // that a server unit already installed on this machine is replaced by the package's in the
    // next step.
    run({"cp", "-a", "/lib/systemd/system/.", (root / "lib/systemd/system").string()});
    fs::copy_file(serverTree / "lib/systemd/system/orbit-sync-server.service",
                  root / "lib/systemd/system/orbit-sync-server.service", fs::copy_options::overwrite_existing);
    // The verification also looks for the program named in ExecStart, so the binary must stand at
    // its installed place inside the root.
    fs::copy_file(serverTree / "usr/bin/orbit-sync-server", root / "usr/bin/orbit-sync-server",
                  fs::copy_options::overwrite_existing);
    return root;
}

TEST_F(PackageTest, ServiceUnitPassesSystemdAnalyzeAndIsHardened) {
    const fs::path root = unitRoot(root_, server_);
    // --man=no skips looking up the man pages a unit names in Documentation, which need not be
    // installed on this machine.
    const CommandResult verify =
        run({"systemd-analyze", "verify", "--man=no", "--root=" + root.string(), "orbit-sync-server.service"});
    EXPECT_EQ(verify.status, 0) << verify.output;
    EXPECT_EQ(verify.output, "") << "no warning expected";

    // An exposure of at most 2.0 of systemd's 10 ("OK"); the package's unit scores 1.5.
    const CommandResult security = run({"systemd-analyze", "security", "--offline=yes", "--threshold=20",
                                        "--root=" + root.string(), "--no-pager", "orbit-sync-server.service"});
    // systemd-analyze fails when the exposure is above the threshold, which it takes multiplied by
    // ten: 20 means 2.0, and a score of 1.5 counts as 15 and passes.
    EXPECT_EQ(security.status, 0) << security.output;

    // Each directive must be a line of its own, so a commented-out or longer one does not count.
    const std::string unit = readFile(server_ / "lib/systemd/system/orbit-sync-server.service");
    for (const char* line : {"User=orbit-sync-server", "StateDirectory=orbit-sync-server", "NoNewPrivileges=yes",
                             "PrivateTmp=yes", "ProtectSystem=strict", "ProtectHome=yes",
                             "ReadWritePaths=/var/lib/orbit-sync-server", "WantedBy=multi-user.target"})
        EXPECT_NE(unit.find(std::string("\n") + line + "\n"), std::string::npos) << line;
}

TEST_F(PackageTest, LintianFindsNoErrors) {
    // A display limit of 0 lifts lintian's cap on repeated tags, so the printed output is
    // complete.
    const CommandResult lintian =
        run({"lintian", "--fail-on", "error", "--tag-display-limit", "0", desktopDeb_.string(), serverDeb_.string()});
    EXPECT_EQ(lintian.status, 0) << lintian.output;
    EXPECT_EQ(lintian.output.find("\nE: "), std::string::npos) << lintian.output;
    // The search above needs a line break before the tag and so misses the first line. rfind with
    // position 0 looks only at the very start of the text.
    EXPECT_NE(lintian.output.rfind("E: ", 0), 0u) << lintian.output;
    std::cout << "lintian:\n" << lintian.output;
}

// The server started with the unit's own command line, the configuration's demo account switched on,
// and the installed orbit-cli logging in to it, trusting the certificate only through the file an
// installation pins (PREFIX/share/orbit/ssl.crt).
TEST_F(PackageTest, UnitCommandLineServesTheInstalledClient) {
    const std::string unit = readFile(server_ / "lib/systemd/system/orbit-sync-server.service");
    std::smatch match;
    // Taking the command from the unit means that the test starts what systemd would start, apart
    // from the tree it lies in and the configuration file.
    ASSERT_TRUE(std::regex_search(unit, match, std::regex(R"(\nExecStart=([^\n]+)\n)")));
    std::vector<std::string> command;
    // Splits at white space only, without systemd's quoting rules, which is enough for the three
    // plain words asserted below.
    std::istringstream words(match[1].str());
    for (std::string word; words >> word;)
        command.push_back(word);
    ASSERT_EQ(command.size(), 3u) << match[1];
    ASSERT_EQ(command[0], "/usr/bin/orbit-sync-server");
    ASSERT_EQ(command[1], "--config");

    // The shipped configuration with the demo line switched on, on a free local port, in a scratch folder.
    const fs::path data = root_ / "service-data";
    // substr(1) takes off the leading slash, so the path is joined to the unpacked tree and does
    // not point at the machine's own /etc.
    std::string config = readFile(server_ / command[2].substr(1));
    config = std::regex_replace(config, std::regex(R"(\n#(demo-account = ))"), "\n$1");
    // Port 0 lets the kernel pick a free one, so parallel runs do not collide; the number is read
    // from the log later.
    config = std::regex_replace(config, std::regex(R"(\nlisten = [^\n]*)"), "\nlisten = 127.0.0.1:0");
    config = std::regex_replace(config, std::regex(R"(\ndata = [^\n]*)"), "\ndata = " + data.string());
    const fs::path configFile = root_ / "service.conf";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the server starts.
    std::ofstream(configFile) << config;

    const fs::path console = root_ / "service-console.txt";
    // Not done through run(), which would wait for the server to exit.
    const pid_t pid = fork();
    if (pid == 0) {
        const int out = open(console.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
        execute({(server_ / command[0].substr(1)).string(), command[1], configFile.string()});
    }
    // Must hold before the guard below exists: kill with a pid of -1 would signal every process
    // this user may signal.
    ASSERT_GT(pid, 0);
    // A failed ASSERT returns from the test at once; the destructor still stops the server and
    // waits until it has gone.
    struct Stop {
        pid_t pid;
        ~Stop() {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    } stop{pid};

    // The server logs the port it bound; wait for that line, for as long as a loaded machine may need.
    int port = 0;
    const std::regex listening(R"(listening on https://127\.0\.0\.1:(\d+))");
    // At most 1200 rounds of 50 ms, which is one minute. With WNOHANG waitpid returns 0 while the
    // server runs and its pid once it has exited, which ends the wait early.
    for (int i = 0; i < 1200 && port == 0; ++i) {
        const std::string log = readFile(data / "server.log");
        std::smatch found;
        if (std::regex_search(log, found, listening))
            port = std::stoi(found[1]);
        else if (waitpid(pid, nullptr, WNOHANG) == pid)
            break;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_GT(port, 0) << readFile(console);
    EXPECT_NE(readFile(data / "server.log").find("demo account ready: demo@orbit.local"), std::string::npos);

    const fs::path pinned = desktop_ / "usr/share/orbit/ssl.crt";
    // Element 2 is a slot for the home folder, filled in separately for each login, so the second
    // attempt cannot build on anything the first one left behind.
    const std::vector<std::string> login{(desktop_ / "usr/bin/orbit-cli").string(),
                                         "--home",
                                         "",
                                         "--server",
                                         "https://127.0.0.1:" + std::to_string(port),
                                         "login",
                                         "--password-stdin",
                                         "demo@orbit.local"};
    // The password travels on standard input, as scripts give it.
    const fs::path password = root_ / "password";
    std::ofstream(password) << "123456\n";
    // Settings of the person running the tests must not reach the client, or the result could
    // depend on them.
    const Environment noOverride{{"ORBIT_PINNED_CERT", std::nullopt}, {"ORBIT_SERVICE_URL", std::nullopt}};

    // Without the installation's pinned certificate the self-signed server is not trusted...
    std::vector<std::string> untrusted = login;
    untrusted[2] = (root_ / "home-untrusted").string();
    // This attempt has to come before the certificate is copied into the tree, or it would prove
    // nothing.
    const CommandResult refused = run(untrusted, noOverride, password.string());
    EXPECT_NE(refused.status, 0) << refused.output;

    // ...with it, the login goes through.
    fs::create_directories(pinned.parent_path());
    // The data folder is new in this run, so the certificate in it comes from the server that was
    // just started.
    fs::copy_file(data / "tls/server.crt", pinned, fs::copy_options::overwrite_existing);
    std::vector<std::string> trusted = login;
    trusted[2] = (root_ / "home-trusted").string();
    const CommandResult accepted = run(trusted, noOverride, password.string());
    // Removed before the checks, so that a failure cannot leave a file in the shared tree that the
    // package does not hold.
    fs::remove(pinned);
    EXPECT_EQ(accepted.status, 0) << accepted.output << readFile(console);
    EXPECT_NE(accepted.output.find("Logged in as"), std::string::npos) << accepted.output;
}

} // namespace
