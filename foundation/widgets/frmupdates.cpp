// frmUpdates: the version history.
#include "foundation/widgets/formcaptions.h"
#include "foundation/widgets/frmupdates.h"

#include "ui_frmupdates.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QStringList>
#include <QStyle>

// Keeps the version history as fixed text and shows it in a window of its own. The constructor
// builds the form, takes the pointers to its widgets and calls Load, which fetches the text from
// UpdatesText, changes its line ends and puts it in the text box. UpdatesText is static and
// touches no widget, so it can be called without a window.
QString frmUpdates::UpdatesText()
{
    // Built once, on the first call. Adjacent literals with no comma between them form a single
    // entry, and an empty QString becomes a blank line.
    static const QStringList lines = {
        QStringLiteral("                   *** Version 1.3.2 on 5/Sept/2012"),
        QStringLiteral("1) Solved the bug for SMS Divert cannot be deleted intermittently. "),
        QString(),
        QStringLiteral("                   *** Version 1.3.4 on 18/Jun/2014"),
        QStringLiteral("1) Filter the location Room number in the Guest Room Selection. "),
        QString(),
        QStringLiteral("                   *** Version 1.3.9 on 11/May/2016"),
        QStringLiteral("1) Created a new textbox for the Requested By "),
        QString(),
        QStringLiteral("                   *** Version 1.4.3 on 31/Jul/2017"),
        QStringLiteral("1) Merge the report module to the main program "),
        QStringLiteral("2) Load the photo via the URL"),
        QString(),
        QStringLiteral("                   *** Version 1.4.4 on 22/Sep/2017"),
        QStringLiteral("1) Added the Duty Manager Log "),
        QStringLiteral("                   *** Version 1.4.5 on 11/May/2018"),
        QStringLiteral("1) Solved the bug for the Group Adhoc "),
        QStringLiteral("2) Solved the bug Ra Duty Roster up to 24 rooms.  Change the priority structure from "
                       "tinyint to smallint "),
        QString(),
        QStringLiteral("                   *** Version 1.4.6 on 7/Jun/2018"),
        QStringLiteral("1) DM allows file attachment.  Need to configure the FTP in Server "),
        QStringLiteral("2) Able to attach photos in the client PC for New job and Adhoc "),
    };
    QString text;
    // The last line gets its CR LF too, so the text ends with a line break.
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

frmUpdates::frmUpdates(QWidget* parent) : QWidget(parent, Qt::Window), ui(std::make_unique<Ui::frmUpdates>())
{
    ui->setupUi(this);
    fraUpdates = ui->fraUpdates;
    // Must be set before Load, which writes through this pointer. The form's widgets belong to
    // their Qt parents, so neither pointer is deleted by this class.
    txtUpdates = ui->txtUpdates;
    setWindowIcon(QApplication::windowIcon().isNull() ? style()->standardIcon(QStyle::SP_FileDialogInfoView)
                                                      : QApplication::windowIcon());
    Load();
    Module_Main::ApplyNamedCaptions(this, {{"", -1, 907}, {"fraUpdates", -1, 908}});
}

// Placed here because deleting the held Ui::frmUpdates needs its full type, which the header only
// forward-declares.
frmUpdates::~frmUpdates() = default;

void frmUpdates::Load()
{
    QString text = UpdatesText();
    // Only this local copy changes; callers of UpdatesText still get CR LF.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Replaces the whole contents, so calling Load again does not repeat the history.
    txtUpdates->setPlainText(text);
}
