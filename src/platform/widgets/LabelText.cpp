#include "LabelText.h"

#include <QFontMetrics>
#include <QVariant>

#include "WindowControls.h"

namespace qx {

namespace {

// What setElidedText gave a label whose text it cut: the whole text, and
// the cut one the label shows. Once the label shows a text other than the
// cut one (emptied, or set by other code), its own text is the whole one.
const char* const kWholeTextProperty = "qxWholeText";
const char* const kElidedTextProperty = "qxElidedText";

}  // namespace

QString wholeText(const QLabel* label)
{
    const QVariant elided = label->property(kElidedTextProperty);
    if (elided.isValid() && elided.toString() == label->text()) {
        return label->property(kWholeTextProperty).toString();
    }
    return label->text();
}

void setElidedText(QLabel* label, const QString& text)
{
    const QString shown = QFontMetrics(label->font()).elidedText(text, Qt::ElideRight, captionRoom(label));
    if (shown == text) {
        label->setProperty(kWholeTextProperty, QVariant());
        label->setProperty(kElidedTextProperty, QVariant());
    } else {
        label->setProperty(kWholeTextProperty, text);
        label->setProperty(kElidedTextProperty, shown);
    }
    label->setText(shown);
}

}  // namespace qx
