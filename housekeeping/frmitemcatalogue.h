#pragma once
// The linen and material item catalogues (frmitemcatalogue.ui): one window class for the twin
// editors frmLinenItem ("Linen Item", tbLinenItem, list lstLinen) and frmMaterialItem
// ("Material Item", tbMaterialItem, list lstMaterial). The usage postings refer to the item
// numbers; each window only ever touches its own table. Opened modeless from the main
// window's "Linen Items" and "Material Items" items, one shared instance each.
#include "housekeeping/housekeepingstatements.h"
#include "reports/reportrequest.h"

#include "foundation/widgets/notsaved.h"

#include <QWidget>

#include <memory>

class QTreeWidget;
class QTreeWidgetItem;

namespace Ui {
class frmItemCatalogue;
}

class frmItemCatalogue : public QWidget {
    Q_OBJECT
public:
    explicit frmItemCatalogue(Housekeeping::ItemKind kind, QWidget* parent = nullptr);
    ~frmItemCatalogue() override;

    Housekeeping::ItemKind Kind() const { return kind_; }
    QTreeWidget* ItemList() const;

    // The window's loading: runs once, before the window is first shown.
    void Load();
    // LoadLinenItems / LoadMaterialItems.
    void LoadItems();

    void cmdAdd_Click();
    void cmdUpdate_Click();
    void cmdDelete_Click();
    void cmdPrint_Click();

signals:
    void printRequested(const Reports::PrintRequest& request);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ItemClick(QTreeWidgetItem* item);
    QString Label(const QString& what) const;
    // How a box names a listed row: its description in quotes (the id when it is not listed).
    static QString ItemName(const QTreeWidgetItem* row, const QString& id);
    // The key of an item with that description: as an Add stores it (id "") or an Update gives it
    // to the item id.
    Module_Common::NewRowKey ItemKey(const QString& description, const QString& id) const;

    std::unique_ptr<Ui::frmItemCatalogue> ui;
    const Housekeeping::ItemKind kind_;
    bool loaded_ = false;
    // The item the box was filled from, as the list showed it: what Update checks.
    Module_Common::ShownRow shown_;
};
