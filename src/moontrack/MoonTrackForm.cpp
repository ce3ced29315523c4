/*
 * Sets up the frame and input handling the Moon Track forms share. layOutMoonTrackForm installs
 * the shared menu, titles the window and gives it a fixed-size content widget. The style and fit
 * helpers then look each control up by name from caller tables. The key, focus and drop helpers
 * are small stateless checks that the forms call from their event handlers.
 */
#include "MoonTrackForm.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QToolButton>

#include "ControlLookup.h"
#include "Menu.h"
#include "MenuBarHeight.h"
#include "TextColour.h"
#include "WindowControls.h"


namespace moontrack {

QWidget* layOutMoonTrackForm(QMainWindow* window, const QSize& contentSize)
{
    Menu::instance().installOn(window);
    window->setWindowTitle(QStringLiteral("Moon Track"));
    // CustomizeWindowHint drops Qt's default decorations, so only the title bar, close and
    // minimise buttons appear, with no maximise button.
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                           | Qt::WindowMinimizeButtonHint);
    auto* content = new QWidget(window);
    content->setObjectName(QStringLiteral("content"));
    content->setFixedSize(contentSize);
    window->setCentralWidget(content);
    // The window height adds the menu bar's height, so the content area keeps exactly contentSize
    // below the bar, and the fixed size blocks resizing.
    window->setFixedSize(contentSize.width(), contentSize.height() + qx::menuBarHeight(window));
    return content;
}

void styleLabels(QWidget* window, const char* const* italic, std::size_t italicCount, const TextColourRow* colours,
                 std::size_t colourCount)
{
    for (std::size_t i = 0; i < italicCount; ++i) {
        QLabel* label = qx::controlNamed<QLabel>(window, italic[i]);
        // QLabel::font returns a copy, so the italic flag is set on it and then written back.
        QFont font = label->font();
        font.setItalic(true);
        label->setFont(font);
    }
    // Each row names one control and its colour as 0-255 red, green and blue values.
    for (std::size_t i = 0; i < colourCount; ++i) {
        const TextColourRow& row = colours[i];
        qx::setTextColour(qx::controlNamed<QWidget>(window, row.name), QColor(row.red, row.green, row.blue));
    }
}

void fitReadouts(QWidget* window, const WidestText* readouts, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        // The widest text is a narrow literal in the table, read as UTF-8.
        qx::fitCaption(qx::controlNamed<QLabel>(window, readouts[i].name), QString::fromUtf8(readouts[i].text));
    }
}

bool isReturnKey(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

void makeKeyboardButtons(QPushButton* preferences, QToolButton* triangle)
{
    // Qt::TabFocus lets Tab reach the button while a mouse click does not move the focus.
    preferences->setFocusPolicy(Qt::TabFocus);
    triangle->setFocusPolicy(Qt::TabFocus);
}

QAbstractButton* buttonForReturn(QPushButton* preferences, QToolButton* triangle)
{
    // The triangle takes Return only while it has the focus; in every other case the default
    // button does.
    if (triangle->hasFocus()) {
        return triangle;
    }
    return preferences;
}

void acceptTextDrag(QDragEnterEvent* event)
{
    // A drag without MIME data is ignored before hasText is asked.
    if (event->mimeData() != nullptr && event->mimeData()->hasText()) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

std::optional<QString> droppedText(QDropEvent* event)
{
    if (event->mimeData() == nullptr || !event->mimeData()->hasText()) {
        return std::nullopt;
    }
    // Accepting here marks the drop as taken before its text goes back to the caller.
    event->acceptProposedAction();
    return event->mimeData()->text();
}

}  // namespace moontrack
