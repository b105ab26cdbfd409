#include "mainwindow/frmincomingmessage.h"

#include "foundation/errors.h"
#include "foundation/fileutil.h"
#include "foundation/globals.h"
#include "foundation/widgets/sharedwindows.h"
#include "foundation/widgets/sound.h"
#include "foundation/widgets/windowutil.h"
#include "mainwindow/commandicons.h"
#include "ui_frmincomingmessage.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>

namespace {

constexpr int kTwips = 15;
constexpr int kParked = 200000 / kTwips;

enum Column { ReceiveDate, Type, JobId, ReminderText, ColumnCount };

// The widest text each of the first three columns holds.
const char* const kWidest[] = {"00/00/0000 00:00:00 PM", "RMN", "00000000"};

} // namespace

frmIncomingMessage::frmIncomingMessage(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      ui(std::make_unique<Ui::frmIncomingMessage>())
{
    ui->setupUi(this);
    lstMessages = ui->lstMessages;
    cmdCancel = ui->cmdCancel;
    setWindowIcon(CommandIcons::NoticeWindowIcon());

    // A fixed-pitch face, as the notice lines were laid out for; the header keeps the
    // window's own font.
    QFont mono(QStringLiteral("Courier New"));
    mono.setPointSizeF(8.25);
    mono.setStyleHint(QFont::TypeWriter);
    QHeaderView* header = lstMessages->horizontalHeader();
    lstMessages->setFont(mono);
    QFont captions = font(); // every attribute set, so the list's face does not reach the header
    captions.setFamilies(captions.families().isEmpty() ? QStringList{captions.family()}
                                                       : captions.families());
    captions.setPointSizeF(captions.pointSizeF());
    captions.setStyleHint(captions.styleHint());
    captions.setWeight(captions.weight());
    header->setFont(captions);

    // The first three columns are as wide as their widest text (or their caption); the
    // reminder text takes the rest of the width and wraps, so nothing needs a sideways scroll.
    const QFontMetrics metrics(mono);
    const int margins =
        2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, lstMessages) + 1) + 6;
    for (int c = ReceiveDate; c < ReminderText; ++c) {
        header->setSectionResizeMode(c, QHeaderView::Fixed);
        header->resizeSection(c, qMax(header->sectionSizeHint(c),
                                      metrics.horizontalAdvance(QString::fromLatin1(kWidest[c])) + margins));
    }
    header->setSectionResizeMode(ReminderText, QHeaderView::Stretch);
    lstMessages->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    lstMessages->verticalHeader()->setDefaultSectionSize(metrics.height() + 4);
    // The text column narrows when the vertical scroll bar comes: the rows take their new
    // heights.
    connect(header, &QHeaderView::sectionResized, this, [this](int logical, int, int) {
        if (logical == ReminderText)
            lstMessages->resizeRowsToContents();
    });

    connect(cmdCancel, &QPushButton::clicked, this, &frmIncomingMessage::cmdCancel_Click);
    // Esc is this Close too, whatever the language of its caption.
    cmdCancel->setProperty("CloseCommand", true);

    // A notice comes up without the keyboard: the operator typing in a box goes on typing there.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The notice key works in every window of the program while the notices are on screen.
    auto* key = new QShortcut(NoticeKey(), this);
    key->setObjectName(QStringLiteral("NoticeKey"));
    key->setContext(Qt::ApplicationShortcut);
    connect(key, &QShortcut::activated, this, &frmIncomingMessage::NoticeKeyPressed);
    // Where the keyboard was last outside this window, so that it can go back there.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && now->window() != this)
            keyboardWasIn_ = now;
    });
}

QKeySequence frmIncomingMessage::NoticeKey() { return QKeySequence(Qt::Key_F12); }

void frmIncomingMessage::NoticeKeyPressed()
{
    if (isActiveWindow()) {
        cmdCancel_Click();
        return;
    }
    if (!isVisible())
        return;
    raise();
    activateWindow();
    lstMessages->setFocus(Qt::ShortcutFocusReason);
}

void frmIncomingMessage::GiveKeyboardBack()
{
    QWidget* to = keyboardWasIn_.data();
    if (to && !(to->isVisible() && to->isEnabled()))
        to = nullptr;
    // That box gone, the main window takes the keyboard where it had it.
    QWidget* window = to ? to->window() : Globals::MainForm.data();
    if (!window || !window->isVisible())
        return;
    window->raise();
    window->activateWindow();
    if (to)
        to->setFocus(Qt::ActiveWindowFocusReason);
}

frmIncomingMessage::~frmIncomingMessage() = default;

QStringList frmIncomingMessage::NoticeFields(const QString& line)
{
    const QStringList parts = line.split(QLatin1Char('\t'));
    if (parts.size() >= 6 && parts[1].isEmpty() && parts[3].isEmpty())
        return {parts[0], parts[2], parts[4], parts.mid(5).join(QLatin1Char('\t'))};

    QStringList fields;
    qsizetype pos = 0;
    while (fields.size() < ReminderText && pos <= line.size()) {
        qsizetype tab = line.indexOf(QLatin1Char('\t'), pos);
        if (tab < 0)
            tab = line.size();
        if (tab > pos)
            fields << line.mid(pos, tab - pos);
        pos = tab + 1;
    }
    fields << (pos <= line.size() ? line.mid(pos) : QString());
    while (fields.size() < ColumnCount)
        fields << QString();
    return fields;
}

int frmIncomingMessage::MessageCount() const { return lstMessages->rowCount(); }

