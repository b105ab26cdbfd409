#pragma once
// A window with a list of three jobs, a label under it, and Refresh (F5), which counts how often
// it was done: the window the held-input tests give a row click and F5 to.
#include <QAction>
#include <QLabel>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

struct JobsWindow {
    QWidget window;
    QStandardItemModel model{0, 1};
    QTableView* list = new QTableView(&window);
    QLabel* label;
    QAction* refresh = new QAction(QStringLiteral("&Refresh"), &window);
    int refreshed = 0;

    explicit JobsWindow(const QString& labelText) : label(new QLabel(labelText, &window))
    {
        window.setWindowTitle(QStringLiteral("Jobs"));
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(list);
        layout->addWidget(label);
        for (const char* job : {"10007", "10008", "10009"})
            model.appendRow(new QStandardItem(QString::fromLatin1(job)));
        list->setModel(&model);
        refresh->setShortcut(QKeySequence(Qt::Key_F5));
        window.addAction(refresh);
        QObject::connect(refresh, &QAction::triggered, &window, [this] { ++refreshed; });
        window.resize(300, 240);
    }
    QPoint Row(int row) const { return list->visualRect(model.index(row, 0)).center(); }
};
