#pragma once
// The application object. Its notify is the exception guard's last stand
// (see Guard.h), and it installs the program's application-wide event
// filters: the keyboard's return after modal windows and the drag leave of
// windows that go from the screen during a drag. It also sets, for the whole
// process, that a write past a file size limit (ulimit -f) fails with EFBIG
// ("File too large"), so that a print or an export is refused with the
// cause, where the signal the system sends (SIGXFSZ) would end the program.

#include <QApplication>

namespace qx {

class QuorvaneApplication : public QApplication {
    Q_OBJECT
public:
    QuorvaneApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace qx
