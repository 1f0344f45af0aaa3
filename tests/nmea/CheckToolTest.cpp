// corvane-nmea check, run as a program on fixtures and recorded logs: output lines and exit codes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Outcome of one tool run: the exit status, or -1 when the process did not exit normally, plus
// everything written to standard output and standard error.
struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Reads a whole file in binary mode so that CR bytes are kept; a file that cannot be opened yields
// an empty string.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Wraps a word in single quotes so that paths with spaces reach the shell as one word.
std::string quoted(const std::string& s) { return "'" + s + "'"; }

class CheckTool : public ::testing::Test {
protected:
    // Each test gets its own scratch folder, named from the process id and the test name, so test
    // processes running at the same time do not share files.
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("corvane-check-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    // Removes the scratch folder together with everything the tool and the test wrote into it.
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the tool with `arguments` (shell words) and optional standard input from a file.
    ToolRun run(const std::string& arguments, const std::string& stdinFile = "/dev/null") {
        // Output goes to files rather than a pipe; every run overwrites the same two files and
        // reads them back before returning.
        const auto out = dir_ / "out.txt";
        const auto err = dir_ / "err.txt";
        const std::string command = quoted(CORVANE_NMEA_TOOL) + " " + arguments + " <" + quoted(stdinFile) + " >" +
                                    quoted(out.string()) + " 2>" + quoted(err.string());
        ToolRun r;
        // std::system runs the command line through the shell; WIFEXITED and WEXITSTATUS turn its
        // raw wait status into the tool's exit code.
        const int raw = std::system(command.c_str());
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.out = readFile(out);
        r.err = readFile(err);
        return r;
    }

    // Writes the text byte for byte in binary mode, so CR, LF and NUL bytes reach the tool exactly
    // as given.
    fs::path write(const std::string& name, const std::string& text) {
        const auto path = dir_ / name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    fs::path dir_;
};

// Both roots come from build-time definitions: fixtures live in the source tree, and recorded logs
// live in a separate folder.
const fs::path kFixtures = fs::path(CORVANE_SOURCE_DIR) / "tests" / "data" / "nmea";
const fs::path kLogs = fs::path(CORVANE_AIS_LOGS_DIR);

TEST_F(CheckTool, FixtureGivesOneLinePerInputLineAndTheSummary) {
    const auto r = run("check " + quoted((kFixtures / "check-mixed.nmea").string()));
    EXPECT_EQ(r.status, 0) << r.err;
    // The expected file holds the tool's complete output, one verdict line per input line followed
    // by the summary lines.
    EXPECT_EQ(r.out, readFile(kFixtures / "check-mixed.expected"));
    EXPECT_TRUE(r.err.empty()) << r.err;
}

TEST_F(CheckTool, StandardInputAndLineEndsAreTheSame) {
    const std::string lines[] = {"$HEHDT,274.07,T*19", "!AIVDM,1,1,,B,177KQJ5000G?tO`K>RA1wUbN0TKH,0*5C"};
    const auto crlf = write("crlf.nmea", lines[0] + "\r\n" + lines[1] + "\r\n");
    const auto lf = write("lf.nmea", lines[0] + "\n" + lines[1] + "\n");
    const auto none = write("none.nmea", lines[0] + "\n" + lines[1]);  // last line without any end
    // Each verdict line gives ok, a number, the talker and the formatter; only this prefix is
    // compared, so the summary may follow.
    const std::string expected = "ok 2 HE HDT\nok 4 AI VDM\n";
    for (const auto& file : {crlf, lf, none}) {
        SCOPED_TRACE(file.filename().string());
        const auto fromFile = run("check " + quoted(file.string()));
        EXPECT_EQ(fromFile.status, 0);
        EXPECT_TRUE(fromFile.out.starts_with(expected)) << fromFile.out;
        // With no file argument, and with "-", the tool reads standard input, and both must print
        // exactly what the file argument printed.
        const auto fromStdin = run("check", file.string());
        EXPECT_EQ(fromStdin.out, fromFile.out);
        const auto dash = run("check -", file.string());
        EXPECT_EQ(dash.out, fromFile.out);
    }
}

TEST_F(CheckTool, LineWithNulByteIsReadLikeDecodeAndThePrograms) {
    // The programs' line assembly drops NUL bytes; check and decode read such a line the same
    // way, and neither merges it with the next line nor drops the rest of it.
    using namespace std::string_literals;
    // The first NUL sits inside the VDM payload, and the third line starts and ends with one; the
    // three verdicts show that each line is kept whole and separate.
    const auto file = write("nul.nmea", "!AIVDM,1,1,,B,177KQJ\0" "5000G?tO`K>RA1wUbN0TKH,0*5C\n"s +
                                            "$HEHDT,274.07,T*19\n" + "\0$HEHDT,274.07,T*19\0\r\n"s);
    const auto checked = run("check " + quoted(file.string()));
    EXPECT_EQ(checked.status, 0);
    EXPECT_TRUE(checked.out.starts_with("ok 4 AI VDM\nok 2 HE HDT\nok 2 HE HDT\nsummary lines 3 ok 3 reject 0\n"))
        << checked.out;
    // decode --count agrees: three lines, one message, and that message is of type 1.
    const auto decoded = run("decode --count " + quoted(file.string()));
    EXPECT_EQ(decoded.status, 0);
    EXPECT_EQ(decoded.out, "lines 3\nmessages 1\ntype 1 1\n");
}

TEST_F(CheckTool, RecordedLogSummary) {
    // --quiet prints only the summary lines; the last check confirms that no per-line verdict
    // appears.
    const auto r = run("check --quiet " + quoted((kLogs / "aisparser" / "seattle.log").string()));
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out.starts_with("summary lines 636 ok 636 reject 0\n")) << r.out;
    // Summary lines count accepted lines per family and per formatter, and here every line is a
    // VDM.
    EXPECT_NE(r.out.find("summary family 4 636\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("summary formatter VDM 636\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("\nok "), std::string::npos);  // quiet: the summary only
}

TEST_F(CheckTool, RecordedLogWithGpsAndForeignSentences) {
    // A receiver log with GPS and heading sentences, a DTM without its eight fields and a
    // maker's $PFEC sentence that has no parser.
    const auto r = run("check --quiet " + quoted((kLogs / "gpsd" / "daemon" / "saab-r4.log").string()));
    EXPECT_EQ(r.status, 0);
    // Counts are checked by substring, so other summary lines may appear around them in any order.
    EXPECT_NE(r.out.find("summary family 2 24\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("summary reject formatter 12\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("summary reject fields 24\n"), std::string::npos) << r.out;
}

TEST_F(CheckTool, SeveralFilesAreOneFeed) {
    // The two parts of a message in two files still make one message.
    const auto part1 = write("p1.nmea", "!AIVDM,2,1,1,A,55?MbV02;H;s<HtKR20EHE:0@T4@Dn2222222216L961O5Gf0NSQEp6ClRp8,0*1C\n");
    const auto part2 = write("p2.nmea", "!AIVDM,2,2,1,A,88888888880,2*25\n");
    const auto r = run("check " + quoted(part1.string()) + " " + quoted(part2.string()));
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out.starts_with("ok 4 AI VDM\nok 4 AI VDM\nsummary lines 2 ok 2 reject 0\n")) << r.out;
}

TEST_F(CheckTool, ConfigurationProgramVariant) {
    // Three lines: an addressed CPA reply, a query and an addressed MRK reply.
    const auto file = write("cfg.nmea", "$PVXQ,R,CPA,045,20,046,10,047,1,,*0D\n$AIAIQ,SSD*39\n$PVXQ,R,MRK,1,2,3,4,5,T,1,*5D\n");
    // The variant option is accepted both as a separate word and in the "--variant=viewer" form.
    const auto config = run("check --variant config " + quoted(file.string()));
    EXPECT_EQ(config.status, 0);
    // The configuration program accepts the CPA reply, leaves the query unclassified as 0 and has
    // no parser for MRK; the viewer rejects CPA and reports the query as 88.
    EXPECT_TRUE(config.out.starts_with("ok 6 P CPA R\nok 0 AI Q\nreject formatter\n")) << config.out;
    const auto viewer = run("check --variant=viewer " + quoted(file.string()));
    EXPECT_TRUE(viewer.out.starts_with("reject formatter\nok 88 AI Q\n")) << viewer.out;
}

TEST_F(CheckTool, UsageErrorsAndUnreadableFilesExitWith2) {
    struct Case {
        const char* legend;
        std::string arguments;
        const char* message;
    };
    const Case cases[] = {
        {"missing file", "check " + quoted((dir_ / "absent.nmea").string()), "cannot read"},
        {"a folder is no feed", "check " + quoted(dir_.string()), "cannot read"},
        {"unknown option", "check --fast", "unknown option --fast"},
        {"unknown variant", "check --variant plotter", "--variant needs viewer or config"},
        {"variant without value", "check --variant", "--variant needs viewer or config"},
        {"unknown command", "chekc", "unknown command"},
        {"no command", "", "usage: corvane-nmea"},
    };
    const auto good = write("good.nmea", "$HEHDT,274.07,T*19\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        // Only the missing-file case also passes a readable file, showing that one unreadable
        // argument fails the run even when another argument is readable.
        const auto r = run(c.arguments + " " + (std::string(c.legend) == "missing file" ? quoted(good.string()) : ""));
        // Every usage or read error exits with 2, names the problem on standard error and prints
        // nothing on standard output.
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
    // --help alone succeeds with status 0.
    EXPECT_EQ(run("--help").status, 0);
}

}  // namespace
