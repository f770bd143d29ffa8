#include "app/commandline.h"

#include "app/stepwords.h"
#include "engine/generation.h"
#include "engine/onesolution.h"
#include "engine/rating.h"
#include "engine/steps.h"

#include <QCommandLineParser>
#include <QStringList>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#ifndef KALVO_VERSION
#error "KALVO_VERSION comes from debian/changelog through CMake"
#endif

namespace kalvo {

namespace {

// What the options on the line asked for, as the rows below read it.
class Given {
  public:
    explicit Given(const QCommandLineParser& parser) : parser_(parser) {}
    bool has(const char* name) const { return parser_.isSet(QString::fromLatin1(name)); }
    std::string value(const char* name) const {
        return parser_.value(QString::fromLatin1(name)).toStdString();
    }

  private:
    const QCommandLineParser& parser_;
};

using Run = CommandLine (*)(const Given& given, std::FILE* out, std::FILE* err);

// One option of the game. A mode (with == nullptr, run set) is what the program does; its modifiers
// name it in with and only go with it. Every option may be given once, as --name VALUE or --name=VALUE.
// To add an option: a row here (its words are --help's), and for a mode a Run below.
struct Option {
    const char* name;      // the long name, without dashes
    const char* shortName; // a one-letter alias, or nullptr
    const char* value;     // the value's name in --help, or nullptr for a switch
    const char* with;      // the mode a modifier goes with, or nullptr
    const char* help;      // its line in --help
    Run run;               // what a mode does; nullptr for a modifier
};

CommandLine RunHelp(const Given&, std::FILE* out, std::FILE*);
CommandLine RunVersion(const Given&, std::FILE* out, std::FILE*);
CommandLine RunPuzzle(const Given& given, std::FILE*, std::FILE* err);
CommandLine RunGenerate(const Given& given, std::FILE* out, std::FILE* err);
CommandLine RunResume(const Given&, std::FILE*, std::FILE*);
CommandLine RunRecord(const Given&, std::FILE*, std::FILE*);
CommandLine RunRate(const Given& given, std::FILE* out, std::FILE* err);
CommandLine RunExplain(const Given& given, std::FILE* out, std::FILE* err);

constexpr Option Options[] = {
    {"puzzle", nullptr, "题目", nullptr, "打开游戏，玩这道题（81个字符，逐行，“.”或“0”为空格）", RunPuzzle},
    {"generate", nullptr, "N", nullptr, "不开窗口，输出N道题，每行一道（81个字符，逐行，“.”为空格）",
     RunGenerate},
    {"level", nullptr, "等级", "generate", "学前、小学、中学、大学、博士、博士后，或1到6（默认：小学）",
     nullptr},
    {"unique", nullptr, nullptr, "generate", "只出唯一解、每一步都能推出来的题", nullptr},
    {"seed", nullptr, "数", "generate", "随机数种子，同一种子出同样的题", nullptr},
    {"resume", nullptr, nullptr, nullptr, "打开游戏，接着玩上次没完成的游戏（没有时以状态2结束）", RunResume},
    {"record", nullptr, nullptr, nullptr, "不开窗口，输出成绩记录", RunRecord},
    {"rate", nullptr, "题目", nullptr, "不开窗口，输出这道题的难度和用到的最难技巧", RunRate},
    {"explain", nullptr, "题目", nullptr, "不开窗口，一步一步写出解题的推理（和 Shift+F3 的说法一样）",
     RunExplain},
    {"help", "h", nullptr, nullptr, "显示本说明", RunHelp},
    {"version", nullptr, nullptr, nullptr, "显示版本号", RunVersion},
};

// Qt's own options, which QApplication reads and removes from the line before the window opens: taken
// here so that they go with every mode, and left alone. Those with a value take it as the next
// argument or after '='.
constexpr const char* QtOptionsWithValue[] = {
    "platform",
    "platformpluginpath",
    "platformtheme",
    "plugin",
    "qwindowgeometry",
    "geometry",
    "qwindowicon",
    "icon",
    "qwindowtitle",
    "title",
    "session",
    "style",
    "stylesheet",
    "display",
    "name",
    "visual",
    "qmljsdebugger",
};
constexpr const char* QtSwitches[] = {"reverse", "testability", "widgetcount", "nograb", "dograb", "sync"};

QString Latin(const char* text) {
    return QString::fromLatin1(text);
}

QStringList NamesOf(const Option& option) {
    QStringList names{Latin(option.name)};
    if (option.shortName)
        names.prepend(Latin(option.shortName));
    return names;
}

const Option* Find(const QString& name) {
    for (const Option& option : Options)
        if (NamesOf(option).contains(name))
            return &option;
    return nullptr;
}

bool IsQtOption(const QString& name) {
    for (const char* q : QtOptionsWithValue)
        if (name == Latin(q))
            return true;
    for (const char* q : QtSwitches)
        if (name == Latin(q))
            return true;
    return false;
}

// Columns a terminal gives the text: two for a Chinese character, one for the rest.
int Columns(std::string_view text) {
    int columns = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        columns += length >= 3 ? 2 : 1;
        i += length;
    }
    return columns;
}

// "--name VALUE".
std::string Usage(const Option& option) {
    std::string usage = std::string("--") + option.name;
    if (option.value)
        usage += std::string(" ") + option.value;
    return usage;
}

// A usage on the left, its words from column `column` on (or on the next line when it is too long).
void AddLine(std::string& text, const std::string& left, const char* words, int column) {
    text += left;
    const int used = Columns(left);
    if (used + 2 > column)
        text += "\n" + std::string(static_cast<std::size_t>(column), ' ');
    else
        text += std::string(static_cast<std::size_t>(column - used), ' ');
    text += words;
    text += '\n';
}

std::string HelpText() {
    constexpr int column = 24;
    std::string text = "用法：\n";
    AddLine(text, "  kalvo", "打开游戏窗口", column);
    for (const Option& mode : Options) {
        if (mode.with)
            continue;
        std::string left = "  kalvo " + Usage(mode);
        for (const Option& modifier : Options)
            if (modifier.with && std::string_view(modifier.with) == mode.name)
                left += " [" + Usage(modifier) + "]";
        AddLine(text, left, mode.help, column);
        for (const Option& modifier : Options)
            if (modifier.with && std::string_view(modifier.with) == mode.name)
                AddLine(text, "      " + Usage(modifier), modifier.help, column);
    }
    text += "选项也可以写成 --选项=值。Qt 自己的选项（如 -platform offscreen、-style 风格）都可以加上。\n";
    return text;
}

// Writes what a mode printed; a stream that cannot take it (a full disk) gives status 1.
CommandLine Printed(std::FILE* out) {
    std::fflush(out);
    return CommandLine{std::ferror(out) ? 1 : 0, std::nullopt};
}

CommandLine Fail(std::FILE* err, const std::string& reason) {
    std::fprintf(err, "kalvo: %s\n用法见 kalvo --help\n", reason.c_str());
    std::fflush(err);
    return CommandLine{2, std::nullopt};
}

CommandLine RunHelp(const Given&, std::FILE* out, std::FILE*) {
    const std::string text = HelpText();
    std::fwrite(text.data(), 1, text.size(), out);
    return Printed(out);
}

CommandLine RunVersion(const Given&, std::FILE* out, std::FILE*) {
    std::fprintf(out, "kalvo %s\n", VersionText());
    return Printed(out);
}

// The puzzle an option names, read as the paste key reads it; a text it would refuse is told on err.
std::optional<solver::ParsedPuzzle> PuzzleOf(const Given& given, const char* option, std::FILE* err) {
    const std::string text = given.value(option);
    solver::ParsedPuzzle parsed = solver::ReadPuzzleText(text);
    if (parsed.error != solver::PuzzleTextError::None) {
        // The words name --puzzle; the option read here may be another.
        const QString words =
            PasteErrorWords(parsed, text, PuzzleSource::Argument)
                .replace(QStringLiteral("--puzzle "), QStringLiteral("--%1 ").arg(Latin(option)));
        std::fprintf(err, "kalvo: %s\n", words.toStdString().c_str());
        std::fflush(err);
        return std::nullopt;
    }
    return parsed;
}

CommandLine RunPuzzle(const Given& given, std::FILE*, std::FILE* err) {
    std::optional<solver::ParsedPuzzle> parsed = PuzzleOf(given, "puzzle", err);
    if (!parsed)
        return CommandLine{2, std::nullopt};
    return CommandLine{std::nullopt, std::move(*parsed)};
}

// Status 0 when the techniques rate the puzzle to the end, 1 when they stop before it.
CommandLine RunRate(const Given& given, std::FILE* out, std::FILE* err) {
    const std::optional<solver::ParsedPuzzle> parsed = PuzzleOf(given, "rate", err);
    if (!parsed)
        return CommandLine{2, std::nullopt};
    const solver::SolutionCount count = solver::CountUpToTwo(parsed->givens);
    const solver::Rating rating = solver::RateBoard(parsed->givens, count == solver::SolutionCount::One);
    std::fprintf(out, "%s\n", RatingWords(rating, count).toStdString().c_str());
    const CommandLine printed = Printed(out);
    return printed.exitStatus == 0 && !rating.solved ? CommandLine{1, std::nullopt} : printed;
}

// Every step Shift+F3 would give, each placed before the next is asked for. Status 0 when they reach
// a full board, 1 when they stop (the reason said last).
CommandLine RunExplain(const Given& given, std::FILE* out, std::FILE* err) {
    const std::optional<solver::ParsedPuzzle> parsed = PuzzleOf(given, "explain", err);
    if (!parsed)
        return CommandLine{2, std::nullopt};
    solver::Digits board = parsed->givens;
    for (int n = 1;; ++n) {
        const solver::StepResult result = solver::FindNextStep(board);
        if (result.outcome == solver::StepOutcome::Full)
            break;
        if (result.outcome != solver::StepOutcome::Found) {
            std::fprintf(out, "%s\n", StepWords(result).toStdString().c_str());
            const CommandLine printed = Printed(out);
            return printed.exitStatus == 0 ? CommandLine{1, std::nullopt} : printed;
        }
        std::fprintf(out, "%s第%d步：%s\n", n > 1 ? "\n" : "", n, StepWords(result).toStdString().c_str());
        board[static_cast<std::size_t>(result.step.cell)] = static_cast<std::uint8_t>(result.step.digit);
    }
    return Printed(out);
}

constexpr std::string_view LevelNames[] = {"学前", "小学", "中学", "大学", "博士", "博士后"};
constexpr Level Levels[] = {Level::Preschool,  Level::Primary, Level::Secondary,
                            Level::University, Level::Doctor,  Level::Postdoc};

// A whole decimal number from min to max, nothing else.
std::optional<long long> Number(std::string_view text, long long min, long long max) {
    if (text.empty() || text.size() > 19)
        return std::nullopt;
    long long n = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        n = n * 10 + (c - '0');
    }
    if (n < min || n > max)
        return std::nullopt;
    return n;
}

