// Names typed into the real save dialog of Export All and the real print
// dialog's file field, keys as a user presses them: the job goes to the
// path as typed. A name ending in `/`, `/.` or `/..` names a folder, as the
// kernel reads it: where no folder stands there the job is refused with the
// kernel's own words, asked nothing first, and the old file stays whole,
// byte for byte; nothing is made. Ordinary names keep Qt's dialogs as they
// are: the question before an old file is replaced, a folder's name opens
// the folder, a new name is written. A relative name in the print dialog is
// the home folder's, asked about and written there, whatever the program's
// current folder holds.
#include <QtTest>

#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <QPrintDialog>
#include <QScopeGuard>

#include <functional>

#include <pwd.h>
#include <unistd.h>

#include "Dialogs.h"
#include "Folders.h"
#include "MultiColumnCopyBox.h"
#include "../skedmaker/SkedMakerDriver.h"
#include "SkedMakerHooks.h"
#include "SkedMakerWin.h"
#include "SkedWindowFixture.h"
#include "TestEnvironment.h"

using skedtest::enterExample;
using skedtest::openWindow;

namespace {

const QByteArray kOld = "the sked of last week\n";

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(not read)");
}

// The user the test runs as, and that user's home folder as the system
// has it (not the test's own HOME).
QString userName()
{
    const struct passwd* entry = ::getpwuid(::geteuid());
    return entry != nullptr ? QString::fromLocal8Bit(entry->pw_name) : QString();
}

QString userHome()
{
    const struct passwd* entry = ::getpwuid(::geteuid());
    return entry != nullptr ? QFile::decodeName(entry->pw_dir) : QString();
}

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Answers each modal window as it comes up, from the event loop (never
// inside the step before it), and notes what each was:
//   "asked: <text>"         a question, answered No (Esc);
//   "told: <text>"          a message, closed with its OK (Esc);
//   "stayed open in <dir>"  the save dialog, still up after its Return,
//                           showing that folder: cancelled;
//   "stayed open"           the print dialog, the same.
// The save or print dialog is typed into first: its file name field
// cleared, `typed` keyed in, Return pressed in the field.
class ModalAnswers : public QObject {
public:
    explicit ModalAnswers(const QString& typed) : typed_(typed)
    {
        connect(&poll_, &QTimer::timeout, this, &ModalAnswers::look);
        poll_.start(10);
    }

    QStringList seen() const { return seen_; }

private:
    void look()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || acting_) {
            return;
        }
        acting_ = true;
        QMetaObject::invokeMethod(
            this, [this, guard = QPointer<QWidget>(modal)] {
                acting_ = false;  // what this step opens is answered from within it
                if (!guard.isNull()) {
                    act(guard.data());
                }
            },
            Qt::QueuedConnection);
    }

    void act(QWidget* modal)
    {
        auto* files = qobject_cast<QFileDialog*>(modal);
        auto* printer = qobject_cast<QPrintDialog*>(modal);
        if (files != nullptr || printer != nullptr) {
            if (typedInto_) {
                seen_.append(files != nullptr ? QStringLiteral("stayed open in ") + files->directory().absolutePath()
                                              : QStringLiteral("stayed open"));
                modal->close();
                return;
            }
            typedInto_ = true;
            auto* name = modal->findChild<QLineEdit*>(files != nullptr ? QStringLiteral("fileNameEdit")
                                                                       : QStringLiteral("filename"));
            QVERIFY(name != nullptr && name->isEnabled());
            name->setFocus();
            name->selectAll();
            QTest::keyClick(name, Qt::Key_Backspace);
            QTest::keyClicks(name, typed_);
            QTest::keyClick(name, Qt::Key_Return);
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            const bool question = box->buttons().size() > 1;
            seen_.append((question ? QStringLiteral("asked: ") : QStringLiteral("told: ")) + box->text());
            QTest::keyClick(box, Qt::Key_Escape);
        } else {
            seen_.append(QStringLiteral("unexpected ") + QString::fromLatin1(modal->metaObject()->className()));
            modal->close();
        }
    }

    QString typed_;
    QTimer poll_;
    bool acting_ = false;
    bool typedInto_ = false;
    QStringList seen_;
};

}  // namespace

class TypedOutputNamesTest : public QObject {
    Q_OBJECT

    skedtest::SkedWindowFixture fixture_;

private slots:
    void initTestCase() { skedtest::SkedWindowFixture::initTestCase(); }
    void init()
    {
        fixture_.init();
        fixture_.openRealDialogs();
    }
    void cleanup() { fixture_.cleanup(); }

