/*
 * Runs a guest search from a job-entry window and the modal picker it opens. GuestSearch::Run
 * refills one shared record set, passes the picker the text of the box that belongs to the search
 * type, and waits. The picker lists the matching records, keeping each one's record number in its
 * first column, and hands back only that number. Run then reads the guest's fields from the same
 * set, so the set must stay unchanged from the query until the boxes are written.
 */
#include "jobentry/frmguestlist.h"

#include "ui_frmguestlist.h"

#include "foundation/captions.h"
#include "foundation/clsrsformat.h"
#include "foundation/errors.h"
#include "foundation/globals.h"
#include "foundation/textutil.h"
#include "foundation/widgets/formcaptions.h"
#include "foundation/widgets/msgbox.h"
#include "foundation/widgets/sharedwindows.h"
#include "serverlink/frmsocket.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QResizeEvent>
#include <QTableWidgetItem>

namespace JobEntry {

// Returned by reference to one static object, so what Run loads is what ShowGuestList reads
// without being passed it.
clsRSFormat& GuestListRS()
{
    static clsRSFormat rs;
    return rs;
}

namespace GuestListRules {

int FieldOfSearchType(int searchType)
{
    // Types 3 and 4 cross over because the records hold the name before the code, while the search
    // types put the code first.
    switch (searchType) {
    case 1:
        return 0;
    case 2:
        return 1;
    case 3:
        return 3;
    case 4:
        return 2;
    default:
        return -1;
    }
}

QList<int> Matches(const clsRSFormat& rs, int searchType, const QString& criterion)
{
    QList<int> rows;
    const int field = FieldOfSearchType(searchType);
    if (field < 0)
        return rows;
    const QString wanted = criterion.toLower();
    // NumRow is the last record's index, not a count: 2 means records 0, 1 and 2, and a negative
    // value skips the loop.
    for (int r = 0; r <= rs.NumRow(); ++r)
        if (wanted.isEmpty() || rs.GetData(r, field).toLower().contains(wanted))
            rows << r;
    return rows;
}

} // namespace GuestListRules

namespace GuestSearch {

bool Run(int searchType, const EntryControls& c, frmSocket* link, QWidget* parent)
{
    // The rooms the picker offers: those of the operator's property, or of every property.
    clsRSFormat& rs = GuestListRS();
    // Emptied first so that no record of an earlier search remains; without a link the picker then
    // opens on an empty list.
    rs = clsRSFormat();
    QString why;
    // A failed query ends the search only when it gave a reason; otherwise the picker opens over
    // whatever the set holds.
    if (link && !link->SendQueryGuestListDetailCmd(rs, Globals::Workstation.Property.trimmed(), &why) &&
        !why.isEmpty()) {
        // No list to choose from: nothing is shown as if no guest were staying.
        Module_Common::ShowErrorBox(
            Module_Main::CaptionText(1404, QStringLiteral("The guest list could not be read: %1. No guest was chosen; "
                                                          "what you typed stays. Press the search button again once "
                                                          "the database answers."))
                .arg(why),
            parent);
        return false;
    }

    QLineEdit* boxes[] = {c.txtRoomNo, c.txtExtNo, c.txtCustID, c.txtCustName};
    QString criteria[4];
    // The boxes stand in search-type order, so type 3 reads boxes[2], the guest code. The other
    // criteria stay empty, and for a type outside 1 to 4 all of them do.
    if (searchType >= 1 && searchType <= 4)
        criteria[searchType - 1] = boxes[searchType - 1]->text();

    auto picker = std::make_unique<frmGuestList>(parent);
    picker->ShowForm(qint16(searchType), criteria[0], criteria[1], criteria[2], criteria[3]);
    // iSelected indexes rs, so it is checked against the set's bounds before any field is read.
    const bool chosen = picker->bOK && picker->iSelected >= 0 && picker->iSelected <= rs.NumRow();
    if (chosen) {
        const qint32 r = picker->iSelected;
        c.txtRoomNo->setText(rs.GetData(r, 0));
        c.txtExtNo->setText(rs.GetData(r, 1));
        c.txtCustID->setText(rs.GetData(r, 3));
        c.txtCustName->setText(rs.GetData(r, 2));
    }
    return chosen;
}

} // namespace GuestSearch

} // namespace JobEntry

frmGuestList::frmGuestList(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::frmGuestList>())
{
    ui->setupUi(this);
    setModal(true);
    ui->tdbgGuestList->horizontalHeader()->setStretchLastSection(true);
    ui->tdbgGuestList->setColumnWidth(0, 40);
    connect(ui->cmdOK, &QPushButton::clicked, this, &frmGuestList::Choose);
    connect(ui->cmdCancel, &QPushButton::clicked, this, &frmGuestList::CancelChoice);
    // The grid's row choice is OK's.
    connect(ui->tdbgGuestList, &QTableWidget::cellDoubleClicked, this, [this] { Choose(); });
}

// Defined here, where Ui::frmGuestList is a complete type, as the unique_ptr needs for deleting
// it.
frmGuestList::~frmGuestList() = default;

