#pragma once
// frmEditJob ("Edit Job", frmeditjob.ui): the job-code catalogue tbJobInput and, for each code,
// its expiry minutes of levels 1 to 6 in tbJobExpireByJob. Opened modeless from the main
// window's "JobInput" item on one shared instance. Job entry takes a new job's duration from
// the code's level-1 minutes.
//
// The six level boxes are checked before anything is written: each is empty or holds whole
// minutes. A write changes the catalogue row (keyed on its code) and replaces the code's expiry
// rows in one transaction. A code is one key however it is stored: trimmed and without letter
// case, as the database compares it.
//
// A read that fails (another station's lock held past LockWaitSeconds, an outage) is told with
// what the window keeps, and is made again: the list by the next Add, Update, Delete or Enter in
// the Code box, a code's levels by the next Update or Delete. Nothing is stored from a read that
// failed.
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
    // Reads the list again; false (told, the list kept as it was) when the read failed.
    bool ReloadList();

    void cmdAdd_Click();
    void Command1_Click(); // Update
    void cmdDelete_Click();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One row of the list that holds the chosen code: as listed (its fields trimmed, RowsSeen's
    // form) and as stored.
    struct RowOfCode {
        QString listed;
        QStringList stored;
    };

    void lstJob_ItemClick(QTreeWidgetItem* item);
    void txtCode_Enter();
    // Fills the boxes from a row of the list and the code's expiry levels read now; an Update
    // checks exactly that. A read of the levels that fails is told and leaves the level boxes
    // empty, to be read again by Update or Delete.
    void FillFromRow(const QTreeWidgetItem* row);
    // The list reloaded and the boxes filled again from the row whose fields the list showed as
    // `listed` (empty when it is gone); a list that cannot be read keeps the boxes as they are.
    void ShowStoredRow(const std::optional<QString>& listed);
    // The list reloaded and the boxes filled with the stored code (emptied when it is gone).
    void ShowStored(const QString& code);
    // Before a command: the list read again when its last read failed; false (told, nothing done)
    // when it still cannot be read.
    bool ListReadNow();
    // The list read; a failure told with what the list keeps, or (command) that the command did
    // nothing.
    bool ReadList(bool command);
    // Before an Update or Delete: the code's levels read again when they could not be read as the
    // code was chosen; the boxes left empty then show the stored minutes, the typed ones stay.
    // False (told, nothing saved) when they still cannot be read.
    bool LevelsReadNow();
    // The levels of the code chosen read into the boxes and made the guard of the next write; read
    // again (before an Update or Delete), into the boxes left empty only. False when the read failed
    // (told).
    bool ReadCodeLevels(bool again);
    // An Update or Delete of a code the boxes were not filled with from the list: refused in
    // words (choose it in the list; a code the list does not hold is not found); true when refused.
    bool RefuseNotRead(const QString& code);
    // The change of the chosen code, checked against what the window showed (the code's rows and
    // levels, guards). Refused because another station changed them: the box says what changed;
    // the boxes are filled again with the row chosen as it is stored now (and the box says so), or
    // emptied when it is gone. True when it ran.
    bool SaveChosen(const QString& label, const QList<Module_Common::RowsSeen>& guards,
                    const QStringList& statements, const QList<int>& rowsChanged);
    // The row chosen, as the rows of its code changed (the guard's change): its fields as listed
    // now, or none when it is gone (or cannot be told from another).
    std::optional<QString> ChosenRowNow(const Module_Common::RowsChange& change) const;
    void ClearLevels();
    void ClearBoxes();
    // The boxes no longer show a row read from the list (they keep their texts).
    void ForgetShown();
    QList<QLineEdit*> LevelBoxes() const;
    // The six boxes as minutes; false (the operator told, the box focused) when one is no number.
    bool ReadLevels(QList<std::optional<int>>& minutes);
    // The Update (remove: the Delete) of the chosen row alone, for a code the list showed more
    // than once; it says so after the save. True when it ran.
    bool SaveChosenRowOfCode(bool remove, const QList<std::optional<int>>& minutes);
    // What an Update writes to the chosen row's group and description: as stored when its box was
    // not changed (FieldAsStored).
    QString GroupAsStored() const;
    QString DescriptionAsStored() const;

    std::unique_ptr<Ui::frmEditJob> ui;
    bool loaded_ = false;
    // The last read of the list succeeded (it shows the stored codes as then).
    bool listRead_ = false;
    // The code the boxes were filled with from the list, and what an Update checks: the code's
    // rows as listed (seen_[0]) and its expiry levels as read (seen_[1], valid when levelsRead_).
    QString seenCode_;
    QList<Module_Common::RowsSeen> seen_;
    bool levelsRead_ = false;
    // The rows of the code the list showed, in list order, and which of them was chosen: a code
    // stored more than once is changed row by row.
    QList<RowOfCode> ofCode_;
    int chosen_ = -1;
};
