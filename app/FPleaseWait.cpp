/*
 * Builds the wait window as a frameless tool window that stays on top, with a boxed, bold label
 * enlarged by 1.3, sized to its contents and centred over its owner.
 */
#include "app/FPleaseWait.h"

#include "platform/WindowFit.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace tavrik {

FPleaseWait::FPleaseWait(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName("FPleaseWait");
    // Showing the window does not activate it, so focus stays with the window the user is working
    // in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    frame->setLineWidth(2);
    auto* lbl = new QLabel(QStringLiteral("Moment bitte, Programm arbeitet..."), frame);
    lbl->setObjectName("lblMomentchen");
    QFont f = lbl->font();
    f.setPointSizeF(f.pointSizeF() * 1.3);
    f.setBold(true);
    lbl->setFont(f);
    auto* inner = new QVBoxLayout(frame);
    inner->setContentsMargins(24, 18, 24, 18);
    inner->addWidget(lbl);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    adjustSize();
    // Without an owner the window stays where the window system puts it.
    if (owner) PlaceCentredOver(*this, *owner);
}

}  // namespace tavrik
