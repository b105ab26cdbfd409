#pragma once
// frmUpdates: the version history of the client, read-only. Its form is frmupdates.ui.
#include <QString>
#include <QWidget>

#include <memory>

class QGroupBox;
class QPlainTextEdit;

namespace Ui {
class frmUpdates;
}

class frmUpdates : public QWidget {
    Q_OBJECT
public:
    explicit frmUpdates(QWidget* parent = nullptr);
    ~frmUpdates() override;

    // The history, each line ended by CR LF.
    static QString UpdatesText();
    void Load();

    QGroupBox* fraUpdates = nullptr;
    QPlainTextEdit* txtUpdates = nullptr;

private:
    std::unique_ptr<Ui::frmUpdates> ui;
};
