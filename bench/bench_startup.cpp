// Start-up to the first finished picture of the window, the game against two Qt windows of its size:
// a bare one that only fills itself, and the floor that every Qt game with a Chinese interface pays,
// a window that paints a gradient one column at a time and one line of text in each of the game's
// two Chinese faces (so it starts fontconfig, opens both fonts and rasterises their glyphs). Each
// sample is a fresh process; the three kinds alternate so that all see the same machine. Prints the
// median times and peak memories, and the game's ratios and extra memory against both.
//
// One child alone, for a profiler: bench_startup --child-game | --child-floor | --child-bare
#include "app/application.h"
#include "app/mainform.h"
#include "platform/programfolder.h"

#include <QApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

long long nowNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

// The processor time of the whole process so far, every thread: what the first paint cost the
// program itself, as against the wait for the display server and the window manager.
long long cpuNs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

long peakKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

QTemporaryDir* scratch = nullptr; // the game's program folder, removed before the child ends

// Reports the moment the first paint of the window has finished, then ends the process.
class FirstPaint : public QObject {
  public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !done_) {
            done_ = true;
            QTimer::singleShot(0, [] {
                std::printf("%lld %ld %lld\n", nowNs(), peakKb(), cpuNs());
                // Where the memory went, mapping by mapping, for a look by hand.
                if (qEnvironmentVariableIsSet("KALVO_BENCH_SMAPS"))
                    std::system("awk '/^[0-9a-f]+-/{name=$6} /^Rss:/{rss[name]+=$2} END{for(n in rss) "
                                "if(rss[n]>0) print rss[n], n}' /proc/$PPID/smaps | sort -rn >&2");
                std::fflush(stdout);
                if (scratch)
                    scratch->remove();
                std::_Exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    bool done_ = false;
};

class BareWindow : public QWidget {
  protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::white); }
};

// The fair floor. The faces are the installed ones the game's fonts resolve to; the two lines hold
// the glyphs of the game's first picture (the level group, the command captions), so both rasterise
// the same characters.
class FloorWindow : public QWidget {
  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const int n = width();
        for (int i = 0; i < n; ++i) {
            // Cream to purple, as the game's default.
            const int t = n > 1 ? i * 255 / (n - 1) : 0;
            p.fillRect(QRect(i, 0, 1, height()),
                       QColor(255 - t * 127 / 255, 251 - t * 251 / 255, 240 - t * 112 / 255));
        }
        QFont ming(QStringLiteral("AR PL UMing CN"));
        ming.setPointSize(9);
        p.setFont(ming);
        p.drawText(10, 30, QStringLiteral("游戏等级选择：学前 小学 中学 大学 博士 博士后"));
        QFont kai(QStringLiteral("AR PL UKai CN"));
        kai.setPointSize(12);
        p.setFont(kai);
        p.drawText(10, 60, QStringLiteral("新 游 戏 核查答案 小 助 手 自 定 义 帮助文档 退出游戏"));
    }
};

enum class Kind { Bare, Floor, Game };

int child(int argc, char** argv, Kind kind) {
    const long long begun = nowNs();
    QApplication app(argc, argv);
    FirstPaint probe;
    if (kind == Kind::Game) {
        QTemporaryDir dir;
        scratch = &dir;
        kalvo::SetProgramFolderForTesting(dir.path());
        const long long made = nowNs();
        kalvo::SetUpApplication(app);
        const long long setUp = nowNs();
        kalvo::TForm1 form;
        // Where the start went before the window was shown, for a look by hand.
        if (qEnvironmentVariableIsSet("KALVO_BENCH_PHASES"))
            std::fprintf(
                stderr, "application %.2f ms, set-up (translation, fonts, bus) %.2f ms, window %.2f ms\n",
                double(made - begun) / 1e6, double(setUp - made) / 1e6, double(nowNs() - setUp) / 1e6);
        form.installEventFilter(&probe);
        form.show();
        return QApplication::exec();
    }
    // The game's client size.
    std::unique_ptr<QWidget> window;
    if (kind == Kind::Floor)
        window = std::make_unique<FloorWindow>();
    else
        window = std::make_unique<BareWindow>();
    window->resize(619, 494);
    window->installEventFilter(&probe);
    window->show();
    return QApplication::exec();
}

