// Start-up to the first painted window: the game against a bare Qt window that only shows and
// paints. Each sample is a fresh process; the two kinds alternate so that both see the same machine.
// Prints the median times, their ratio and the peak memory of each.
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
                std::printf("%lld %ld\n", nowNs(), peakKb());
                if (qEnvironmentVariableIsSet("KALVO_BENCH_SMAPS")) // where the memory went, for a look by hand
                    std::system("awk '/^[0-9a-f]+-/{name=$6} /^Rss:/{rss[name]+=$2} END{for(n in rss) if(rss[n]>300) print rss[n], n}' /proc/$PPID/smaps | sort -rn >&2");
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

int child(int argc, char** argv, bool game) {
    QApplication app(argc, argv);
    FirstPaint probe;
    if (game) {
        QTemporaryDir dir;
        scratch = &dir;
        kalvo::SetProgramFolderForTesting(dir.path());
        kalvo::SetUpApplication(app);
        kalvo::TForm1 form;
        form.installEventFilter(&probe);
        form.show();
        return QApplication::exec();
    }
    BareWindow window;
    window.resize(619, 494);
    window.installEventFilter(&probe);
    window.show();
    return QApplication::exec();
}

struct Sample {
    double ms;
    long kb;
};

Sample run(const char* self, const char* mode) {
    int pipeFd[2];
    if (pipe(pipeFd) != 0)
        return {-1, -1};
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
    long kb = -1;
    if (got <= 0 || std::sscanf(buffer, "%lld %ld", &painted, &kb) != 2)
        return {-1, -1};
    return {double(painted - start) / 1e6, kb};
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--child-game") == 0)
        return child(argc, argv, true);
    if (argc > 1 && std::strcmp(argv[1], "--child-bare") == 0)
        return child(argc, argv, false);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);

    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    std::vector<double> gameMs, bareMs;
    long gameKb = 0, bareKb = 0;
    run("/proc/self/exe", "--child-bare"); // warm the file cache for both
    run("/proc/self/exe", "--child-game");
    for (int i = 0; i < rounds; ++i) {
        const Sample bare = run("/proc/self/exe", "--child-bare");
        const Sample game = run("/proc/self/exe", "--child-game");
        if (bare.ms < 0 || game.ms < 0) {
            std::fprintf(stderr, "a child failed to report its first paint\n");
            return 1;
        }
        bareMs.push_back(bare.ms);
        gameMs.push_back(game.ms);
        bareKb = std::max(bareKb, bare.kb);
        gameKb = std::max(gameKb, game.kb);
    }
    const double g = median(gameMs), b = median(bareMs);
    std::printf("start-up to first paint, median of %d alternating runs (%s platform)\n", rounds,
                qgetenv("QT_QPA_PLATFORM").constData());
    std::printf("  bare Qt window: %8.2f ms   peak %6ld KB\n", b, bareKb);
    std::printf("  Kalvo:          %8.2f ms   peak %6ld KB\n", g, gameKb);
    std::printf("  ratio %.3f (goal <= 1.3), extra peak memory %.1f MB (goal <= 10)\n", g / b,
                double(gameKb - bareKb) / 1024.0);
    return 0;
}
