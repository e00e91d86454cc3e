/*
 * Builds the view-options dialog as a grid of seven category rows and a track-end checkbox with
 * its sample. Each row has a name, a CategorySample box, a colour button and a visibility box. The
 * constructor lays everything out and then calls Fill, which copies COptions::GetDialogValues into
 * the widgets. Values reads the widgets back into a DialogValues, which Ok applies through
 * ApplyDialogValues and Save stores through SaveDialogValues. The colours are kept only in the
 * sample boxes, so those boxes are both what the user sees and the state the dialog edits.
 */
#include "app/FOptView.h"

#include "app/ShellServices.h"
#include "core/Errors.h"
#include "core/Messages.h"
#include "model/ObjectTexte.h"
#include "model/RgbImage.h"

#include <QCheckBox>
#include <QColor>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <utility>

namespace tavrik {

namespace {

// Converts by pointer and byte count, so no terminating zero is needed and embedded zero bytes are
// kept.
QString Q(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

// The packed colour as Qt draws it: the bytes taken one by one, so that the
// order (red lowest) cannot be confused with QRgb's and bits above the blue
// byte play no part.
QColor ToQColor(std::int32_t packed) { return QColor(RedOf(packed), GreenOf(packed), BlueOf(packed)); }

}  // namespace

namespace optview_detail {

// The box of one row: framed, filled with the plan's background colour, with
// the row's two samples in the category colour (thin, and three pixels wide).
class CategorySample final : public QFrame {
public:
    // Line is used for the four track-system rows, Circle for the immovables and the landscape
    // elements, and Square for the goods.
    enum class Shape { Line, Circle, Square };

    CategorySample(Shape shape, QWidget* parent) : QFrame(parent), shape_(shape)
    {
        setFrameShape(QFrame::Box);
        setLineWidth(1);
        setMinimumSize(96, 26);
    }

    std::int32_t Color() const { return color_; }
    // Each setter calls update(), so the box repaints with the new colour or background right
    // away.
    void SetColor(std::int32_t color)
    {
        color_ = color;
        update();
    }
    std::int32_t Background() const { return background_; }
    void SetBackground(std::int32_t color)
    {
        background_ = color;
        update();
    }
    void OnDoubleClick(std::function<void()> handler) { onDoubleClick_ = std::move(handler); }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // The frame is drawn first; the fill then covers only the contents rectangle, so the
        // border stays visible around the plan's background colour.
        QFrame::paintEvent(event);
        QPainter p(this);
        const QRect r = contentsRect();
        p.fillRect(r, ToQColor(background_));
        p.setRenderHint(QPainter::Antialiasing, false);
        const QColor c = ToQColor(color_);
        const int midY = r.center().y();
        if (shape_ == Shape::Line) {
            // a thin line with a thick piece in its middle
            p.setPen(QPen(c, 1, Qt::SolidLine, Qt::FlatCap));
            // Worked example: for a contents rectangle 100 wide starting at x 0 (right() is 99),
            // the thin line runs from 6 to 93 and the thick piece from 35 to 65.
            p.drawLine(r.left() + 6, midY, r.right() - 6, midY);
            p.setPen(QPen(c, 3, Qt::SolidLine, Qt::FlatCap));
            p.drawLine(r.left() + r.width() * 7 / 20, midY, r.left() + r.width() * 13 / 20, midY);
            return;
        }
        // outlines only, thin on the left, three pixels wide on the right
        const int size = std::max(4, r.height() - 8);
        p.setBrush(Qt::NoBrush);
        for (int i = 0; i < 2; ++i) {
            p.setPen(QPen(c, i == 0 ? 1 : 3));
            // The two shapes are centred at one third and two thirds of the width; for a width of
            // 90 from x 0 that is 30 and 60.
            const int cx = r.left() + r.width() * (i == 0 ? 1 : 2) / 3;
            const QRect shape(cx - size / 2, midY - size / 2, size, size);
            if (shape_ == Shape::Circle)
                p.drawEllipse(shape);
            else
                p.drawRect(shape);
        }
    }

    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        // Only a left double click is taken, and only when a handler is set; any other double
        // click goes on to QFrame.
        if (event->button() == Qt::LeftButton && onDoubleClick_) {
            onDoubleClick_();
            event->accept();
            return;
        }
        QFrame::mouseDoubleClickEvent(event);
    }

private:
    Shape shape_;
    std::int32_t color_ = 0;
    // White until Fill sets the plan's background from the options.
    std::int32_t background_ = COptions::kWhite;
    std::function<void()> onDoubleClick_;
};

// The sample of the track-end marks: a track as a line, with the small
// triangle at its start and the bar across its end while the marks are on.
class TrackEndSample final : public QWidget {
public:
    explicit TrackEndSample(QWidget* parent) : QWidget(parent) { setMinimumSize(160, 20); }