bool frmGuestList::ShowForm(qint16 iSearchType, const QString& strRoomNo, const QString& strExtNo,
                            const QString& strCustID, const QString& strCustName)
{
    // Closing the window by Escape or its title bar runs neither button's handler, so these
    // starting values are what make that count as no choice.
    bOK = false;
    iSelected = -1;
    // Must be stored before ShowGuestList runs, which uses it to select the criterion and the
    // compared field.
    searchType_ = iSearchType;
    roomNo_ = strRoomNo.toLower();
    extNo_ = strExtNo.toLower();
    custId_ = strCustID.toLower();
    custName_ = strCustName.toLower();
    // Loading: the main window's icon, the list, the captions.
    if (Globals::MainForm)
        setWindowIcon(Globals::MainForm->windowIcon());
    ShowGuestList(roomNo_, extNo_, custId_, custName_);
    ApplySelectedLanguage();
    // Gives the grid a current row, so OK pressed straight away takes the first match.
    if (ui->tdbgGuestList->rowCount() > 0)
        ui->tdbgGuestList->selectRow(0);
    // Blocks until Choose or CancelChoice hides the dialog, or the user closes it.
    exec();
    return true;
}

bool frmGuestList::ShowGuestList(const QString& strRoomNo, const QString& strExtNo, const QString& strCustID,
                                 const QString& strCustName)
{
    QTableWidget* grid = ui->tdbgGuestList;
    grid->setRowCount(0);
    const clsRSFormat& rs = JobEntry::GuestListRS();
    // False means an empty record set; a criterion that matches nothing still returns true, with
    // an empty grid.
    if (rs.NumRow() < 0)
        return false;
    const QString criteria[] = {strRoomNo, strExtNo, strCustID, strCustName};
    const QString criterion = searchType_ >= 1 && searchType_ <= 4 ? criteria[searchType_ - 1] : QString();
    const QList<int> rows = JobEntry::GuestListRules::Matches(rs, searchType_, criterion);
    grid->setRowCount(int(rows.size()));
    for (int k = 0; k < rows.size(); ++k) {
        const int r = rows.at(k);
        // Column 0 keeps the record number, not the grid row: if records 2 and 5 match, grid row 1
        // holds "5" and choosing it returns 5. Field 3 comes before field 2 because the grid shows
        // the code ahead of the name.
        const QString cells[] = {QString::number(r), rs.GetData(r, 0), rs.GetData(r, 1), rs.GetData(r, 3),
                                 rs.GetData(r, 2)};
        // The grid takes ownership of each item and deletes it when the rows are reset.
        for (int c = 0; c < 5; ++c)
            grid->setItem(k, c, new QTableWidgetItem(cells[c]));
    }
    return true;
}

void frmGuestList::ApplySelectedLanguage()
{
    Module_Main::ApplyLanguageToForm(this);
    Module_Main::ApplyCaptions({{ui->cmdOK, 63}, {ui->cmdCancel, 64}});
    // Columns 1 to 4 use caption numbers 47 to 50 before the offset; column 0 is left out and
    // keeps its header. A column without a header item, number or loaded text also stays as it is.
    for (int c = 1; c <= 4; ++c) {
        QTableWidgetItem* header = ui->tdbgGuestList->horizontalHeaderItem(c);
        if (!header)
            continue;
        bool ok = false;
        qint32 number = 0;
        if (!Module_Main::NumberWithOffset(46 + c, &number))
            continue;
        const QString text = Module_Main::LoadLangString(number, header->text(), &ok).trimmed();
        if (ok)
            header->setText(text);
    }
    Module_Main::ApplyCaptions({{ui->lblTitle, 73}, {this, 73}});
    Module_Common::ClearError();
}

void frmGuestList::Choose()
{
    // currentRow() is -1 when nothing is current, and item() must not be relied on then.
    QTableWidgetItem* idx = ui->tdbgGuestList->currentRow() >= 0
                                ? ui->tdbgGuestList->item(ui->tdbgGuestList->currentRow(), 0)
                                : nullptr;
    if (!idx) {
        // No row to choose (an empty list): no choice.
        CancelChoice();
        return;
    }
    iSelected = Module_Common::ToLong(idx->text());
    bOK = true;
    // Hiding ends the exec() in ShowForm, which returns to Run with both results set.
    hide();
}

void frmGuestList::CancelChoice()
{
    iSelected = -1;
    bOK = false;
    hide();
}

void frmGuestList::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Below the title strip, over the whole width and the rest of the height (the window's
    // size here is its inside, without title bar and borders).
    ui->tdbgGuestList->setGeometry(2, 32, qMax(0, width() - 4), qMax(0, height() - 34));
    ui->PicTop->setGeometry(0, 0, width(), 32);
    ui->lblTitle->setGeometry(0, 0, width(), 32);
    // Both buttons follow the right edge: at width 600 Cancel sits at 487 and OK at 386. In a very
    // narrow window qMax stops them at the left edge.
    ui->cmdCancel->move(qMax(0, width() - 113), 2);
    ui->cmdOK->move(qMax(0, width() - 214), 2);
}
