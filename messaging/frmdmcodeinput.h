#pragma once
// frmDMCodeInput ("DM Dept Code"): the editor of the duty-manager case codes (tbDMCode): for
// each case group (service code) the departments and items a log entry can name. Add, Update
// and Delete (the selected rows, at most 11 ids a statement) write the table at once and
// reload the list; Print shows the code table's print-out.
//
// Open it through MessagingWindows::OpenDMCodeInput, which keeps one instance.
#include "foundation/editorstatements.h"
#include "foundation/widgets/notsaved.h"

#include <QStringList>
#include <QWidget>

#include <memory>

class QTreeWidgetItem;

namespace Ui {
class frmDMCodeInput;
}

class frmDMCodeInput : public QWidget {
    Q_OBJECT
public:
    explicit frmDMCodeInput(QWidget* parent = nullptr);
    ~frmDMCodeInput() override;

    void ReloadCodes();
    bool cmdAdd_Click();
    bool cmdUpdate_Click();
    bool cmdDelete_Click();
    void cmdPrint_Click();
    // The statements the last Add, Update or Delete ran (for the tests and the log).
    QStringList LastStatements() const { return lastStatements_; }
    // "" while the list shows the codes as just read; else what the window says: the list shows
    // them as last loaded, and why the reload failed.
    QString ReloadFailed() const { return reloadFailed_; }

private:
    // Runs the statements as one change, after checking that the guards' rows are as listed
    // (whats: how the box names each guard's rows; rowsChanged: the rows each statement changes).
    bool Run(const QStringList& statements, const QString& label,
             const QList<Module_Common::RowsSeen>& guards = {}, const QStringList& whats = {},
             const QList<int>& rowsChanged = {});
    // The key of the code the boxes give: as an Add stores it (id "") or an Update gives it to the
    // code id.
    Module_Common::NewRowKey KeyOf(const QString& id) const;
    // How a box names a listed code: its service code (the typed one when it is not listed).
    static QString CodeName(const QTreeWidgetItem* row, const QString& typed);
    // True (and the operator told) when a box holds a text no statement can carry as typed.
    bool Refused(const QString& label);

    std::unique_ptr<Ui::frmDMCodeInput> ui;
    QStringList lastStatements_;
    QString caption_;
    QString reloadFailed_;
    // The code the boxes were filled from, as the list showed it then.
    Module_Common::ShownRow shown_;
};
