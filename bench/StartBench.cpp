// Times Klonra from the start of its process to its first painted sheet. The bench starts
// itself again as the program: that child registers a watcher with Qt that runs when the
// application object is made, then calls the program's own WinMain unchanged. The watcher
// notes when the first paint of the main window and of a sheet's grid have been handled, and
// after the grid's the child prints its times and ends at once. The clock is the system's
// monotonic clock, read by the parent just before it starts the child, so the figure holds
// the fork and exec, the loader, Qt's start, the text table, the window and the first sheet.
// Each round runs in a settings and runtime folder of its own (no remembered window, no other
// instance). Run it by hand in a release build: the limit is 200 ms.
//
//   build-rel/bin/klonra-start-bench [rounds]
#include "bench/Usage.h"
#include "editor/app/WinMain.h"
#include "editor/sheets/cuiGrid.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

using namespace klonra;

namespace {

constexpr const char* kChildVariable = "KLONRA_START_BENCH_CHILD";

long long Now()
{
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// ---- The child: the program with a watcher ----------------------------------------------------

long long g_main = 0;
long long g_application = 0;
long long g_window = 0;

class FirstPaint final : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || done_)
            return false;
        if (!windowSeen_ && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) {
            windowSeen_ = true;
            QTimer::singleShot(0, [] { g_window = Now(); });
        }
        if (dynamic_cast<cuiGrid*>(watched->parent()) == nullptr)
            return false;
        done_ = true;
        // Stamped once the paint has been handled and the loop is back.
        QTimer::singleShot(0, [] {
            const long long sheet = Now();
            std::printf("%lld %lld %lld %lld\n", g_main, g_application, g_window, sheet);
            std::fflush(stdout);
            std::_Exit(0);
        });
        return false;
    }

private:
    bool windowSeen_ = false;
    bool done_ = false;
};

void Watch()
{
    g_application = Now();
    qApp->installEventFilter(new FirstPaint);
}

int RunProgram(int argc, char** argv)
{
    g_main = Now();
    qAddPreRoutine(&Watch);
    return WinMain(argc, argv);
}

// ---- The parent -------------------------------------------------------------------------------

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (std::getenv(kChildVariable) != nullptr)
        return RunProgram(argc, argv);
    if (PrintedUsage(argc, argv,
                     "klonra-start-bench [rounds=10]  (Klonra from process start to its first painted sheet)"))
        return 0;

    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    std::vector<double> toMain;
    std::vector<double> toApplication;
    std::vector<double> toWindow;
    std::vector<double> toSheet;
    for (int round = 0; round < rounds; ++round) {
        QTemporaryDir folder;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(kChildVariable, "1");
        environment.insert("XDG_CONFIG_HOME", folder.path() + "/config");
        environment.insert("XDG_RUNTIME_DIR", folder.path());
        if (!environment.contains("QT_QPA_PLATFORM"))
            environment.insert("QT_QPA_PLATFORM", "offscreen");
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const long long start = Now();
        child.start(QCoreApplication::applicationFilePath(), {});
        if (!child.waitForFinished(20000) || child.exitCode() != 0) {
            std::fprintf(stderr, "round %d: the program did not paint a sheet\n", round + 1);
            child.kill();
            return 1;
        }
        long long main = 0;
        long long application = 0;
        long long window = 0;
        long long sheet = 0;
        if (std::sscanf(child.readAllStandardOutput().constData(), "%lld %lld %lld %lld", &main, &application, &window,
                        &sheet) != 4) {
            std::fprintf(stderr, "round %d: no times from the program\n", round + 1);
            return 1;
        }
        toMain.push_back((main - start) / 1e6);
        toApplication.push_back((application - start) / 1e6);
        toWindow.push_back((window - start) / 1e6);
        toSheet.push_back((sheet - start) / 1e6);
    }
    std::printf("Klonra, process start to the first painted sheet, %d rounds (median; first round)\n", rounds);
    std::printf("  to main():                    %7.2f ms  (%.2f)\n", Median(toMain), toMain.front());
    std::printf("  to the application object:    %7.2f ms  (%.2f)\n", Median(toApplication), toApplication.front());
    std::printf("  to the painted main window:   %7.2f ms  (%.2f)\n", Median(toWindow), toWindow.front());
    std::printf("  to the first painted sheet:   %7.2f ms  (%.2f)\n", Median(toSheet), toSheet.front());
    return 0;
}
