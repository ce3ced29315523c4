#include "Preferences.h"

#include "PreferencesLayout.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>

#include <algorithm>
#include <functional>

#include "EditedSinceFocus.h"
#include "Fonts.h"
#include "Guard.h"
#include "Resources.h"
#include "WindowControls.h"

using namespace qx::preferences;

QPointer<Preferences> Preferences::instance_;

namespace {

// A drawing area: paints through a handler, or shows a backdrop picture.
class Canvas : public QWidget {
public:
    explicit Canvas(QWidget* parent) : QWidget(parent)
    {
        setFocusPolicy(Qt::NoFocus);
        setAutoFillBackground(true);  // erases its background before painting
    }
    std::function<void(QPainter&)> paintHandler;
    QPixmap backdrop;

protected:
    void paintEvent(QPaintEvent*) override
    {
        qx::guarded([this] {
            QPainter painter(this);
            if (!backdrop.isNull()) {
                painter.drawPixmap(0, 0, backdrop);
            }
            if (paintHandler) {
                paintHandler(painter);
            }
        });
    }
};

}  // namespace

// ---- accessor and modal show ------------------------------------------------

Preferences* Preferences::instance()
{
    if (instance_.isNull()) {
        new Preferences();  // registers itself as the instance before its Open handler runs
    }
    return instance_.data();
}

Preferences* Preferences::openInstance()
{
    return instance_.data();
}

void Preferences::showModal(bool disableCancel)
{
    Preferences* dialog = instance();
    if (disableCancel) {
        dialog->Cancel()->setEnabled(false);
    }
    dialog->exec();  // the dialog deletes itself when it closes
}

Preferences::Preferences(QWidget* parent) : QDialog(parent)
{
    instance_ = this;
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
    CreateControls();
    Event_Open();
}

Preferences::~Preferences() = default;

// ---- building ----------------------------------------------------------------

void Preferences::Layout()
{
    setObjectName(QStringLiteral("Preferences"));
    setWindowTitle(QLatin1String(kWindowTitle));
    // A title bar only: no close, minimise or zoom button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    setFixedSize(kWindowWidth, kWindowHeight);
    setSizeGripEnabled(false);
}

void Preferences::CreateControls()
{
    for (const qx::ControlRow& row : kControls) {
        createControl(row);
    }

    // Radio groups: membership, not the parent, keeps them apart.
    const auto makeGroup = [this](const QList<const char*>& names) {
        auto* group = new QButtonGroup(this);
        group->setExclusive(true);
        for (const char* name : names) {
            QRadioButton* button = control<QRadioButton>(name);
            group->addButton(button);
        }
    };
    const auto buttonsOf = [](const auto& table) {
        QList<const char*> names;
        for (const IntChoice& choice : table) {
            names << choice.button;
        }
        return names;
    };
    makeGroup(buttonsOf(kBandChoices) << kBandOtherButton);
    makeGroup(buttonsOf(kIntervalChoices));
    makeGroup(buttonsOf(kPeriodChoices));
    makeGroup({kEastButton, kWestButton});

    // The "Station" and "Period" boxes only frame their buttons: keep them behind.
    GroupBox2()->lower();
    GroupBox4()->lower();

    // Handlers.
    connect(DXLatitude(), &QLineEdit::textChanged, this, [this] { qx::guarded([this] { DXLatitude_TextChange(); }); });
    connect(DXLongitude(), &QLineEdit::textChanged, this, [this] { qx::guarded([this] { DXLongitude_TextChange(); }); });
    connect(HomeLatitude(), &QLineEdit::textChanged, this, [this] { qx::guarded([this] { HomeLatitude_TextChange(); }); });
    connect(HomeLongitude(), &QLineEdit::textChanged, this,
            [this] { qx::guarded([this] { HomeLongitude_TextChange(); }); });
    connect(PushButton1(), &QPushButton::clicked, this, [this] { qx::guarded([this] { PushButton1_Action(); }); });
    connect(OK(), &QPushButton::clicked, this, [this] { qx::guarded([this] { OK_Action(); }); });
    connect(Cancel(), &QPushButton::clicked, this, [this] { qx::guarded([this] { Cancel_Action(); }); });
    // A locator acts when the user leaves it after typing in it.
    edits_ = new qx::EditedSinceFocus(this);
    edits_->watch(HomeLocator(), [this] { HomeLocator_LostFocus(); });
    edits_->watch(DXLocator(), [this] { DXLocator_LostFocus(); });
    // A click into the "Other" band field, or typing in it, chooses "Other" (eventFilter).
    OtherField()->installEventFilter(this);
    connect(OtherField(), &QLineEdit::textEdited, this, [this] { qx::guarded([this] { OtherField_GotFocus(); }); });
    OK()->setDefault(true);  // Return presses OK
    static_cast<Canvas*>(Canvas1())->paintHandler = [this](QPainter& painter) { Canvas1_Paint(painter); };
    static_cast<Canvas*>(Canvas2())->backdrop = moonPicture();

    setTabOrder();
    qx::nameControls(this, kControls);
}

