// frmSocket: the hidden window over the server link, its load and unload.
#include "serverlink/frmsocket.h"

frmSocket::frmSocket(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmSocket"));
    setWindowTitle(QStringLiteral("Socket"));
    setAttribute(Qt::WA_DontShowOnScreen, true);
    // The link reports under this window's name.
    link_.SetReportWindow(this);
    connect(&link_, &ServerLink::connectionStateChanged, this, &frmSocket::connectionStateChanged);
    connect(&link_, &ServerLink::ReplyDropped, this, &frmSocket::ReplyDropped);
}

frmSocket::~frmSocket()
{
    if (loaded_)
        Unload();
}

void frmSocket::Load()
{
    hide();
    link_.Load();
    loaded_ = link_.IsLoaded();
}

void frmSocket::Unload()
{
    link_.Unload();
    loaded_ = false;
}
