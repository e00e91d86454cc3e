// The window and its controls: construction, the arrangement of the frame on
// a resize, the "+" and "-" keys, the caption and the status line.
#include "layoutwindow/FAnlage.h"

#include "app/FMain.h"
#include "app/ShellServices.h"
#include "layoutwindow/PlanCanvas.h"
#include "layoutwindow/ToolbarIcons.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <cmath>

namespace tavrik {

namespace {

// Design sizes of the window, in twips (1/1440 inch).
constexpr int kFrameLeft = 120;       // the plan frame's left edge, and the margin at its right
constexpr int kFrameTop = 360;        // the plan frame's top edge below the toolbar
constexpr int kStatusTop = 80;        // the status line's top edge below the toolbar
constexpr int kMinFrameWidth = 600;   // the plan frame is never narrower ...
constexpr int kMinFrameHeight = 700;  // ... or lower than this
constexpr int kBottomRoom = 600;      // the window's height less the frame's: frame top, labels, margin
constexpr int kLabelHeight = 240;     // lblCoord, lblVersion
constexpr int kVersionWidth = 1800;   // lblVersion
constexpr int kPaintDelayMs = 100;    // the repaint after the last of a burst of resizes

}  // namespace

FAnlage::FAnlage(QWidget* parent) : QWidget(parent)
{
    setObjectName("FAnlage");
    setAttribute(Qt::WA_DeleteOnClose, false);
    // the window takes the focus when its child window is activated, so that
    // it sees the "+" and "-" keys
    setFocusPolicy(Qt::StrongFocus);
    core_.SetView(this);

    CreateControls();
    CreateToolbar();
    CreateMenus();
    CreatePopup();
    // the window sees every key press before its controls do
    qApp->installEventFilter(this);
    ArrangeFrame();
}

FAnlage::~FAnlage()
{
    qApp->removeEventFilter(this);
    // normally the release has unlocked them already
    for (const QPointer<QWidget>& other : lockedOthers_)
        if (auto* window = qobject_cast<FAnlage*>(other.data())) window->LockByOtherWindow(false);
    lockedOthers_.clear();
    if (busyCursor_) QApplication::restoreOverrideCursor();
    EndDocking();
    // the core's own release, without telling a window that is going
    core_.SetView(nullptr);
}

void FAnlage::CreateControls()
{
    lblStatus_ = new QLabel(this);
    lblStatus_->setObjectName("lblStatus");

    fraPlan_ = new QFrame(this);
    fraPlan_->setObjectName("fraPlan");
    fraPlan_->setFrameShape(QFrame::StyledPanel);

    // The plan's picture, hidden until the plan is first arranged: the core
    // draws on its surface, its paint event only copies that picture.
    picture_ = new PlanCanvas(fraPlan_);
    picPlan_ = picture_;
    core_.SetPlanSurface(&picture_->Surface());
    picPlan_->setObjectName("picPlan");
    picPlan_->setFont(QFont(QStringLiteral("Arial")));
    picPlan_->setFocusPolicy(Qt::ClickFocus);
    // moves without a button show the pointer's plan coordinates
    picPlan_->setMouseTracking(true);
    picPlan_->setGeometry(Twips(120), Twips(240), Twips(600), Twips(600));
    picPlan_->hide();

    // The view follows a scroll bar when the user lets go of the thumb or
    // clicks an arrow or the track, not while the thumb moves.
    scrVert_ = new QScrollBar(Qt::Vertical, fraPlan_);
    scrVert_->setObjectName("scrVert");
    scrHor_ = new QScrollBar(Qt::Horizontal, fraPlan_);
    scrHor_->setObjectName("scrHor");
    for (QScrollBar* bar : {scrVert_, scrHor_}) {
        bar->setRange(0, 1000);
        bar->setTracking(false);
        bar->hide();
    }
    connect(scrHor_, &QScrollBar::valueChanged, this, &FAnlage::scrHor_Change);
    connect(scrVert_, &QScrollBar::valueChanged, this, &FAnlage::scrVert_Change);

    // The rotation-centre marker lies above the picture (a sibling, so that
    // the picture may be replaced) and is hidden until it is first shown.
    imgRotCenter_ = new QLabel(fraPlan_);
    imgRotCenter_->setObjectName("imgRotCenter");
    imgRotCenter_->setPixmap(RotCenterPicture());
    imgRotCenter_->resize(imgRotCenter_->pixmap().size());
    imgRotCenter_->setMouseTracking(true);
    imgRotCenter_->hide();

    lblCoord_ = new QLabel(this);
    lblCoord_->setObjectName("lblCoord");
    lblVersion_ = new QLabel(this);
    lblVersion_->setObjectName("lblVersion");
    lblVersion_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    paintTimer_ = new QTimer(this);
    paintTimer_->setObjectName("PaintTimer");
    paintTimer_->setSingleShot(true);
    paintTimer_->setInterval(kPaintDelayMs);
    connect(paintTimer_, &QTimer::timeout, this, &FAnlage::PaintTimer_Timer);
}

QSize FAnlage::sizeHint() const { return {Twips(12000), Twips(9000)}; }

int FAnlage::Twips(int twips) const
{
    const int dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    return static_cast<int>(std::lround(twips * dpi / 1440.0));
}

void FAnlage::ArrangeFrame()
{
    const int top = toolbar_ ? toolbar_->sizeHint().height() : 0;
    if (toolbar_) toolbar_->setGeometry(0, 0, width(), top);
    lblStatus_->setGeometry(Twips(kFrameLeft), top + Twips(kStatusTop), width(), lblStatus_->sizeHint().height());

    // The frame keeps its left and top edges and takes the rest of the
    // window, but never less than the minimum.
    const int innerHeight = height() - top;
    const int w = std::max(width() - 2 * Twips(kFrameLeft), Twips(kMinFrameWidth));
    const int h = std::max(innerHeight - Twips(kBottomRoom), Twips(kMinFrameHeight));
    const QPoint frame(Twips(kFrameLeft), top + Twips(kFrameTop));
    fraPlan_->setGeometry(frame.x(), frame.y(), w, h);

    // the coordinates directly below the frame, the version at their right
    const int versionWidth = Twips(kVersionWidth);
    const int coordWidth = std::max(w - versionWidth, 0);
    lblCoord_->setGeometry(frame.x(), frame.y() + h, coordWidth, Twips(kLabelHeight));
    lblVersion_->setGeometry(frame.x() + coordWidth, frame.y() + h, versionWidth, Twips(kLabelHeight));
}

void FAnlage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // a minimised window keeps its arrangement until it is restored
    if (QMdiSubWindow* sub = SubWindow(); sub ? sub->isMinimized() : isMinimized()) return;
    ArrangeFrame();
    if (core_.Viewport().Zoom() > 0) {
        ArrangePlan();
        RestartPaintTimer();
    } else {
        // a layout being read is arranged in the frame as it is at the end
        core_.Viewport().SetFrame(PlanFrameNow());
    }
}