    bool MarksShown() const { return marks_; }
    void ShowMarks(bool on)
    {
        marks_ = on;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(QPen(palette().color(QPalette::WindowText), 1));
        // The line is drawn across the middle height, with a 10-pixel margin at each end.
        const int y = height() / 2, left = 10, right = width() - 10;
        p.drawLine(left, y, right, y);
        if (!marks_) return;
        // the triangle: its vertical side at the start, the tip along the line
        p.drawLine(left, y - 5, left, y + 5);
        p.drawLine(left, y - 5, left + 8, y);
        p.drawLine(left, y + 5, left + 8, y);
        // the bar across the end
        p.drawLine(right, y - 5, right, y + 5);
    }

private:
    bool marks_ = false;
};

}  // namespace optview_detail

using optview_detail::CategorySample;
using optview_detail::TrackEndSample;

FOptView::FOptView(COptions& options, QWidget* owner) : QDialog(owner), options_(options)
{
    setObjectName("FOptView");
    setWindowTitle(QStringLiteral("Optionen Plan-Ansicht"));

    // The grid has no parent here; it gets one when it is added to the dialog's horizontal layout
    // below.
    auto* grid = new QGridLayout;
    auto heading = [&](const char* name, const QString& text, int column) {
        auto* label = new QLabel(text, this);
        label->setObjectName(name);
        grid->addWidget(label, 0, column);
    };
    heading("Label3", QStringLiteral("Strecke"), 0);
    heading("Label5", QStringLiteral("Farbe"), 2);
    heading("Label4", QStringLiteral("sichtbar"), 3);
    auto separator = [&](const char* name, int gridRow) {
        auto* line = new QFrame(this);
        line->setObjectName(name);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        grid->addWidget(line, gridRow, 0, 1, 4);
    };
    separator("Line1", 1);

    // grid rows: headings, Line1, the track systems, Line2, the objects, Line3
    for (int row = 0; row < kRows; ++row) {
        // Rows 0 to 3 go to grid rows 2 to 5, below Line1. Rows 4 to 6 skip grid row 6, which
        // holds Line2, and go to 7 to 9, so Line3 follows at 10. For example, row 4 lands at grid
        // row 7.
        const int gridRow = row + (row < 4 ? 2 : 3);
        QString name;
        CategorySample::Shape shape = CategorySample::Shape::Line;
        if (row < 4) {
            // ObjectTexte numbers the track systems from 1, hence row + 1.
            name = Q(ObjectTexte().GleisSystem(static_cast<std::int16_t>(row + 1)));
        } else if (row == 4) {
            name = QStringLiteral("Immobilien");
            shape = CategorySample::Shape::Circle;
        } else if (row == 5) {
            name = QStringLiteral("Landschaftselemente");
            shape = CategorySample::Shape::Circle;
        } else {
            name = QStringLiteral("Ladungsgüter");
            shape = CategorySample::Shape::Square;
        }
        const QString index = QString::number(row);
        lblStrecke_[row] = new QLabel(name, this);
        lblStrecke_[row]->setObjectName(QStringLiteral("lblStrecke") + index);
        lblBgColor_[row] = new CategorySample(shape, this);
        lblBgColor_[row]->setObjectName(QStringLiteral("lblBgColor") + index);
        // The row is captured by value, so each box and each button picks the colour of its own
        // row only.
        lblBgColor_[row]->OnDoubleClick([this, row] { PickRowColor(row); });
        cmdColor_[row] = new QPushButton(QStringLiteral("..."), this);
        cmdColor_[row]->setObjectName(QStringLiteral("cmdColor") + index);
        // With autoDefault off, a focused colour button does not take Return away from OK.
        cmdColor_[row]->setAutoDefault(false);
        cmdColor_[row]->setMaximumWidth(40);
        connect(cmdColor_[row], &QPushButton::clicked, this, [this, row] { PickRowColor(row); });
        chkVisible_[row] = new QCheckBox(this);
        chkVisible_[row]->setObjectName(QStringLiteral("chkVisible") + index);

        grid->addWidget(lblStrecke_[row], gridRow, 0);
        grid->addWidget(lblBgColor_[row], gridRow, 1);
        grid->addWidget(cmdColor_[row], gridRow, 2, Qt::AlignCenter);
        grid->addWidget(chkVisible_[row], gridRow, 3, Qt::AlignCenter);
    }
    separator("Line2", 6);
    separator("Line3", 10);

    cbTrackMarks_ = new QCheckBox(QStringLiteral("&Gleis-Enden markieren"), this);
    cbTrackMarks_->setObjectName("cbTrackMarks");
    trackMarkSample_ = new TrackEndSample(this);
    trackMarkSample_->setObjectName("linTempl");
    // The sample follows the checkbox at every toggle; Fill also sets it directly, in case
    // setChecked did not change the state.
    connect(cbTrackMarks_, &QCheckBox::toggled, this, [this](bool on) { trackMarkSample_->ShowMarks(on); });
    grid->addWidget(cbTrackMarks_, 11, 0, 1, 4);
    grid->addWidget(trackMarkSample_, 12, 0, 1, 2);

    auto button = [&](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        return b;
    };
    QPushButton* cmdOk = button("cmdOk", QStringLiteral("&OK"));
    cmdOk->setDefault(true);
    QPushButton* cmdCancel = button("cmdCancel", QStringLiteral("Ab&brechen"));
    QPushButton* cmdBgColor = button("cmdBgColor", QStringLiteral("Farbe &Hintergrund ..."));
    QPushButton* cmdSave = button("cmdSave", QStringLiteral("Einstellungen &speichern"));
    connect(cmdOk, &QPushButton::clicked, this, &FOptView::Ok);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdBgColor, &QPushButton::clicked, this, &FOptView::PickBackground);
    connect(cmdSave, &QPushButton::clicked, this, &FOptView::Save);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    buttons->addStretch(1);
    buttons->addWidget(cmdBgColor);
    buttons->addWidget(cmdSave);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addSpacing(12);
    layout->addLayout(buttons);

    // Fill runs last, after all the row arrays and the track-mark widgets exist.
    Fill();
}