    // In the folder the dialogs are given: all.txt (an old file), l (a link
    // to it) and the folder sub. What the kernel answers
    // open(path, O_WRONLY | O_CREAT | O_TRUNC) for each name (tried on
    // Debian 12's kernel): "all.txt/." Not a directory, "all.txt/" Is a
    // directory, "fresh.txt/." No such file or directory, "fresh.txt/" Is a
    // directory, "l/" Is a directory.
    void typedName_data()
    {
        QTest::addColumn<bool>("print");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("seen");  // {folder}: the folder the files are in
        QTest::addColumn<QString>("made");      // a new file's name, empty for none
        QTest::addColumn<bool>("fromHome");     // the files in the home folder, the program's current folder another
        const auto refused = [](bool print, const char* typed, const char* reason, const char* more = "") {
            const QString text = print ? QStringLiteral("told: The printout \"{folder}/%1\" could not be written: %2.")
                                       : QStringLiteral("told: \"{folder}/%1\" could not be saved: %2.");
            return QStringList{text.arg(QLatin1String(typed), QLatin1String(reason)) + QLatin1String(more)};
        };
        // What stands at a name typed with "/" at its end, said after the system's words.
        constexpr char kNothingAtFresh[] = " Nothing stands at \"{folder}/fresh.txt\": a name ending in \"/\" is taken "
                                           "as a folder's.";
        constexpr char kFileAtAll[] = " \"{folder}/all.txt\" is a file: a name ending in \"/\" is taken as a folder's.";
        constexpr char kFileAtL[] = " \"{folder}/l\" is a file: a name ending in \"/\" is taken as a folder's.";
        struct Row {
            const char* name;
            bool print;
            const char* typed;
            QStringList seen;
            const char* made;
            bool fromHome = false;
        };
        const Row rows[] = {
            {"export, old file, ending in /.", false, "all.txt/.", refused(false, "all.txt/.", "Not a directory"), ""},
            {"export, old file, ending in /", false, "all.txt/", refused(false, "all.txt/", "Is a directory", kFileAtAll), ""},
            {"export, old file, ending in /..", false, "all.txt/..", refused(false, "all.txt/..", "Not a directory"),
             ""},
            {"export, new name, ending in /.", false, "fresh.txt/.",
             refused(false, "fresh.txt/.", "No such file or directory"), ""},
            {"export, new name, ending in /", false, "fresh.txt/", refused(false, "fresh.txt/", "Is a directory", kNothingAtFresh), ""},
            {"export, link to a file, ending in /", false, "l/", refused(false, "l/", "Is a directory", kFileAtL), ""},
            {"export, old file: Qt's question, answered No", false, "all.txt",
             {QStringLiteral("asked: all.txt already exists.\nDo you want to replace it?"),
              QStringLiteral("stayed open in {folder}")},
             ""},
            {"export, folder, ending in /: opened", false, "sub/", {QStringLiteral("stayed open in {folder}/sub")}, ""},
            {"export, new name: written", false, "fresh.txt", {}, "fresh.txt"},
            {"print, old file, ending in /.", true, "{folder}/all.txt/.",
             refused(true, "all.txt/.", "Not a directory"), ""},
            {"print, old file, ending in /", true, "{folder}/all.txt/", refused(true, "all.txt/", "Is a directory", kFileAtAll),
             ""},
            {"print, new name, ending in /.", true, "{folder}/fresh.txt/.",
             refused(true, "fresh.txt/.", "No such file or directory"), ""},
            {"print, new name, ending in /", true, "{folder}/fresh.txt/",
             refused(true, "fresh.txt/", "Is a directory", kNothingAtFresh), ""},
            {"export, ~user/ name ending in /: the user's home folder, as Qt's dialog reads it", false,
             "~{user}/qx-fresh.txt/",
             {QStringLiteral("told: \"{userhome}/qx-fresh.txt/\" could not be saved: Is a directory. Nothing stands at "
                             "\"{userhome}/qx-fresh.txt\": a name ending in \"/\" is taken as a folder's.")},
             ""},
            {"print, link to a file, ending in /", true, "{folder}/l/", refused(true, "l/", "Is a directory", kFileAtL), ""},
            {"print, old file: Qt's question, answered No", true, "{folder}/all.txt",
             {QStringLiteral("asked: {folder}/all.txt already exists.\nDo you want to overwrite it?"),
              QStringLiteral("stayed open")},
             ""},
            {"print, new name: written", true, "{folder}/fresh.txt", {}, "fresh.txt"},
            {"print, relative name of an old file: asked about the home folder's file", true, "all.txt",
             {QStringLiteral("asked: {folder}/all.txt already exists.\nDo you want to overwrite it?"),
              QStringLiteral("stayed open")},
             "", true},
            {"print, relative new name: written in the home folder", true, "fresh.txt", {}, "fresh.txt", true},
            {"print, relative name of a file in the current folder alone: written in the home folder, not asked",
             true, "only.txt", {}, "only.txt", true},
        };
        for (const Row& row : rows) {
            QTest::newRow(row.name) << row.print << QString::fromLatin1(row.typed) << row.seen
                                    << QString::fromLatin1(row.made) << row.fromHome;
        }
    }
    void typedName()
    {
        QFETCH(bool, print);
        QFETCH(QString, typed);
        QFETCH(QStringList, seen);
        QFETCH(QString, made);
        QFETCH(bool, fromHome);
        const QString folder =
            fromHome ? QDir::homePath() : QDir(fixture_.path()).filePath(QStringLiteral("Desktop"));
        QVERIFY(QDir().mkpath(folder));
        // The program started in another folder, which holds an old all.txt and only.txt of its own.
        const QString current = QDir(fixture_.path()).filePath(QStringLiteral("started-in"));
        QVERIFY(QDir().mkpath(current));
        skedtest::writeFile(QDir(current).filePath(QStringLiteral("all.txt")), kOld);
        skedtest::writeFile(QDir(current).filePath(QStringLiteral("only.txt")), kOld);
        const QString startedIn = QDir::currentPath();
        QVERIFY(QDir::setCurrent(current));
        const auto back = qScopeGuard([&] {
            QDir::setCurrent(startedIn);
            if (fromHome) {  // the home folder stays for the next row: as it was
                for (const char* name : {"all.txt", "l", "fresh.txt", "only.txt"}) {
                    QFile::remove(QDir(folder).filePath(QLatin1String(name)));
                }
                QDir(QDir(folder).filePath(QStringLiteral("sub"))).removeRecursively();
            }
        });
        qx::Folders::setRootsForTesting(fixture_.path(), fixture_.path(), folder);
        const QString old = QDir(folder).filePath(QStringLiteral("all.txt"));
        skedtest::writeFile(old, kOld);
        QVERIFY(QFile::link(QStringLiteral("all.txt"), QDir(folder).filePath(QStringLiteral("l"))));
        QVERIFY(QDir(folder).mkdir(QStringLiteral("sub")));
        const QStringList before = entries(folder);
        SkedMakerWin* w = openWindow();
        QVERIFY(w != nullptr);
        enterExample(w);
        QTest::mouseClick(w->Calculate(), Qt::LeftButton);
        QStringList answered;
        {
            ModalAnswers answers(
                QString(typed).replace(QStringLiteral("{folder}"), folder).replace(QStringLiteral("{user}"), userName()));
            if (print) {
                w->PrintResults();
            } else {
                QVERIFY(w->ResultList()->chooseContextualItem(QStringLiteral("Export All")));
            }
            answered = answers.seen();
        }
        QCOMPARE(answered.join(QLatin1Char('|')), seen.replaceInStrings(QStringLiteral("{folder}"), folder)
                                                      .replaceInStrings(QStringLiteral("{userhome}"), userHome())
                                                      .join(QLatin1Char('|')));
        QCOMPARE(fileBytes(old), kOld);
        QCOMPARE(QFile::symLinkTarget(QDir(folder).filePath(QStringLiteral("l"))), old);
        QStringList after = before;
        if (!made.isEmpty()) {
            after.append(made);
            after.sort();
            QVERIFY(fileBytes(QDir(folder).filePath(made)).startsWith(print ? "%PDF" : "Quorvane X"));
        }
        QCOMPARE(entries(folder).join(QLatin1Char(' ')), after.join(QLatin1Char(' ')));
        QCOMPARE(entries(current).join(QLatin1Char(' ')), QStringLiteral("all.txt only.txt"));
        QCOMPARE(fileBytes(QDir(current).filePath(QStringLiteral("all.txt"))), kOld);
        QCOMPARE(fileBytes(QDir(current).filePath(QStringLiteral("only.txt"))), kOld);
    }
};

QXTEST_ISOLATED_MAIN(TypedOutputNamesTest)
#include "tst_typedoutputnames.moc"
