#pragma once
// frmUpdates: the version history of the client, read-only.
#include <QString>
#include <QWidget>

class QGroupBox;
class QPlainTextEdit;

class frmUpdates : public QWidget {
    Q_OBJECT
public:
    explicit frmUpdates(QWidget* parent = nullptr);

    // The history, each line ended by CR LF.
    static QString UpdatesText();
    void Load();

    QGroupBox* fraUpdates = nullptr;
    QPlainTextEdit* txtUpdates = nullptr;
};
