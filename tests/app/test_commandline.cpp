// The command line as the program reads it before any window: a table of argument lists and what each
// gives (a status and no window, or the window), what it prints on standard output and on standard
// error. The built program's own run is commandline_test.py's.
#include "app/commandline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using namespace kalvo;

namespace {

const std::string Line = "53..7....6..195....98....6.8...6...34..8.3..17...2...6.6....28....419..5....8..79";
constexpr int Window = -1; // no status: the window opens

struct Outcome {
    CommandLine line;
    std::string out, err;
};

std::string ReadBack(std::FILE* file) {
    std::string text;
    std::rewind(file);
    char buffer[4096];
    while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, file))
        text.append(buffer, n);
    std::fclose(file);
    return text;
}

Outcome Read(std::vector<std::string> arguments, std::FILE* out = nullptr) {
    arguments.insert(arguments.begin(), "kalvo");
    std::vector<const char*> argv;
    for (const std::string& a : arguments)
        argv.push_back(a.c_str());
    std::FILE* err = std::tmpfile();
    const bool ownOut = out == nullptr;
    if (ownOut)
        out = std::tmpfile();
    Outcome run;
    run.line = ReadCommandLine(static_cast<int>(argv.size()), argv.data(), out, err);
    run.out = ownOut ? ReadBack(out) : std::string();
    run.err = ReadBack(err);
    return run;
}

struct Case {
    std::vector<std::string> arguments;
    int status;      // Window when the window opens
    const char* out; // a text standard output holds; "" for nothing at all
    const char* err; // a text standard error holds; "" for nothing at all
};

const Case Cases[] = {
    // The window, with Qt's own options anywhere.
    {{}, Window, "", ""},
    {{"-platform", "offscreen"}, Window, "", ""},
    {{"--platform=offscreen", "-style", "fusion", "-reverse"}, Window, "", ""},
    {{"--"}, Window, "", ""},
    {{"--puzzle", Line}, Window, "", ""},
    {{"--puzzle=" + Line, "-platform", "offscreen"}, Window, "", ""},
    {{"--puzzle", std::string(81, '-')}, Window, "", ""}, // a value that begins with a dash is a value
    // Printed without a window, with Qt's options beside.
    {{"--generate", "2", "--seed", "7"}, 0, ".", ""},
    {{"-platform", "offscreen", "--generate", "1"}, 0, ".", ""},
    {{"--generate=1", "--level=博士后", "--unique", "--seed=3", "-style=fusion"}, 0, ".", ""},
    {{"--help"}, 0, "--version", ""},
    {{"-h", "-platform", "offscreen"}, 0, "--generate N [--level 等级] [--unique] [--seed 数]", ""},
    {{"--generate", "3", "--help"}, 0, "用法：", ""},
    {{"--version"}, 0, "kalvo " KALVO_TEST_VERSION "\n", ""},
    // Refused, before any window.
    {{"-v"}, 2, "", "kalvo: 不认识的参数：-v\n"},
    {{"--foo"}, 2, "", "kalvo: 不认识的参数：--foo\n"},
    {{"foo"}, 2, "", "kalvo: 不认识的参数：foo\n"},
    {{"--generate", "1", "--", "x"}, 2, "", "不认识的参数：x"},
    {{"--generate=3x"}, 2, "", "kalvo: --generate 后面要跟题的数目"},
    {{"--generate"}, 2, "", "kalvo: --generate 后面要跟N"},
    {{"--generate", "0"}, 2, "", "1到1000000"},
    {{"--generate", "-1"}, 2, "", "1到1000000"},
    {{"--generate", "3", "--level", "7"}, 2, "", "--level 后面要跟等级"},
    {{"--generate", "3", "--level"}, 2, "", "kalvo: --level 后面要跟等级"},
    {{"--generate", "3", "--seed", "-5"}, 2, "", "--seed 后面要跟一个不小于0的整数"},
    {{"--generate", "3", "--generate", "4"}, 2, "", "kalvo: --generate 只能用一次"},
    {{"--generate", "3", "--unique=yes"}, 2, "", "kalvo: --unique 不带值"},
    {{"--unique"}, 2, "", "kalvo: --unique 只能和 --generate 一起用"},
    {{"--level", "3", "--puzzle", Line}, 2, "", "kalvo: --level 只能和 --generate 一起用"},
    {{"--puzzle", Line, "--generate", "2"}, 2, "", "kalvo: --puzzle 和 --generate 不能同时用"},
    {{"--puzzle"}, 2, "", "kalvo: --puzzle 后面要跟题目"},
    {{"--puzzle", Line, "extra"}, 2, "", "kalvo: 不认识的参数：extra\n"},
    {{"--puzzle", Line, "--puzzle", Line}, 2, "", "kalvo: --puzzle 只能用一次"},
    {{"-platform"}, 2, "", "kalvo: -platform 后面要跟一个值"},
    // A puzzle refused as the paste key refuses it, in words about the argument.
    {{"--puzzle", ""}, 2, "", "kalvo: --puzzle 后面的题目是空的。"},
    {{"--puzzle", "123"}, 2, "", "kalvo: --puzzle 后面的题目有 3 格，应为 81 格。"},
    {{"--puzzle", std::string(81, 'q')},
     2,
     "",
     "kalvo: --puzzle 后面的题目里有不能识别的字母“q”（第 1 个字符）"},
    {{"--puzzle", "11" + std::string(79, '.')},
     2,
     "",
     "kalvo: --puzzle 后面的题目不合规则：第1行第2列的 1 在第1行里重复了。"},
};

} // namespace