CommandLine RunGenerate(const Given& given, std::FILE* out, std::FILE* err) {
    const auto count = Number(given.value("generate"), 1, 1000000);
    if (!count)
        return Fail(err, "--generate 后面要跟题的数目（1到1000000）");
    Level level = Level::Primary;
    if (given.has("level")) {
        const std::string name = given.value("level");
        std::optional<Level> chosen;
        for (std::size_t l = 0; l < 6; ++l)
            if (name == LevelNames[l] || name == std::to_string(l + 1))
                chosen = Levels[l];
        if (!chosen)
            return Fail(err, "--level 后面要跟等级：学前、小学、中学、大学、博士、博士后，或1到6");
        level = *chosen;
    }
    std::optional<std::uint64_t> seed;
    if (given.has("seed")) {
        const auto n = Number(given.value("seed"), 0, 9223372036854775807LL);
        if (!n)
            return Fail(err, "--seed 后面要跟一个不小于0的整数");
        seed = static_cast<std::uint64_t>(*n);
    }
    const bool unique = given.has("unique");
    RandomEngine random(seed.value_or(
        static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count())));
    std::string lines;
    for (long long n = 0; n < *count; ++n) {
        lines += solver::PuzzleText(solver::DrawPuzzle(static_cast<int>(level), unique, random).givens);
        lines += '\n';
        if (lines.size() > 65536 || n + 1 == *count) {
            std::fwrite(lines.data(), 1, lines.size(), out);
            lines.clear();
        }
    }
    return Printed(out);
}

