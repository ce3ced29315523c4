#pragma once
// The program's windows opened in a test as the program opens them: our
// accessible interfaces installed, every subsystem's hooks registered,
// folders in a temporary directory, the clock held at one instant, an empty
// station list. setUp() in init(), tearDown()
// in cleanup(); tearDown closes every window the test left open.
#include <QApplication>
#include <QDateTime>
#include <QMainWindow>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include "AccessibleInterfaces.h"
#include "AppHooks.h"
#include "Folders.h"
#include "GlobalsModule.h"
#include "Menu.h"
#include "PrefsModule.h"
#include "StationArrays.h"
#include "Subsystems.h"
#include "UtcClock.h"

namespace qxtest {

class ProgramWindows {
public:
    static inline const QDateTime kInstant{QDate(2000, 1, 1), QTime(12, 0, 0), Qt::UTC};

    void setUp()
    {
        root_ = std::make_unique<QTemporaryDir>();
        qx::installAccessibleInterfaces();
        qx::Folders::setRootsForTesting(root_->path() + "/config", root_->path() + "/program",
                                        root_->path() + "/desktop");
        PrefsModule::resetForTesting();
        PrefsModule::SetName(QStringLiteral("Quorvane X Preferences"), QStringLiteral("????"));
        AppHooks::resetForTesting();
        registerSubsystems(AppHooks::hooks());
        qx::UtcClock::setForTesting([] { return kInstant; });
        GlobalsModule::gBand = 144;
        GlobalsModule::gBeamwidth = 16.0;
        resetStationArrays(GlobalsModule::kInitialStationUpperBound);
    }

    void tearDown()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible()) {
                widget->close();
            }
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppHooks::resetForTesting();
        qx::UtcClock::reset();
        PrefsModule::resetForTesting();
        qx::Folders::resetForTesting();
        Menu::release();
        root_.reset();
    }

    // The shown window of that class, or nullptr.
    static QMainWindow* shownWindowOfClass(const char* windowClass)
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qstrcmp(widget->metaObject()->className(), windowClass) == 0 && widget->isVisible()) {
                return qobject_cast<QMainWindow*>(widget);
            }
        }
        return nullptr;
    }

    // Opens a window through the program's opener in AppHooks and gives the
    // window of that class it showed, or nullptr.
    static std::function<QWidget*()> byHook(std::function<void()> AppHooks::Hooks::*opener, const char* windowClass)
    {
        return [opener, windowClass]() -> QWidget* {
            const std::function<void()>& open = AppHooks::hooks().*opener;
            if (!open) {
                return nullptr;
            }
            open();
            return shownWindowOfClass(windowClass);
        };
    }

    // Opens a modal window as its modal show does, without waiting in its
    // event loop, and gives it.
    template <class Dialog>
    static std::function<QWidget*()> modal()
    {
        return []() -> QWidget* {
            Dialog* dialog = Dialog::instance();
            dialog->open();
            return dialog;
        };
    }

private:
    std::unique_ptr<QTemporaryDir> root_;
};

}  // namespace qxtest
