/*
 * Plays alert waves through a single QSoundEffect, created on the first call and reused by later
 * ones.
 */
#include "foundation/widgets/sound.h"

#include "foundation/errors.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSoundEffect>
#include <QUrl>

namespace Module_Main {

bool PlayASoundFile(const QString& wavPath)
{
    // The application owns the player; the QPointer turns null when it is destroyed, so no later
    // call uses a dangling pointer.
    static QPointer<QSoundEffect> effect;
    if (!QCoreApplication::instance()) {
        Module_Common::ReportError(nullptr, QStringLiteral("PlayASoundFile : "), false,
                                   Module_Common::ErrNo::InvalidArgument,
                                   QStringLiteral("No application to play the sound"));
        return false;
    }
    if (!effect)
        effect = new QSoundEffect(QCoreApplication::instance());
    // a new sound stops the one still playing, as the asynchronous platform call did
    effect->stop();
    // Outside Windows a backslash is no separator: sounds\a.wav must become sounds/a.wav.
    QString p = wavPath;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    effect->setSource(QUrl::fromLocalFile(p));
    effect->play();
    return true;
}

} // namespace Module_Main
