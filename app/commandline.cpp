#include "app/commandline.h"

#include "app/stepwords.h"
#include "engine/generation.h"
#include "engine/onesolution.h"

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace kalvo {

namespace {

constexpr const char* Help =
    "用法：\n"
    "  kalvo                 打开游戏窗口\n"
    "  kalvo --puzzle 题目   打开游戏，玩这道题（81个字符，逐行，“.”或“0”为空格）\n"
    "  kalvo --generate N [--level 等级] [--unique] [--seed 数]\n"
    "                        不开窗口，输出N道题，每行一道（81个字符，逐行，“.”为空格）\n"
    "      --level  学前、小学、中学、大学、博士、博士后，或1到6（默认：小学）\n"
    "      --unique 只出唯一解、每一步都能推出来的题\n"
    "      --seed   随机数种子，同一种子出同样的题\n"
    "  kalvo --help          显示本说明\n";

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

CommandLine Fail(std::FILE* err, const std::string& reason) {
    std::fprintf(err, "kalvo: %s\n用法见 kalvo --help\n", reason.c_str());
    std::fflush(err);
    return CommandLine{2, std::nullopt};
}

} // namespace

CommandLine ReadCommandLine(int argc, const char* const* argv, std::FILE* out, std::FILE* err) {
    std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
    const auto has = [&](std::string_view option) {
        for (std::string_view a : args)
            if (a == option)
                return true;
        return false;
    };
    if (has("--help") || has("-h")) {
        std::fputs(Help, out);
        std::fflush(out);
        return CommandLine{0, std::nullopt};
    }
    if (has("--puzzle")) {
        std::optional<std::string_view> text;
        for (std::size_t i = 0; i < args.size(); ++i)
            if (args[i] == "--puzzle" && i + 1 < args.size())
                text = args[i + 1];
        if (!text)
            return Fail(err, "--puzzle 后面要跟一道题");
        if (has("--generate"))
            return Fail(err, "--puzzle 和 --generate 不能同时用");
        solver::ParsedPuzzle parsed = solver::ReadPuzzleText(*text);
        if (parsed.error != solver::PuzzleTextError::None) {
            std::fprintf(err, "%s\n", PasteErrorWords(parsed, *text).toStdString().c_str());
            std::fflush(err);
            return CommandLine{2, std::nullopt};
        }
        return CommandLine{std::nullopt, std::move(parsed)};
    }
    if (!has("--generate")) {
        if (has("--level") || has("--unique") || has("--seed"))
            return Fail(err, "--level、--unique 和 --seed 只能和 --generate 一起用");
        return {};
    }
    long long count = 0;
    Level level = Level::Primary;
    bool unique = false;
    std::optional<std::uint64_t> seed;
    bool counted = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--unique") {
            unique = true;
        } else if (a == "--generate") {
            const auto n = hasValue ? Number(args[i + 1], 1, 1000000) : std::nullopt;
            if (!n || counted)
                return Fail(err, "--generate 后面要跟题的数目（1到1000000）");
            count = *n;
            counted = true;
            ++i;
        } else if (a == "--level") {
            std::optional<Level> chosen;
            for (std::size_t l = 0; l < 6 && hasValue; ++l)
                if (args[i + 1] == LevelNames[l] || args[i + 1] == std::to_string(l + 1))
                    chosen = Levels[l];
            if (!chosen)
                return Fail(err, "--level 后面要跟等级：学前、小学、中学、大学、博士、博士后，或1到6");
            level = *chosen;
            ++i;
        } else if (a == "--seed") {
            const auto n = hasValue ? Number(args[i + 1], 0, 9223372036854775807LL) : std::nullopt;
            if (!n)
                return Fail(err, "--seed 后面要跟一个不小于0的整数");
            seed = static_cast<std::uint64_t>(*n);
            ++i;
        } else {
            return Fail(err, "不认识的参数：" + std::string(a));
        }
    }
    RandomEngine random(seed.value_or(
        static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count())));
    std::string lines;
    for (long long n = 0; n < count; ++n) {
        lines += solver::PuzzleText(solver::DrawPuzzle(static_cast<int>(level), unique, random).givens);
        lines += '\n';
        if (lines.size() > 65536 || n + 1 == count) {
            std::fwrite(lines.data(), 1, lines.size(), out);
            lines.clear();
        }
    }
    std::fflush(out);
    return CommandLine{std::ferror(out) ? 1 : 0, std::nullopt};
}

} // namespace kalvo