TEST(CommandLine, EachArgumentListGivesItsStatusOutputAndWindow) {
    for (const Case& c : Cases) {
        std::string shown;
        for (const std::string& a : c.arguments)
            shown += " " + a;
        SCOPED_TRACE("kalvo" + shown);
        const Outcome run = Read(c.arguments);
        EXPECT_EQ(run.line.exitStatus.value_or(Window), c.status);
        EXPECT_EQ(run.line.puzzle.has_value(),
                  c.status == Window && !c.arguments.empty() && c.arguments[0].starts_with("--puzzle"));
        if (*c.out == '\0') {
            EXPECT_EQ(run.out, "");
        } else {
            EXPECT_NE(run.out.find(c.out), std::string::npos) << run.out;
        }
        if (*c.err == '\0') {
            EXPECT_EQ(run.err, "");
        } else {
            EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
            EXPECT_TRUE(run.err.starts_with("kalvo: ")) << run.err;
        }
        // Nothing speaks of the clipboard or of pasting: the puzzle came from the line.
        EXPECT_EQ(run.err.find("剪贴板"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("粘贴"), std::string::npos) << run.err;
    }
}

TEST(CommandLine, OutputThatCannotBeWrittenEndsWithStatusOne) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--help"}, {"--version"}, {"--generate", "3"}}) {
        std::FILE* full = std::fopen("/dev/full", "w");
        ASSERT_NE(full, nullptr);
        const Outcome run = Read(arguments, full);
        std::fclose(full);
        EXPECT_EQ(run.line.exitStatus, 1) << arguments[0];
    }
}

TEST(CommandLine, HelpListsEveryOptionAndTheSameSeedPrintsTheSamePuzzles) {
    const Outcome help = Read({"--help"});
    for (const char* option :
         {"--puzzle", "--generate", "--level", "--unique", "--seed", "--help", "--version"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    const Outcome first = Read({"--generate", "5", "--seed", "11", "--level", "3"});
    const Outcome again = Read({"--generate=5", "--level=中学", "--seed=11"});
    EXPECT_EQ(first.out, again.out);
    EXPECT_EQ(std::count(first.out.begin(), first.out.end(), '\n'), 5);
}
