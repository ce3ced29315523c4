/*
 * Builds the About dialog as one shared instance, held in a QPointer that empties itself when the
 * closed dialog is deleted. instance() creates the window, lays it out at fixed pixel positions
 * and fills its version and title through Event_Open. showModal runs it with exec. Each control
 * gets an object name, because the header's accessors find controls by that name. The version text
 * comes from the build constant unless a test has stored another.
 */
#include "AboutWindow.h"

#include "Fonts.h"
#include "Guard.h"
#include "QuorvaneVersion.h"
#include "Resources.h"

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

namespace {

// The window's one instance, while it exists.
QPointer<AboutWindow>& current()
{
    // QPointer becomes null once the dialog is destroyed (WA_DeleteOnClose). The next instance()
    // then builds a fresh window instead of returning a dangling one.
    static QPointer<AboutWindow> window;
    return window;
}

QString& injectedVersion()
{
    // Empty means no override, so versionText() falls back to the build's version text.
    static QString text;
    return text;
}

// Texts of the two fixed blocks.
const char kRightsNotice[] = "\u00A9 2026 Quillmarsh. All rights reserved.";
const char kCredits[] =
    "Quorvane X plans and tracks Earth-Moon-Earth contacts: where the Moon stands "
    "for your station and the distant one, how good the path is tonight, and when "
    "a schedule between the two will work.\n\n"
    "The Moon and the Sun are computed from the abridged series in Jean Meeus, "
    "Astronomical Algorithms (second edition, 1998); nutation follows the IAU 1980 "
    "theory.\n\n"
    "The world maps are drawn from the land outlines of Natural Earth, which are "
    "in the public domain. Built with Qt.\n\n"
    "Thanks to the moonbounce operators whose schedules, reports and patience "
    "shaped this program.";

// A canvas that shows its backdrop picture at its top-left corner.
class BackdropCanvas : public QWidget {
public:
    // The image is not owned and must outlive the canvas; a null image paints nothing. NoFocus
    // keeps the picture out of the tab order.
    BackdropCanvas(QWidget* parent, const QImage* backdrop) : QWidget(parent), backdrop_(backdrop)
    {
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        qx::guarded([this] {
            if (backdrop_ == nullptr) return;
            QPainter painter(this);
            painter.drawImage(0, 0, *backdrop_);
        });
    }

private:
    const QImage* backdrop_;
};

// The object name is what control<T>() looks up later. Multi-line labels wrap and hug the top;
// single-line ones centre vertically. For example, AlignHCenter with multiLine false becomes
// AlignHCenter|AlignVCenter.
QLabel* makeLabel(QWidget* window, const char* name, const QRect& place, int points, Qt::Alignment align,
                  bool multiLine)
{
    auto* label = new QLabel(window);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(place);
    label->setFont(qx::systemFont(points));
    label->setAlignment(align | (multiLine ? Qt::AlignTop : Qt::AlignVCenter));
    label->setWordWrap(multiLine);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setAutoFillBackground(true);  // not transparent
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    return label;
}

}  // namespace

// Event_Open runs only when a window is created, so an already open window keeps the version text
// it was filled with.
AboutWindow* AboutWindow::instance()
{
    QPointer<AboutWindow>& window = current();
    if (window.isNull()) {
        window = new AboutWindow();
        window->Event_Open();
    }
    return window.data();
}

AboutWindow* AboutWindow::openInstance()
{
    return current().data();
}

void AboutWindow::showModal()
{
    AboutWindow* window = instance();
    window->exec();
}

QString AboutWindow::versionText()
{
    const QString& injected = injectedVersion();
    return injected.isEmpty() ? QString::fromLatin1(qx::build::kVersionText) : injected;
}

void AboutWindow::setVersionTextForTesting(const QString& text)
{
    injectedVersion() = text;
}

AboutWindow::AboutWindow()
{
    // A closed window is discarded; the next About builds a fresh one.
    setAttribute(Qt::WA_DeleteOnClose);
    // Layout fixes the 439 x 341 size first, since every control below is placed at absolute
    // coordinates inside it.
    Layout();
    CreateControls();
}

AboutWindow::~AboutWindow() = default;

void AboutWindow::Layout()
{
    setWindowTitle(QStringLiteral("Quorvane"));
    // Movable modal dialog with a close button, without minimize and maximize.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(439, 341);
}

void AboutWindow::CreateControls()
{
    auto* logo = new BackdropCanvas(this, Resources::Quillmarsh());
    logo->setObjectName(QStringLiteral("Canvas1"));
    logo->setGeometry(20, 286, 214, 32);

    // makeLabel's regular font and black text are overridden here with bold 18-point type and a
    // blue colour.
    QLabel* title = makeLabel(this, "Titletext", QRect(157, 8, 124, 24), 18, Qt::AlignHCenter, true);
    title->setFont(qx::systemFont(18, true));
    QPalette titleColours = title->palette();
    titleColours.setColor(QPalette::WindowText, QColor(102, 102, 255));
    title->setPalette(titleColours);
    title->setText(QStringLiteral("Quorvane X"));

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("PushButton1"));
    ok->setGeometry(330, 291, 60, 20);
    ok->setFont(qx::systemFont(12));
    // As the default button, OK is triggered by Return.
    ok->setDefault(true);
    ok->setAutoDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { qx::guarded([this] { PushButton1_Action(); }); });

    QLabel* rights = makeLabel(this, "StaticText3", QRect(103, 50, 233, 25), 11, Qt::AlignHCenter, false);
    rights->setText(QString::fromUtf8(kRightsNotice));

    QLabel* credits = makeLabel(this, "StaticText4", QRect(14, 115, 422, 171), 11, Qt::AlignLeft, true);
    credits->setText(QString::fromUtf8(kCredits));
    // The label reaches to 3 pixels of the window's right edge: keep its
    // lines off the edge, as far in as they start on the left.
    credits->setContentsMargins(0, 0, 11, 0);

    // Created empty; Event_Open fills it by looking it up through the name "Versiontext".
    makeLabel(this, "Versiontext", QRect(148, 31, 142, 20), 12, Qt::AlignHCenter, false);

    auto* moon = new BackdropCanvas(this, Resources::moon_64());
    moon->setObjectName(QStringLiteral("Canvas2"));
    moon->setGeometry(27, 8, 64, 64);
}

void AboutWindow::Event_Open()
{
    // This must run after CreateControls, or the name lookup finds no label.
    Versiontext()->setText(versionText());
    Titletext()->setText(QStringLiteral("Quorvane X"));
}

void AboutWindow::PushButton1_Action()
{
    // With WA_DeleteOnClose set, closing deletes the dialog and ends showModal's exec.
    close();
}
