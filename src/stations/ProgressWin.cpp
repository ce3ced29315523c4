/*
 * Builds the fixed-size "Loading Database" window. The constructor sets the window's flags,
 * modality, size and place, then makes a progress bar, a logo canvas and a text line as named
 * children. The accessors find those children again by object name through qx::controlNamed, so
 * the names set in CreateControls must match the names looked up below.
 */
#include "ProgressWin.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>

#include "ControlLookup.h"
#include "Fonts.h"
#include "Guard.h"
#include "Resources.h"

namespace {

constexpr int kWidth = 326;
constexpr int kHeight = 127;

// The maker's logo as the canvas backdrop.
class LogoCanvas : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        qx::guarded([this] {
            QPainter painter(this);
            // Draws the logo unscaled at the canvas's top left, and draws nothing when
            // Resources::Quillmarsh() gives null.
            if (const QImage* logo = Resources::Quillmarsh()) {
                painter.drawImage(0, 0, *logo);
            }
        });
    }
};

}  // namespace

ProgressWin::ProgressWin()
{
    Layout();
    CreateControls();
}

void ProgressWin::Layout()
{
    // A movable modal dialog: title bar only, no close, minimise or zoom button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(QStringLiteral("Loading Database"));
    setFixedSize(kWidth, kHeight);
    // Default placement: centred on the main screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Puts the window's centre on the centre of the screen's available area. With no primary
        // screen, the window stays where Qt places it.
        move(screen->availableGeometry().center() - rect().center());
    }
}

void ProgressWin::CreateControls()
{
    auto* bar = new QProgressBar(this);
    bar->setObjectName(QStringLiteral("ProgressBar1"));
    bar->setGeometry(71, 57, 170, 12);
    // Starts at 0 of 100. A load later sets its own maximum to the parser's line count.
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(false);

    auto* canvas = new LogoCanvas(this);
    canvas->setObjectName(QStringLiteral("Canvas1"));
    canvas->setGeometry(60, 13, 220, 32);
    canvas->setFocusPolicy(Qt::NoFocus);

    auto* info = new QLabel(this);
    info->setObjectName(QStringLiteral("infotext"));
    info->setGeometry(13, 83, 300, 16);
    info->setFont(qx::fontNamed(QStringLiteral("Geneva"), 9));
    info->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    info->setTextFormat(Qt::PlainText);
}

QProgressBar* ProgressWin::ProgressBar1() const
{
    return qx::controlNamed<QProgressBar>(this, "ProgressBar1");
}

QWidget* ProgressWin::Canvas1() const
{
    return qx::controlNamed<QWidget>(this, "Canvas1");
}

QLabel* ProgressWin::infotext() const
{
    return qx::controlNamed<QLabel>(this, "infotext");
}