QWidget* Preferences::createControl(const qx::ControlRow& row)
{
    // The container: the window, a group box, or the page of a tab.
    QWidget* container = this;
    if (row.tab > 0) {
        container = TabPanel1()->page(row.tab - 1);
    } else if (row.parent[0] != '\0') {
        container = control<QWidget>(row.parent);
    }

    switch (row.kind) {
    case qx::ControlKind::TabPanel: {
        QStringList captions;
        for (const char* caption : kTabCaptions) {
            captions << QString::fromUtf8(caption);
        }
        auto* panel = new TabPanel(captions, row.place(), kTabBarHeight, container);
        panel->setObjectName(QLatin1String(row.name));
        panel->tabBar()->setFont(qx::fontNamed(QLatin1String(row.fontName), row.textSize, row.isBold));
        return panel;
    }
    case qx::ControlKind::Canvas: {
        auto* canvas = new Canvas(container);
        canvas->setObjectName(QLatin1String(row.name));
        canvas->setGeometry(row.place());  // on the window itself
        return canvas;
    }
    default:
        break;
    }

    QWidget* widget = qx::buildControl(row, container, this);
    if (auto* list = qobject_cast<QListWidget*>(widget)) {
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        list->setDragEnabled(false);
        list->setDragDropMode(QAbstractItemView::NoDragDrop);
    } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
        // A click leaves the focus where it is, so a locator being typed is
        // not taken in by pressing Cancel; Tab still reaches the button.
        button->setFocusPolicy(Qt::TabFocus);
    }
    return widget;
}

QList<QWidget*> Preferences::keyboardStops() const
{
    // Depth first through the containers, each in its own keyboard order.
    QList<QWidget*> chain;
    std::function<void(const char*, int)> walk = [&](const char* parent, int tab) {
        std::vector<const qx::ControlRow*> children;
        for (const qx::ControlRow& row : kControls) {
            const bool onTab = tab > 0 && row.tab == tab;
            const bool inParent = tab == 0 && row.tab == 0 && qstrcmp(row.parent, parent) == 0;
            if ((onTab || inParent) && row.order >= 0) {
                children.push_back(&row);
            }
        }
        std::stable_sort(children.begin(), children.end(),
                         [](const qx::ControlRow* a, const qx::ControlRow* b) { return a->order < b->order; });
        for (const qx::ControlRow* row : children) {
            if (row->kind == qx::ControlKind::TabPanel) {
                if (TabPanel1()->tabBar()->focusPolicy() != Qt::NoFocus) {
                    chain << TabPanel1()->tabBar();  // the row of tabs, then the pages
                }
                for (int t = 1; t <= static_cast<int>(std::size(kTabCaptions)); ++t) {
                    walk(row->name, t);
                }
            } else if (row->kind == qx::ControlKind::GroupBox) {
                walk(row->name, 0);
            } else if (control<QWidget>(row->name)->focusPolicy() != Qt::NoFocus) {
                chain << control<QWidget>(row->name);
            }
        }
    };
    walk("", 0);
    return chain;
}

void Preferences::setTabOrder()
{
    const QList<QWidget*> chain = keyboardStops();
    for (qsizetype i = 1; i < chain.size(); ++i) {
        QWidget::setTabOrder(chain[i - 1], chain[i]);
    }
}

bool Preferences::focusNextPrevChild(bool next)
{
    // Tab and Shift+Tab visit every stop of the chain, each radio button too.
    bool moved = false;
    qx::guarded([&] { moved = qx::focusNextStop(this, keyboardStops(), next); });
    return moved;
}

void Preferences::keyPressEvent(QKeyEvent* event)
{
    // Ctrl+Tab and the like switch the tabs from anywhere in the dialog;
    // inside the panel it takes them itself.
    bool switched = false;
    qx::guarded([&] { switched = TabPanel1()->switchByKey(*event); });
    if (switched) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

QPixmap Preferences::logoPicture()
{
    const QImage* picture = Resources::Quillmarsh();
    return picture != nullptr ? QPixmap::fromImage(*picture) : QPixmap();
}

QPixmap Preferences::moonPicture()
{
    const QImage* picture = Resources::moon_64();
    return picture != nullptr ? QPixmap::fromImage(*picture) : QPixmap();
}