QString frmIncomingMessage::MessageLine(int row) const
{
    const QTableWidgetItem* item = lstMessages->item(row, ReceiveDate);
    return item ? item->data(Qt::UserRole).toString() : QString();
}

void frmIncomingMessage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Module_Common::SetWindowAlwaysONTop(this);
    Module_Common::ClearError();
}

bool frmIncomingMessage::AddNewMessage(int iMsgType, const QString& strMessage)
{
    if (!QGuiApplication::primaryScreen()) {
        ListLine(strMessage);
        Module_Common::ReportError(this, QStringLiteral("Add New Message :"), false, 91,
                                   QStringLiteral("No screen to show the notice on"));
        return false;
    }
    // Behind lines still waiting, or past this pass's share of work: the line waits its turn.
    if (!waiting_.empty() || !SliceOpen()) {
        waiting_.emplace_back(iMsgType, strMessage);
        OpenSlice();
        return true;
    }
    OpenSlice();
    ListLine(strMessage);
    ShowOnTop();
    Sound(iMsgType);
    // The burst's first line reloads the lists at once; the lines after it ask for one more
    // when the burst ends.
    if (!std::exchange(burstReloaded_, true))
        emit refreshRequested();
    else
        reloadDue_ = true;
    return true;
}

bool frmIncomingMessage::SliceOpen() const
{
    return !sliceOpen_ || (sliceLines_ < SliceLines && sliceTime_.elapsed() < SliceMs);
}

void frmIncomingMessage::OpenSlice()
{
    if (std::exchange(sliceOpen_, true)) {
        ++sliceLines_;
        return;
    }
    sliceLines_ = 1;
    sliceTime_.start();
    QTimer::singleShot(0, this, &frmIncomingMessage::NextSlice);
}

void frmIncomingMessage::NextSlice()
{
    sliceOpen_ = false;
    if (waiting_.empty()) {
        // The burst is over.
        if (std::exchange(reloadDue_, false))
            emit refreshRequested();
        burstReloaded_ = false;
        sounded_.clear();
        return;
    }
    sliceLines_ = 0;
    sliceOpen_ = true;
    sliceTime_.start();
    QList<int> types;
    while (!waiting_.empty() && SliceOpen()) {
        const auto [type, line] = std::move(waiting_.front());
        waiting_.pop_front();
        ListLine(line);
        ++sliceLines_;
        if (!types.contains(type))
            types << type;
    }
    ShowOnTop();
    for (int type : types)
        Sound(type);
    // The burst's last line asks for the reload of the lines after its first.
    reloadDue_ = !waiting_.empty();
    if (!reloadDue_)
        emit refreshRequested();
    QTimer::singleShot(0, this, &frmIncomingMessage::NextSlice);
}

void frmIncomingMessage::ListLine(const QString& strMessage)
{
    // A new last row; the selection and the scroll position stay as they are.
    const int row = lstMessages->rowCount();
    lstMessages->insertRow(row);
    const QStringList fields = NoticeFields(strMessage);
    for (int c = ReceiveDate; c < ColumnCount; ++c) {
        auto* item = new QTableWidgetItem(fields.value(c));
        item->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
        if (c == ReceiveDate)
            item->setData(Qt::UserRole, strMessage);
        lstMessages->setItem(row, c, item);
    }
    lstMessages->resizeRowToContents(row);
}

void frmIncomingMessage::ShowOnTop()
{
    // Placed, then out of its parked state on top of every window; once on screen (its size and
    // its screen are final then) it is placed again.
    Place();
    if (!isVisible()) {
        show();
        Place();
    }
    raise();
    // A box that waits for its answer stays in front of the notices: its text is read and answered
    // first.
    if (QWidget* box = QApplication::activeModalWidget(); box && box != this)
        box->raise();
}

void frmIncomingMessage::Place()
{
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen->geometry();
    const QSize size = frameGeometry().size();
    const QPoint middle(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
    move(Module_Common::SpotKeepingClear(area, size, middle, Module_Common::AreasKeptClear(this)));
}

void frmIncomingMessage::Sound(int iMsgType)
{
    if (sounded_.contains(iMsgType))
        return;
    sounded_ << iMsgType;
    if (iMsgType == 1 && !Globals::Workstation.AlertTimeoutSound.isEmpty())
        Module_Main::PlayASoundFile(Globals::Workstation.AlertTimeoutSound);
    else if (iMsgType == 2 && !Globals::Workstation.AlertNewJobSound.isEmpty())
        Module_Main::PlayASoundFile(Globals::Workstation.AlertNewJobSound);
}

void frmIncomingMessage::Centre()
{
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen->geometry();
    const QSize size = frameGeometry().size();
    move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
}

void frmIncomingMessage::cmdCancel_Click()
{
    const bool hadKeyboard = isActiveWindow();
    lstMessages->setRowCount(0);
    Park();
    if (hadKeyboard)
        GiveKeyboardBack();
    emit refreshRequested();
}

// Parked, the window waits far off screen and out of sight: a window manager keeps a window
// that lies beyond the screen at its edge, where a corner of it would stay on top of whatever is
// there. Its list and its place in front of the other windows stay as they are.
void frmIncomingMessage::Park()
{
    move(kParked, kParked);
    hide();
}

bool frmIncomingMessage::IsParked() const { return !isVisible() && pos() == QPoint(kParked, kParked); }

bool frmIncomingMessage::QueryUnload(bool byOperator)
{
    if (!byOperator)
        return true;
    cmdCancel_Click();
    return false;
}

void frmIncomingMessage::closeEvent(QCloseEvent* event)
{
    event->setAccepted(QueryUnload(event->spontaneous()));
}
