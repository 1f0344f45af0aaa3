// corvane-nmea decode and targets on recorded logs give exactly the reviewed outputs.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Runs the built corvane-nmea tool through a shell and compares its output with reference files
// kept under tests/data/ais. readFile loads a reference file whole, and runTool starts the tool
// with popen and collects its standard output and exit code. Each table row pairs the arguments
// with the file or phrase the output must match. Refused arguments must exit with status 2 and
// print both the tool's name and a row-specific phrase.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct ToolRun {
    // Stays -1 when the pipe cannot be opened or the tool did not exit normally.
    int status = -1;
    std::string out;
};

// Runs corvane-nmea with `arguments` (shell syntax), capturing standard output.
ToolRun runTool(const std::string& arguments) {
    // The binary path is wrapped in single quotes so spaces in the build directory survive the
    // shell. Arguments go in unquoted so they may carry redirections.
    const std::string command = "'" + (fs::path(CORVANE_BINARY_DIR) / "tools" / "nmea" / "corvane-nmea").string() + "' " + arguments;
    ToolRun result;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return result;
    char buffer[4096];
    // Reads in 4096-byte chunks until fread returns 0 at end of stream.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) result.out.append(buffer, n);
    const int status = pclose(pipe);
    // WEXITSTATUS is only meaningful after a normal exit, hence the WIFEXITED check.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

TEST(ToolGolden, RecordedLogsGiveTheReviewedOutputs) {
    const std::string data = std::string(CORVANE_AIS_LOGS_DIR) + "/";
    const fs::path expected = fs::path(CORVANE_SOURCE_DIR) / "tests" / "data" / "ais";
    struct Row {
        const char* legend;
        std::string arguments;
        const char* expected;
    } rows[] = {
        {.legend = "every message type decoded as JSON", .arguments = "decode " + data + "gpsd/sample.aivdm", .expected = "sample.aivdm.decode.jsonl"},
        {.legend = "counts per type", .arguments = "decode --count " + data + "gpsd/sample.aivdm", .expected = "sample.aivdm.count.txt"},
        {.legend = "configuration program's decoder", .arguments = "decode --variant config " + data + "gpsd/sample.aivdm",
         .expected = "sample.aivdm.config.decode.jsonl"},
        {.legend = "full table with eviction and CPA", .arguments = "targets --own 47.6,-122.4,12,45 " + data + "gpsd/daemon/ais-nmea-type6-fid55.log",
         .expected = "ais-nmea-type6-fid55.targets.csv"},
        {.legend = "table without own position", .arguments = "targets " + data + "aisparser/seattle.log", .expected = "seattle.targets.csv"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        const std::string want = readFile(expected / row.expected);
        // readFile returns an empty string for a missing or unreadable file, which would match an
        // empty tool output. Refusing an empty reference catches that case.
        ASSERT_FALSE(want.empty()) << row.expected;
        const ToolRun run = runTool(row.arguments);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, want) << "regenerate only on purpose: tests/data/ais/README.md";
    }
}

TEST(ToolGolden, BadArgumentsAreRefused) {
    struct Row {
        const char* legend;
        const char* arguments;
        // Rows that leave says unset only check that the message names the tool.
        const char* says = "corvane-nmea";
    } rows[] = {
        {.legend = "latitude beyond 90", .arguments = "targets --own 95,0,0,0 /dev/null", .says = "position"},
        {.legend = "three values", .arguments = "targets --own 52,4,0 /dev/null"},
        {.legend = "text in a value", .arguments = "targets --own 52,4,x,0 /dev/null"},
        {.legend = "speed nan", .arguments = "targets --own 52,4,nan,0 /dev/null", .says = "not nan or inf"},
        {.legend = "speed inf", .arguments = "targets --own 52,4,inf,0 /dev/null", .says = "not nan or inf"},
        {.legend = "latitude nan", .arguments = "targets --own nan,4,1,0 /dev/null", .says = "not nan or inf"},
        {.legend = "course -inf", .arguments = "targets --own 52,4,1,-inf /dev/null", .says = "not nan or inf"},
        {.legend = "negative speed", .arguments = "targets --own 52,4,-3,0 /dev/null", .says = "speed over ground cannot be negative"},
        {.legend = "course 361", .arguments = "targets --own 52,4,3,361 /dev/null", .says = "course over ground"},
        {.legend = "unknown variant", .arguments = "decode --variant other /dev/null"},
        {.legend = "unknown option", .arguments = "decode --json /dev/null"},
        {.legend = "missing file", .arguments = "decode /nonexistent/feed.nmea"},
        {.legend = "tcp without a port", .arguments = "targets --tcp localhost", .says = "--tcp needs HOST:PORT"},
        {.legend = "tcp and files", .arguments = "decode --tcp 127.0.0.1:10110 /dev/null", .says = "not files"},
        {.legend = "tcp port 0", .arguments = "decode --tcp 127.0.0.1:0", .says = "port from 1 to 65535"},
        {.legend = "tcp port text", .arguments = "decode --tcp 127.0.0.1:99999x", .says = "port from 1 to 65535"},
        {.legend = "tcp nothing listening", .arguments = "decode --tcp 127.0.0.1:1", .says = "cannot connect"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        // 2>&1 sends standard error into the pipe, so error messages are part of the captured
        // text.
        const ToolRun run = runTool(std::string(row.arguments) + " 2>&1");
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.out.find("corvane-nmea"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find(row.says), std::string::npos) << run.out;
    }
}

}  // namespace