void FAnlage::RestartPaintTimer()
{
    // While the window is busy nothing is drawn: the core makes the request
    // once the window is ready again.
    if (core_.Busy()) {
        core_.RequestRedraw();
        return;
    }
    // A burst of resizes (a drag of the window's edge) draws once, after the
    // last. The interval is the timer's own (set in CreateControls), so that
    // a test can lengthen it and tell a burst from the drawing without a clock.
    paintTimer_->start();
}

bool FAnlage::eventFilter(QObject* watched, QEvent* event)
{
    // the mouse on the plan and on the marker goes to the core's tools
    if (watched == picPlan_ && picPlan_) {
        if (HandlePlanMouse(event)) return true;
    } else if (watched == imgRotCenter_ && imgRotCenter_) {
        if (HandleMarkerMouse(event)) return true;
    }
    if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || (widget != this && !isAncestorOf(widget))) return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Esc ends the placing or dragging of the rotation-centre marker
    if (key->key() == Qt::Key_Escape && core_.Mouse().Escape()) {
        ApplyPointer();
        return true;
    }
    return HandleZoomKey(key->text());
}

bool FAnlage::HandleZoomKey(const QString& text)
{
    // By the typed character, not the key: "+" has a key of its own on German
    // keyboards and needs Shift on others, and the keypad has both.
    const bool in = text == QLatin1String("+");
    if (!in && text != QLatin1String("-")) return false;
    if (!core_.Busy() && !LockedByOtherWindow() && !released_) {
        if (in)
            popAnlZoomIn_Click();
        else
            popAnlZoomOut_Click();
    }
    return true;
}

QString FAnlage::QtTitle(const std::string& caption)
{
    QString title = QString::fromStdString(caption);
    // Qt drops a single "[*]" (or shows its modified mark there); a doubled
    // one shows as "[*]"
    title.replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
    return title;
}

void FAnlage::CaptionChanged()
{
    const QString title = QtTitle(core_.Caption());
    setWindowTitle(title);
    if (QMdiSubWindow* sub = SubWindow()) sub->setWindowTitle(title);
}

void FAnlage::StatusChanged(const std::string& line)
{
    lblStatus_->setText(QString::fromStdString(line));
    // While a layout is built or torn down, the event loop runs once so that
    // the line is painted; never from inside such a pass.
    if (!core_.Busy() || yielding_) return;
    yielding_ = true;
    QCoreApplication::processEvents();
    yielding_ = false;
}

void FAnlage::RedrawRequested() { RedrawPlan(); }

void FAnlage::DrawAll() { core_.RequestRedraw(); }

QMdiSubWindow* FAnlage::SubWindow() const { return qobject_cast<QMdiSubWindow*>(parentWidget()); }

}  // namespace tavrik
