#include "editing/FSelDock.h"

#include "platform/WindowFit.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrik {

namespace {

// Twips (1/1440 inch) in pixels of the widget's logical resolution.
int TwipsToPixels(const QWidget& w, int twips) { return twips * w.logicalDpiX() / 1440; }

}  // namespace

FSelDock::FSelDock(QWidget* owner) : QDialog(owner)
{
    setObjectName("FSelDock");
    setWindowTitle(QStringLiteral("Tavrik - Auswahl andocken "));
    setModal(false);
    setAttribute(Qt::WA_DeleteOnClose);

    lblMsg_ = new QLabel(this);
    lblMsg_->setObjectName("lblMsg");
    lblMsg_->setWordWrap(true);
    lblMsg_->setMinimumWidth(300);
    cmdDock_ = new QPushButton(QStringLiteral("Andocken"), this);
    cmdDock_->setObjectName("cmdDock");
    cmdCancel_ = new QPushButton(QStringLiteral("Abbrechen"), this);
    cmdCancel_->setObjectName("cmdCancel");
    connect(cmdDock_, &QPushButton::clicked, this, &FSelDock::OnDock);
    connect(cmdCancel_, &QPushButton::clicked, this, &FSelDock::OnCancel);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdDock_);
    buttons->addWidget(cmdCancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblMsg_);
    layout->addLayout(buttons);

    if (owner) {
        const int d = TwipsToPixels(*owner, 40);
        PlaceFrame(*this, owner->window()->frameGeometry().topLeft() + QPoint(d, d), owner);
    }
}

FSelDock::~FSelDock() = default;

void FSelDock::Fehler(const std::string& text)
{
    lblMsg_->setText(QString::fromStdString(text));
    // the wrapped message needs its lines' height
    adjustSize();
}

void FSelDock::OnDock()
{
    if (ended_) return;
    ended_ = true;
    emit Dock();
    Unload();
}

void FSelDock::OnCancel()
{
    if (ended_) return;
    ended_ = true;
    hide();
    emit Cancel();
    Unload();
}

void FSelDock::reject() { OnCancel(); }

void FSelDock::closeEvent(QCloseEvent* event)
{
    // the frame's close box: the mode ends as with "Abbrechen"
    if (!ended_) {
        ended_ = true;
        emit Cancel();
    }
    // not QDialog's closeEvent: it would reject (and so cancel) once more
    event->accept();
}

void FSelDock::Unload()
{
    // WA_DeleteOnClose: the dialog goes once control is back in the event loop
    close();
}

}  // namespace tavrik
