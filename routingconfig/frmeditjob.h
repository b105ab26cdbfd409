#pragma once
// frmEditJob ("Edit Job", frmeditjob.ui): the job-code catalogue tbJobInput and, for each code,
// its expiry minutes of levels 1 to 6 in tbJobExpireByJob. Opened modeless from the main
// window's "JobInput" item on one shared instance. Job entry takes a new job's duration from
// the code's level-1 minutes.
//
// The six level boxes are checked before anything is written: each is empty or holds whole
// minutes. A write changes the catalogue row (keyed on its code) and replaces the code's expiry
// rows in one transaction.
#include "foundation/editorstatements.h"

#include <QWidget>

#include <memory>
#include <optional>

class QLineEdit;
class QTreeWidgetItem;

namespace Ui {
class frmEditJob;
}

class frmEditJob : public QWidget {
    Q_OBJECT
public:
    explicit frmEditJob(QWidget* parent = nullptr);
    ~frmEditJob() override;

    // The window's loading: runs once, before the window is first shown.
    void Load();
    void ReloadList();

    void cmdAdd_Click();
    void Command1_Click(); // Update
    void cmdDelete_Click();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void lstJob_ItemClick(QTreeWidgetItem* item);
    void txtCode_Enter();
    // Fills the boxes from a row of the list and the code's expiry levels read now; an Update
    // checks exactly that.
    void FillFromRow(const QTreeWidgetItem* row);
    // After a refusal: the list and the boxes show the stored code (none when it was deleted).
    void ShowStoredAfterRefusal();
    // The list reloaded and the boxes filled with the stored code; false when it is not stored.
    bool ShowStored(const QString& code);
    // An Update or Delete of a code the boxes were not filled with from the list: refused in
    // words (choose it in the list; a code the list does not hold is not found); true when refused.
    bool RefuseNotRead(const QString& code);
    void ClearLevels();
    void ClearBoxes();
    QList<QLineEdit*> LevelBoxes() const;
    // The six boxes as minutes; false (the operator told, the box focused) when one is no number.
    bool ReadLevels(QList<std::optional<int>>& minutes);

    std::unique_ptr<Ui::frmEditJob> ui;
    bool loaded_ = false;
    // The code's catalogue row and expiry levels as the boxes were filled with them: an Update
    // replaces them, unless another station changed them since.
    QString seenCode_;
    QString storedCode_; // the code as stored: the catalogue row's key
    QList<Module_Common::RowsSeen> seen_;
    // The row chosen in the list, as listed (its fields as "select *" gives them), and the rows of
    // its code the list showed: a code stored more than once is changed row by row.
    QStringList chosenRow_;
    int listedOfCode_ = 0;
    // The Update (remove: the Delete) of the chosen row alone, for a code the list showed more
    // than once; it says so after the save. True when it ran.
    bool SaveChosenRowOfCode(bool remove, const QList<std::optional<int>>& minutes);
};
