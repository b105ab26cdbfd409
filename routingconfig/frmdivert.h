#pragma once
// frmDivert ("Mobile Divert", frmdivert.ui): the pager diverts of tbPagingGroupDivert. A divert
// sends the jobs routed to one pager of the directory to another one; the runner lookups of job
// entry read it. Opened modeless from the main window's "SMS Divert" item on one shared
// instance.
//
// The four combos take the directory's pager numbers ("name") and calling numbers ("number");
// their text only ever becomes one of their entries (type-ahead), and choosing one fills its
// partner from the directory. The writes run on the shared connection, which is opened first
// when it is closed.
#include "foundation/widgets/notsaved.h"
#include "routingconfig/pendingreads.h"

#include <QWidget>

#include <memory>

class QComboBox;
class QTreeWidgetItem;

namespace EditorWidgets {
class TypeAheadCombos;
}
namespace Ui {
class frmDivert;
}

class frmDivert : public QWidget {
    Q_OBJECT
public:
    explicit frmDivert(QWidget* parent = nullptr);
    ~frmDivert() override;

    // The window's loading: runs once, before the window is first shown.
    void Load();
    // The list read again; false when the read failed (told, the list kept, read again first by
    // the next command).
    bool ReloadList(bool command = false);

    void cmdAdd_Click();
    void cmdUpdate_Click();
    void cmdDelete_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ListView1_ItemClick(QTreeWidgetItem* item);
    // After a refusal, the list reloaded: the boxes filled again from the divert they showed, as
    // stored now (none when it is gone).
    void ShowStored();
    // The partner of a combo's entry read from the directory into the combo beside it; false when
    // the read failed (told, the partner kept, read again first by the next command).
    bool FillPartner(QComboBox* combo, bool command);
    // Each combo and the combo its choice fills: by pager number (the calling number) or by calling
    // number (the pager number).
    struct Partner {
        QComboBox* from;
        QComboBox* to;
        bool byPagerNo;
    };
    QList<Partner> Partners() const;
    // The list, the pagers by pager number and the pagers by calling number, read as one (what the
    // combos show stays): the first read that fails ends them, one box names each list not read,
    // and the next command reads them all again first, then takes entries typed meanwhile as
    // chosen. command: made again before a command, which does nothing when it fails.
    bool LoadAll(bool command);
    RoutingWindowUtil::ListRead DivertsRead() const;
    // The pagers of the directory for two combos: field 0 the pager numbers, 1 the calling numbers.
    static RoutingWindowUtil::ListRead PagersRead(const QString& sql, const QList<QComboBox*>& combos, int field,
                                                  bool shown);
    // An entry typed while the combos offered none, taken as chosen once they are read.
    bool TakeTypedEntries(bool command);

    std::unique_ptr<Ui::frmDivert> ui;
    EditorWidgets::TypeAheadCombos* combos_ = nullptr;
    bool loaded_ = false;
    // The divert the boxes were filled from, as the list showed it: what Update and Delete check.
    Module_Common::ShownRow shown_;
    // The reads that failed, made again before the next Add, Update or Delete.
    RoutingWindowUtil::PendingReads pending_;
};