void FOptView::Fill()
{
    const COptions::DialogValues v = options_.GetDialogValues();
    auto show = [&](int row, const COptions::Look& look) {
        lblBgColor_[row]->SetColor(look.color);
        // Every box gets the same background, v.bgColor, which Values and PickBackground rely on.
        lblBgColor_[row]->SetBackground(v.bgColor);
        chkVisible_[row]->setChecked(look.visible);
    };
    for (int row = 0; row < 4; ++row) show(row, v.tracks[row]);
    show(4, v.immos[0]);
    show(5, v.immos[1]);
    show(kGoodsRow, v.goods);
    cbTrackMarks_->setChecked(v.trackMarks);
    // set whether or not the box changed, so that the sample shows its state
    trackMarkSample_->ShowMarks(cbTrackMarks_->isChecked());
}

COptions::DialogValues FOptView::Values() const
{
    auto look = [&](int row) {
        // only the checked state counts as visible
        return COptions::Look{lblBgColor_[row]->Color(), chkVisible_[row]->checkState() == Qt::Checked};
    };
    COptions::DialogValues v;
    for (int row = 0; row < 4; ++row) v.tracks[row] = look(row);
    // immos[0] belongs to row 4 and immos[1] to row 5, in the same order Fill uses.
    v.immos = {look(4), look(5)};
    v.goods = look(kGoodsRow);
    // The background is read from box 0 only. That is enough because Fill and PickBackground
    // always give all seven boxes the same value.
    v.bgColor = lblBgColor_[0]->Background();
    v.trackMarks = cbTrackMarks_->checkState() == Qt::Checked;
    return v;
}

// at() throws std::out_of_range for a row outside 0 to 6 instead of reading past the array.
std::int32_t FOptView::SampleColor(int row) const { return lblBgColor_.at(row)->Color(); }
std::int32_t FOptView::BoxBackground(int row) const { return lblBgColor_.at(row)->Background(); }
bool FOptView::TrackMarksShown() const { return trackMarkSample_->MarksShown(); }

void FOptView::PickRowColor(int row)
{
    CategorySample* box = lblBgColor_.at(row);
    box->SetColor(PickColor(box->Color()));  // the colour passed in when cancelled
}

void FOptView::PickBackground()
{
    // The picker starts from the current background, and its result is set on all seven boxes so
    // that they stay equal.
    const std::int32_t color = PickColor(lblBgColor_[0]->Background());
    for (CategorySample* box : lblBgColor_) box->SetBackground(color);
}

void FOptView::Ok()
{
    // The values go into options_ and the dialog closes; nothing is redrawn here.
    options_.ApplyDialogValues(Values());
    accept();
}

bool FOptView::Save()
{
    // Save stores the values shown without changing options_, and the dialog stays open.
    if (COptions::SaveDialogValues(Values())) return true;
    ReportError("FOptView.cmdSave_Click", err::PathFileAccess, err::Description(err::PathFileAccess));
    return false;
}

COptions::ScopedAskUserHandler InstallViewOptionsDialog()
{
    // Each AskUser builds a new dialog for the options asked about and runs it modally. The result
    // of exec is not used, because Ok has already applied its values to the options.
    return COptions::ScopedAskUserHandler([](COptions& options) {
        FOptView dialog(options);
        dialog.exec();
    });
}

}  // namespace tavrik