struct Sample {
    double ms;
    long kb;
    double cpuMs;
};

Sample run(const char* self, const char* mode) {
    int pipeFd[2];
    if (pipe(pipeFd) != 0)
        return {-1, -1, -1};
    const long long start = nowNs();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFd[1], STDOUT_FILENO);
        close(pipeFd[0]);
        execl(self, self, mode, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeFd[1]);
    char buffer[128] = {};
    const ssize_t got = read(pipeFd[0], buffer, sizeof buffer - 1);
    close(pipeFd[0]);
    waitpid(pid, nullptr, 0);
    long long painted = 0;
    long long cpu = 0;
    long kb = -1;
    if (got <= 0 || std::sscanf(buffer, "%lld %ld %lld", &painted, &kb, &cpu) != 3)
        return {-1, -1, -1};
    return {double(painted - start) / 1e6, kb, double(cpu) / 1e6};
}

template <class T> T median(std::vector<T> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Series {
    std::vector<double> ms;
    std::vector<long> kb;
    std::vector<double> cpuMs;
    bool add(const Sample& s) {
        if (s.ms < 0)
            return false;
        ms.push_back(s.ms);
        kb.push_back(s.kb);
        cpuMs.push_back(s.cpuMs);
        return true;
    }
    double medianMs() const { return median(ms); }
    long medianKb() const { return median(kb); }
    double medianCpuMs() const { return median(cpuMs); }
};

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--child-game") == 0)
        return child(argc, argv, Kind::Game);
    if (argc > 1 && std::strcmp(argv[1], "--child-floor") == 0)
        return child(argc, argv, Kind::Floor);
    if (argc > 1 && std::strcmp(argv[1], "--child-bare") == 0)
        return child(argc, argv, Kind::Bare);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);

    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    const char* self = "/proc/self/exe";
    Series bare, floor, game;
    // Warm the file cache for all three.
    run(self, "--child-bare");
    run(self, "--child-floor");
    run(self, "--child-game");
    for (int i = 0; i < rounds; ++i) {
        if (!bare.add(run(self, "--child-bare")) || !floor.add(run(self, "--child-floor")) ||
            !game.add(run(self, "--child-game"))) {
            std::fprintf(stderr, "a child failed to report its first paint\n");
            return 1;
        }
    }
    const double g = game.medianMs(), f = floor.medianMs(), b = bare.medianMs();
    const long gKb = game.medianKb(), fKb = floor.medianKb(), bKb = bare.medianKb();
    std::printf("start-up to first finished paint, medians of %d alternating runs (%s platform)\n", rounds,
                qgetenv("QT_QPA_PLATFORM").constData());
    // The processor time is the child's own; the rest of the wall time went to starting the process
    // and to waiting for the display server and the window manager.
    std::printf("  bare Qt window:           %8.2f ms (processor %6.2f ms)   peak %6ld KB\n", b,
                bare.medianCpuMs(), bKb);
    std::printf("  Chinese-text Qt floor:    %8.2f ms (processor %6.2f ms)   peak %6ld KB\n", f,
                floor.medianCpuMs(), fKb);
    std::printf("  Kalvo:                    %8.2f ms (processor %6.2f ms)   peak %6ld KB\n", g,
                game.medianCpuMs(), gKb);
    std::printf("  Kalvo / bare window: %.3f, extra peak memory %+.1f MB\n", g / b,
                double(gKb - bKb) / 1024.0);
    std::printf("  Kalvo / floor:       %.3f (goal <= 1.10), extra peak memory %+.1f MB (goal <= 2.5)\n",
                g / f, double(gKb - fKb) / 1024.0);
    return 0;
}
