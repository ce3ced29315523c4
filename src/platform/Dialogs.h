#pragma once
// Modal message boxes, message dialogs and the folder chooser, all showing
// plain text (never rich text). DialogTestDouble stands in for all three in
// tests: it records what would have been shown and answers from a queue.

#include <QList>
#include <QString>
#include <QStringList>

namespace qx {

// A modal box with the text and an OK button.
void showMessageBox(const QString& text);

enum class DialogIcon { Note, Caution, Stop, Question };

struct MessageDialogSpec {
    QString title;
    QString message;
    QString explanation;
    QString actionCaption = QStringLiteral("OK");
    QString cancelCaption = QStringLiteral("Cancel");
    QString alternateCaption;
    bool cancelVisible = false;
    bool alternateVisible = false;
    DialogIcon icon = DialogIcon::Note;
};

enum class DialogButton { Action, Cancel, Alternate };

// A modal dialog; answers the button pressed (Esc answers Cancel when the
// cancel button is shown).
DialogButton showMessageDialog(const MessageDialogSpec& dialog);

// A modal folder chooser; answers the chosen folder's path, empty when
// cancelled. actionCaption, when given, replaces the caption of the accept
// button.
QString chooseFolder(const QString& title, const QString& prompt, const QString& actionCaption = QString());

struct FolderRequest {
    QString title;
    QString prompt;
    QString actionCaption;
};

// RAII test double. While one is alive nothing modal opens.
class DialogTestDouble {
public:
    DialogTestDouble();
    ~DialogTestDouble();
    DialogTestDouble(const DialogTestDouble&) = delete;
    DialogTestDouble& operator=(const DialogTestDouble&) = delete;

    // What would have been shown, in order.
    QStringList messages() const;
    QList<MessageDialogSpec> dialogs() const;
    QList<FolderRequest> folderRequests() const;

    // Answers, used first in first out. With the queue empty a dialog answers
    // Cancel when its cancel button is shown and Action otherwise, and the
    // folder chooser answers empty (cancelled).
    void queueDialogAnswer(DialogButton button);
    void queueFolderAnswer(const QString& path);

    // The double that is alive, or nullptr.
    static DialogTestDouble* active();

private:
    friend void showMessageBox(const QString&);
    friend DialogButton showMessageDialog(const MessageDialogSpec&);
    friend QString chooseFolder(const QString&, const QString&, const QString&);

    QStringList messages_;
    QList<MessageDialogSpec> dialogs_;
    QList<FolderRequest> folderRequests_;
    QList<DialogButton> dialogAnswers_;
    QStringList folderAnswers_;
    DialogTestDouble* previous_ = nullptr;
};

}  // namespace qx
