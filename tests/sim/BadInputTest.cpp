// The program under bad input, from outside: every case ends with status 2 and one plain
// message, within seconds, before anything runs (or at the ceiling of virtual time).

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SimProcess.h"

namespace store::desktop::sim {
namespace {

// Rows fill the fields by position, so their order matters. The last two have defaults, and a row
// that needs neither stops at the message.
struct BadRun {
    // Also the suffix of the generated test's name, so it has to be unique in the table and made
    // of letters, digits and underscores.
    const char* name;
    std::string scenario;  // written to "s.scn" and passed as {file}; empty: none written
    // May contain {file} and {folder}, which the test replaces by real paths, since the temporary
    // folder is not known when the table is built.
    std::vector<std::string> args;
    // A part of the output is enough. Positions read file:line:column, counted from 1: in "store
    // adinit fails code=99999999999" the number follows 24 characters, hence 1:25.
    std::string message;  // must appear on standard error
    // Handed to the program as its standard input. Rows that supply commands end with "quit", so
    // that the session closes by itself.
    std::string input = "";
    // Two rows name /dev/full here, a Linux device that refuses writes as if the disk were full.
    std::string outputFile = "";  // standard output to this file instead of the test's
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it the
// struct would be dumped as raw bytes.
void PrintTo(const BadRun& run, std::ostream* out) {
    *out << run.name;
}

std::string Nested(int depth, const char* separator) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += std::string("repeat 1 {") + separator;
    for (int i = 0; i < depth; ++i) text += std::string("}") + separator;
    return text;
}

// Adds 7-byte lines until the size is reached, so the result can overshoot: 300000 bytes take
// 42858 lines, which make the 300006 bytes named in the big_file row.
std::string ManyLines(std::size_t bytes) {
    std::string text;
    while (text.size() < bytes) text += "note x\n";
    return text;
}

// Needs no members: each row becomes a test of its own with its own folder and process, so one
// failing row does not hide the others.
class BadInvocation : public ::testing::TestWithParam<BadRun> {};

// Runs the program as a separate process, so a crash or a hang shows up as a wrong status or a
// timeout instead of taking the test down with it.
TEST_P(BadInvocation, EndsWithStatusTwoAndOneMessageWithinSeconds) {
    const BadRun& bad = GetParam();
    TempFolder folder;
    if (!bad.scenario.empty()) folder.Write("s.scn", bad.scenario);
    // Opening a FIFO for reading normally blocks until a writer appears, and none does here. The
    // program has to notice the file type beforehand, or it would hang until the time limit.
    mkfifo((folder.Path() / "fifo.scn").c_str(), 0600);
    // Serves both as a scenario to read and as the target of an output option, where a finished
    // file cannot replace a folder.
    std::filesystem::create_directory(folder.Path() / "dir");
    std::vector<std::string> args;
    // Taken by value, because the marks are replaced in the copy while the row stays const.
    for (std::string arg : bad.args) {
        // {folder}/dir becomes the temporary folder's path followed by /dir. {file} turns into a
        // path whether or not s.scn was written.
        for (const auto& [mark, value] :
             {std::pair<std::string, std::string>{"{file}", (folder.Path() / "s.scn").string()},
              {"{folder}", folder.Path().string()}}) {
            // Replaces the first occurrence only, so an argument may hold each mark once; one
            // without a mark, such as --seed, passes unchanged.
            if (const auto at = arg.find(mark); at != std::string::npos)
                arg.replace(at, mark.size(), value);
        }
        args.push_back(arg);
    }
    // The 60 seconds are a backstop for a run that hangs, which is then reported as timed out.
    const SimExit exit = RunSim(args, bad.input, std::chrono::seconds(60), bad.outputFile);
    EXPECT_FALSE(exit.timedOut);
    // The program's error text is printed along with a wrong status, since the number alone does
    // not tell what went wrong.
    EXPECT_EQ(exit.status, 2) << exit.err;
    EXPECT_NE(exit.err.find(bad.message), std::string::npos) << exit.err;
    // One message, no trace of a crash.
    EXPECT_EQ(exit.err.find("exception"), std::string::npos) << exit.err;
    // The name of Java's root error type in the output would point to an error that escaped rather
    // than to a planned message.
    EXPECT_EQ(exit.err.find("Throwable"), std::string::npos) << exit.err;
    // A tighter bound than the limit given to RunSim: it catches input that is refused only after
    // costly work, such as walking through a huge repeat.
    EXPECT_LT(exit.took.count(), 10.0) << bad.name;
}

// Some limits are worked out before the run. Each repeat of 1000 is allowed, but nested they make
// 1000 * 1000 = 1000000 statements, over 100000; 1000 waits of 1h make 1000h, over 48h. A wait
// drawn from 1s..100h may be as short as 1s, under its 10s ceiling, so that run starts and stops
// on the way; its fixed seed makes the draw repeatable. Seed 18446744073709551615 is 2^64 - 1, the
// last one, so a second session has no seed left.
INSTANTIATE_TEST_SUITE_P(
    Table, BadInvocation,
    ::testing::Values(
        // Nesting, on many lines and on one.
        BadRun{"deep_lines",
               Nested(6000, "\n"),
               {"{file}"},
               "s.scn:33:10: blocks nest more than 32 deep here"},
        BadRun{"deep_one_line",
               Nested(200, " "),
               {"{file}"},
               "s.scn:1:362: blocks nest more than 32 deep here"},
        // Huge counts and times.
        BadRun{"huge_repeat",
               "repeat 1000000000 { note \"x\" }\n",
               {"{file}"},
               "s.scn:1:8: a repeat count may be at most 100000"},
        BadRun{"repeats_multiplied",
               "repeat 1000 {\n  repeat 1000 { note x }\n}\n",
               {"{file}"},
               "s.scn:1:1: this could run more than 100000 statements in one run"},
        BadRun{"hours_of_waits",
               "repeat 1000 { wait 1h }\n",
               {"{file}"},
               "s.scn:1:1: the run would last at least 1000h of virtual time, past the ceiling "
               "of 48h"},
        BadRun{"late_at",
               "at 100000h\n",
               {"{file}"},
               "s.scn:1:1: the run would last at least 100000h"},
        BadRun{"past_a_lower_ceiling",
               "at 2h\n",
               {"--max-time", "1h", "{file}"},
               "s.scn:1:1: the run would last at least 2h of virtual time, past the ceiling of 1h"},
        BadRun{"drawn_past_the_ceiling",
               "launch returning\nwait 1s..100h\n",
               {"--seed", "3", "--max-time", "10s", "{file}"},
               "s.scn:2:1: the run reaches the ceiling of 10s of virtual time here and stops"},
        // Values that do not fit.
        BadRun{"overflowing_wait",
               "wait 9223372036854774784ms\n",
               {"{file}"},
               "s.scn:1:6: '9223372036854774784' is too large; a value may be at most "
               "1000000000000000"},
        BadRun{"huge_digits", "wait " + std::string(400, '9') + "h\n", {"{file}"}, "is too large"},
        BadRun{"long_duration",
               "wait 300000000000h\n",
               {"{file}"},
               "s.scn:1:6: '300000000000h' is too long; a duration may be at most"},
        BadRun{"exponent", "repeat 1e9 { wait 1s }\n", {"{file}"}, "s.scn:1:9: unknown unit 'e'"},
        BadRun{"code_past_int",
               "store adinit fails code=99999999999\n",
               {"{file}"},
               "s.scn:1:25: '99999999999' is out of range"},
        // Long lines, big files, bytes that are not text.
        BadRun{"long_line",
               "note " + std::string(50'000, 'x') + "\n",
               {"{file}"},
               "s.scn:1:4097: the line is longer than 4096 bytes"},
        BadRun{"big_file",
               ManyLines(300'000),
               {"{file}"},
               "the file holds 300006 bytes; a scenario may hold at most 262144"},
        BadRun{"invalid_utf8",
               "launch\nnote \"ab\xff\"\n",
               {"{file}"},
               "s.scn:2:9: this byte is not UTF-8 text"},
        BadRun{"control_byte",
               "note \x1b[2J\n",
               {"{file}"},
               "s.scn:1:6: unexpected character '\\x1b'"},
        // Files that are not scenario files.
        BadRun{"fifo", "", {"{folder}/fifo.scn"}, "fifo.scn: this is not a regular file"},
        BadRun{"folder", "", {"{folder}/dir"}, "is actually a directory"},
        // Seeds and counts on the command line.
        BadRun{"negative_seed",
               "",
               {"--seed", "-1"},
               "--seed takes a whole number from 0 to 18446744073709551615, not '-1'"},
        BadRun{"seed_past_64_bits",
               "",
               {"--seed", "18446744073709551616"},
               "not '18446744073709551616'"},
        BadRun{"empty_seed", "", {"--seed", ""}, "--seed takes a whole number from 0 to"},
        BadRun{"seed_with_letters", "", {"--seed", "12ab"}, "not '12ab'"},
        BadRun{"seeds_run_past_the_last",
               "",
               {"--seed", "18446744073709551615", "--sessions", "2"},
               "runs past the last seed"},
        BadRun{"no_sessions",
               "",
               {"--sessions", "0"},
               "--sessions takes a whole number from 1 to 100000, not '0'"},
        BadRun{"too_many_sessions", "", {"--sessions", "100001"}, "not '100001'"},
        BadRun{"too_many_jobs",
               "",
               {"--sessions", "2", "--jobs", "257"},
               "--jobs takes a whole number from 0 (one per core) to 256"},
        BadRun{"no_time_limit",
               "",
               {"--sessions", "2", "--session-timeout", "0s"},
               "--session-timeout takes one duration above zero"},
        BadRun{"max_time_without_unit",
               "",
               {"--max-time", "5"},
               "--max-time takes one duration above zero, like 90s or 48h, not '5'"},
        // Options that do not go together.
        BadRun{"both_to_standard_output",
               "",
               {"--json", "-", "--html", "-"},
               "--json - and --html - cannot both write to standard output"},
        BadRun{"interactive_to_standard_output",
               "",
               {"-i", "--json", "-"},
               "--interactive does not go together with writing to standard output ('-')"},
        BadRun{"sessions_by_unknown_view",
               "",
               {"--sessions", "2", "--by", "videos"},
               "--by takes splash, banner, interstitial, interstitialVideo, rewardVideo, "
               "nativeTemplate, calls or screens, not 'videos'"},
        BadRun{"sessions_quiet",
               "",
               {"--sessions", "2", "--quiet"},
               "--quiet does not go together with --sessions"},
        BadRun{"sessions_real_time",
               "",
               {"--sessions", "2", "--real-time"},
               "--real-time and --sessions do not go together"},
        BadRun{"interactive_quiet",
               "",
               {"-i", "--quiet"},
               "--quiet and --interactive do not go together"},
        BadRun{"interactive_sessions",
               "",
               {"-i", "--sessions", "2"},
               "--interactive and --sessions do not go together"},
        BadRun{"jobs_alone", "", {"--jobs", "2"}, "--jobs requires --sessions"},
        BadRun{"timeout_alone",
               "",
               {"--session-timeout", "5s"},
               "--session-timeout requires --sessions"},
        // Outputs that cannot be written.
        BadRun{"interactive_outputs_unwritable",
               "",
               {"-i", "--json", "/nonexistent/x.json", "--html", "{folder}/dir"},
               "cannot write /nonexistent/x.json: making a temporary file in its folder failed",
               "quit\n"},
        BadRun{"standard_output_full",
               "launch returning\n",
               {"--quiet", "{file}"},
               "store-sim: cannot write the standard output",
               "",
               "/dev/full"},
        BadRun{"interactive_standard_output_full",
               "",
               {"-i"},
               "store-sim: cannot write the standard output",
               "status\nquit\n",
               "/dev/full"},
        BadRun{"json_onto_a_folder",
               "launch returning\n",
               {"--json", "{folder}/dir", "{file}"},
               "/dir: replacing it failed (Is a directory); what was there is unchanged"}),
    [](const ::testing::TestParamInfo<BadRun>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace store::desktop::sim
