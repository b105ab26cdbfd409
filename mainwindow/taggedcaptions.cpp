/*
 * Goes through a window's child widgets at every depth and passes those of a captionable kind,
 * with the number in their "Tag", to ApplyCaption.
 */
#include "mainwindow/taggedcaptions.h"

#include "foundation/textutil.h"
#include "foundation/widgets/formcaptions.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QVariant>
#include <QWidget>

namespace TaggedCaptions {

void Apply(QWidget* window)
{
    if (!window)
        return;
    const QList<QWidget*> controls = window->findChildren<QWidget*>();
    for (QWidget* w : controls) {
        if (!qobject_cast<QLabel*>(w) && !qobject_cast<QAbstractButton*>(w) && !qobject_cast<QGroupBox*>(w))
            continue;
        const QString tag = w->property("Tag").toString().trimmed();
        if (tag.isEmpty())
            continue;
        bool ok = true;
        // Tag "1406" goes on as 1406; a text that does not convert, or 0, leaves the caption as it
        // is.
        const qint32 number = Module_Common::ToLong(tag, &ok);
        if (!ok || number == 0)
            continue;
        Module_Main::ApplyCaption(w, number);
    }
}

} // namespace TaggedCaptions
