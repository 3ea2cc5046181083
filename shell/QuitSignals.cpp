// Quit signals through a socket pair: the handler writes the signal's number, the window's loop reads it.
#include "shell/QuitSignals.h"

#include <QSocketNotifier>
#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#endif

#include <iterator>

namespace {

#ifdef Q_OS_UNIX
constexpr int Signals[] = {SIGTERM, SIGHUP, SIGINT};
// A handler can reach nothing but globals; these are set before it is installed and cleared after it is gone.
int socketPair[2] = {-1, -1};
struct sigaction previous[3];

void OnSignal(int signal) {
    const int saved = errno;
    // The first request starts an orderly close; a game that hangs on the way out must still be stoppable,
    // so any second request takes the system's default way and ends the process at once.
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    for (const int s : Signals) sigaction(s, &fallback, nullptr);
    const unsigned char number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(socketPair[0], &number, 1);
    errno = saved;
}
#endif

}  // namespace

QuitSignals::QuitSignals(std::function<void(int)> quitCall) : quit(std::move(quitCall)) {
#ifdef Q_OS_UNIX
    if (socketPair[0] != -1 || ::socketpair(AF_UNIX, SOCK_STREAM, 0, socketPair) != 0) return;
    // Neither end blocks: a handler must never wait on a full socket, and the programs the game starts
    // do not inherit either end.
    for (const int end : socketPair) {
        ::fcntl(end, F_SETFD, FD_CLOEXEC);
        ::fcntl(end, F_SETFL, ::fcntl(end, F_GETFL) | O_NONBLOCK);
    }
    notifier = std::make_unique<QSocketNotifier>(socketPair[1], QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(), [this] {
        unsigned char number = 0;
        if (::read(socketPair[1], &number, 1) == 1 && quit) quit(number);
    });
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t k = 0; k < std::size(Signals); ++k) sigaction(Signals[k], &action, &previous[k]);
#endif
}

QuitSignals::~QuitSignals() {
#ifdef Q_OS_UNIX
    if (!notifier) return;
    for (std::size_t k = 0; k < std::size(Signals); ++k) sigaction(Signals[k], &previous[k], nullptr);
    notifier.reset();
    ::close(socketPair[0]);
    ::close(socketPair[1]);
    socketPair[0] = socketPair[1] = -1;
#endif
}
