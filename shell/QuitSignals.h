// Ends the game as a close would when the system asks it to stop (a log-out, a kill, a closed terminal), so
// the moves in progress and the settings are written instead of lost.
#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;

// While it lives, SIGTERM, SIGHUP and SIGINT call quit on the interface's thread instead of ending the
// process. A signal only writes a byte to a socket, the one thing a handler may safely do; the notifier
// turns that byte into the call. A second signal is not caught: it ends the process as if no handler were
// there, so a close that hangs can still be stopped. One at a time; elsewhere than on Unix it does nothing.
class QuitSignals {
public:
    explicit QuitSignals(std::function<void(int signal)> quit);
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

private:
    std::function<void(int)> quit;
    std::unique_ptr<QSocketNotifier> notifier;
};
