#include "app/ShutdownSignals.h"

#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <system_error>

namespace qivra::app {

ShutdownSignals::ShutdownSignals() {
    sigset_t shutdown;
    sigemptyset(&shutdown);
    sigaddset(&shutdown, SIGINT);
    sigaddset(&shutdown, SIGTERM);
    // Blocked here, so threads started later inherit the mask and the
    // signals arrive only through the descriptor.
    if (pthread_sigmask(SIG_BLOCK, &shutdown, nullptr) != 0 ||
        (fd_ = signalfd(-1, &shutdown, SFD_CLOEXEC | SFD_NONBLOCK)) < 0) {
        throw std::system_error(errno, std::generic_category(), "Cannot watch SIGINT and SIGTERM");
    }
}

void ShutdownSignals::watch(std::function<void()> onSignal) {
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated,
                     [this, onSignal = std::move(onSignal)] {
                         signalfd_siginfo info{};
                         while (::read(fd_, &info, sizeof info) == sizeof info) {
                         }
                         notifier_->setEnabled(false);  // one shutdown is enough
                         onSignal();
                     });
}

ShutdownSignals::~ShutdownSignals() {
    notifier_.reset();
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace qivra::app
