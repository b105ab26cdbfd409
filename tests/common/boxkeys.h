#pragma once
// A person's key on the program's boxes as they are shown on screen (not answered in advance by
// the tests' seam): each box that opens while `act` runs gets the key once, at whatever has the
// keyboard in it.
//
//   const QStringList seen = BoxKeys::OnEachBox(Qt::Key_Return, [&] { window.close(); });
#include "foundation/widgets/msgbox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <functional>

namespace BoxKeys {

// The texts of the boxes seen, in order.
inline QStringList OnEachBox(Qt::Key key, const std::function<void()>& act)
{
    QStringList seen;
    QPointer<QMessageBox> last;
    QTimer presser;
    presser.setInterval(10);
    QObject::connect(&presser, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box == last)
            return;
        last = box;
        seen << box->text();
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused && box->isAncestorOf(focused) ? focused : box, key);
    });
    const bool seam = MsgBoxSeam::Enabled();
    MsgBoxSeam::Enable(false);
    presser.start();
    act();
    presser.stop();
    MsgBoxSeam::Enable(seam);
    return seen;
}

} // namespace BoxKeys