// Both need the program's folders, which program entry knows once Qt is set up: they only say so here.
CommandLine RunResume(const Given&, std::FILE*, std::FILE*) {
    CommandLine line;
    line.resume = true;
    return line;
}

CommandLine RunRecord(const Given&, std::FILE*, std::FILE*) {
    CommandLine line;
    line.record = true;
    return line;
}

// "--name" as the player would write it: Qt's one-dash options and our one-letter aliases with one dash.
std::string Spelled(const QString& name) {
    return (name.size() == 1 || IsQtOption(name) ? "-" : "--") + name.toStdString();
}

} // namespace

const char* VersionText() {
    return KALVO_VERSION;
}

CommandLine ReadCommandLine(int argc, const char* const* argv, std::FILE* out, std::FILE* err) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (arguments.isEmpty())
        arguments << QStringLiteral("kalvo");

    QCommandLineParser parser;
    // Qt's own options have one dash and long names (-platform); ours are read the same with one or two.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const Option& option : Options) {
        QCommandLineOption o(NamesOf(option));
        if (option.value)
            o.setValueName(QString::fromUtf8(option.value));
        parser.addOption(o);
    }
    for (const char* name : QtOptionsWithValue)
        parser.addOption(QCommandLineOption(Latin(name), QString(), QStringLiteral("value")));
    for (const char* name : QtSwitches)
        parser.addOption(QCommandLineOption(Latin(name)));

    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty())
            return Fail(err, "不认识的参数：" + Spelled(unknown.front()));
        // Only the last argument can miss its value; any other failure is a value given to a switch.
        const QString last = arguments.back();
        const QString lastName = last.mid(last.startsWith(QLatin1String("--")) ? 2 : 1);
        if (last.startsWith('-') && !last.contains('=')) {
            if (const Option* option = Find(lastName); option && option->value)
                return Fail(err, "--" + std::string(option->name) + " 后面要跟" + option->value);
            for (const char* name : QtOptionsWithValue)
                if (lastName == Latin(name))
                    return Fail(err, Spelled(lastName) + " 后面要跟一个值");
        }
        for (const QString& argument : arguments.mid(1)) {
            const QString name =
                argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1).section('=', 0, 0);
            if (argument.startsWith('-') && argument.contains('='))
                if (const Option* option = Find(name); option && !option->value)
                    return Fail(err, "--" + std::string(option->name) + " 不带值");
        }
        // Whatever else the parser refuses, in its own words.
        return Fail(err, parser.errorText().toStdString());
    }
    if (!parser.positionalArguments().isEmpty())
        return Fail(err, "不认识的参数：" + parser.positionalArguments().front().toStdString());

    const Given given(parser);
    for (const char* first : {"help", "version"})
        if (given.has(first))
            return Find(Latin(first))->run(given, out, err);

    // Each option once: a second value would silently win over the first.
    const QStringList names = parser.optionNames();
    for (const Option& option : Options) {
        qsizetype times = 0;
        for (const QString& name : NamesOf(option))
            times += names.count(name);
        if (times > 1)
            return Fail(err, "--" + std::string(option.name) + " 只能用一次");
    }

    const Option* mode = nullptr;
    for (const Option& option : Options) {
        if (option.with || !given.has(option.name))
            continue;
        if (mode)
            return Fail(err, "--" + std::string(mode->name) + " 和 --" + option.name + " 不能同时用");
        mode = &option;
    }
    for (const Option& option : Options)
        if (option.with && given.has(option.name) && !(mode && std::string_view(mode->name) == option.with))
            return Fail(err, "--" + std::string(option.name) + " 只能和 --" + option.with + " 一起用");

    if (!mode)
        return {};
    return mode->run(given, out, err);
}

} // namespace kalvo
