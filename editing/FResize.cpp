/*
 * FResize is the modal dialog that grows or shrinks the layout by whole metres at each of the four
 * edges, with a height and a colour for any added ground. Init hands it a CResizeInput, which
 * computes the new-size text, the checks and the final request. Until Init has run, UpdateNewSize
 * and CheckInput do nothing. Each edit of an edge field recomputes the sizes and calls the preview
 * callback. Ok checks the input, stores the accepted request and closes the dialog; the preview is
 * erased once, at the latest in the destructor.
 */
#include "editing/FResize.h"

#include "app/DialogParts.h"
#include "app/ShellServices.h"
#include "core/InputChecker.h"
#include "core/Messages.h"
#include "editing/NumberFieldFilter.h"
#include "model/RgbImage.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <exception>
#include <utility>

namespace tavrik {

namespace {

// The conversion passes the explicit length, so the whole byte string goes over, including any
// NUL.
QString Q(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

// The swatch colour until the user picks another.
constexpr PackedColor kStartColour = PackRgb(128, 128, 0);
const QColor kNavy(0, 0, 128);
const QColor kDarkRed(128, 0, 0);
const QColor kRed(255, 0, 0);
const QColor kHintBlue(0, 0, 192);
const QColor kWarnRed(192, 0, 0);

void SetTextColour(QLabel* label, const QColor& colour)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

}  // namespace

FResize::FResize(QWidget* owner, const std::string& mainCaption) : QDialog(owner)
{
    setObjectName("FResize");
    const QString caption = QStringLiteral("Anlagengrösse verändern");
    // Without a main caption, only the dialog's own title shows.
    setWindowTitle(mainCaption.empty() ? caption : Q(mainCaption) + QStringLiteral(" - ") + caption);
    setModal(true);

    // the parts are made in the order of the tab chain
    BuildPathField();
    // Three builders hand back layouts for ArrangeParts to place, while the other parts become
    // members that ArrangeParts reads. For this reason ArrangeParts must come after every Build
    // call.
    QLayout* currentSize = BuildCurrentSize();
    BuildHints();
    QLayout* rose = BuildCompassRose();
    QLayout* newSize = BuildNewSizeRow();
    BuildSelectionWarning();
    BuildNewTerrain();
    BuildButtons();
    ArrangeParts(currentSize, rose, newSize);
    // The signals are connected after every field holds its start text "0", so building the fields
    // raises no UpdateNewSize.
    ConnectSignals();
    setMinimumWidth(440);
}

void FResize::BuildPathField()
{
    txtAnlage_ = new QLineEdit(this);
    txtAnlage_->setObjectName("txtAnlage");
    // The field is read-only: it only names the layout being resized.
    txtAnlage_->setReadOnly(true);
}

QLayout* FResize::BuildCurrentSize()
{
    auto* size = new QGridLayout;
    size->addWidget(NamedLabel(QStringLiteral("Jetzige Größe der Anlage"), QStringLiteral("lblText0"), this), 0, 0,
                    1, 2);
    size->addWidget(NamedLabel(QStringLiteral("Breite:"), QStringLiteral("lblText1"), this), 1, 0);
    size->addWidget(lblWidth_ = NamedLabel({}, QStringLiteral("lblWidth"), this), 1, 1);
    size->addWidget(NamedLabel(QStringLiteral("Höhe:"), QStringLiteral("lblText2"), this), 2, 0);
    size->addWidget(lblHeight_ = NamedLabel({}, QStringLiteral("lblHeight"), this), 2, 1);
    auto* lblText6 = NamedLabel(QStringLiteral("Rasterweite ca."), QStringLiteral("lblText6"), this);
    lblText6->setToolTip(QStringLiteral("entspricht der Rasterdichte in Vantrel"));
    size->addWidget(lblText6, 3, 0);
    size->addWidget(lblExact_ = NamedLabel({}, QStringLiteral("lblExact"), this), 3, 1);
    // The value label shares the caption's tooltip.
    lblExact_->setToolTip(lblText6->toolTip());
    // Only the value labels are navy; UpdateNewSize copies this colour for an unchanged size.
    for (QLabel* value : {lblWidth_, lblHeight_, lblExact_}) SetTextColour(value, kNavy);
    return size;
}

void FResize::BuildHints()
{
    lblHinweis_[0] = NamedLabel(QStringLiteral("Geben Sie für jede Himmelsrichtung die Anzahl Meter ein, um die die "
                                               "Anlagengrösse jeweils verändert werden soll."),
                                QStringLiteral("lblHinweis0"), this);
    lblHinweis_[1] = NamedLabel(QStringLiteral("Positive Zahlen vergrössern die Anlage, negative verkleinern sie; "
                                               "abgeschnittene Gleise, Objekte etc. werden gelöscht."),
                                QStringLiteral("lblHinweis1"), this);
    // Word wrap lets the long hints follow the dialog's width.
    for (QLabel* hint : lblHinweis_) {
        hint->setWordWrap(true);
        SetTextColour(hint, kHintBlue);
    }
}

QLayout* FResize::BuildCompassRose()
{
    // north above, south below, west left, east right
    const char* arrowNames[] = {"imgArrow0", "imgArrow1", "imgArrow2", "imgArrow3"};
    const char* numberNames[] = {"txtNumber0", "txtNumber1", "txtNumber2", "txtNumber3"};
    // Index i names the same edge in tips, arrows, cells, imgArrow_ and txtNumber_: 0 is west, 1
    // north, 2 east and 3 south. Texts() passes the fields on in this order.
    const QString tips[] = {QStringLiteral("Westen"), QStringLiteral("Norden"), QStringLiteral("Osten"),
                            QStringLiteral("Süden")};
    const QStyle::StandardPixmap arrows[] = {QStyle::SP_ArrowLeft, QStyle::SP_ArrowUp, QStyle::SP_ArrowRight,
                                             QStyle::SP_ArrowDown};
    auto* rose = new QGridLayout;
    // Each pair is a row and column in a 3 by 3 grid: west (1,0), north (0,1), east (1,2), south
    // (2,1). The middle cell stays empty.
    const int cells[4][2] = {{1, 0}, {0, 1}, {1, 2}, {2, 1}};
    for (std::size_t i = 0; i < 4; ++i) {
        imgArrow_[i] = NamedLabel({}, QLatin1String(arrowNames[i]), this);
        imgArrow_[i]->setPixmap(style()->standardIcon(arrows[i]).pixmap(20, 20));
        imgArrow_[i]->setToolTip(tips[i]);
        // The filter lets a click on an arrow focus its field.
        imgArrow_[i]->installEventFilter(this);
        txtNumber_[i] = new QLineEdit(QStringLiteral("0"), this);
        txtNumber_[i]->setObjectName(numberNames[i]);
        txtNumber_[i]->setToolTip(imgArrow_[i]->toolTip());
        txtNumber_[i]->setAlignment(Qt::AlignRight);
        txtNumber_[i]->setMaximumWidth(70);
        // whole metres
        new NumberFieldFilter(txtNumber_[i], &CInputChecker::FilterInt);
        auto* cell = new QHBoxLayout;
        cell->addWidget(imgArrow_[i]);
        cell->addWidget(txtNumber_[i]);
        rose->addLayout(cell, cells[i][0], cells[i][1]);
    }
    return rose;
}

QLayout* FResize::BuildNewSizeRow()
{
    auto* newSize = new QHBoxLayout;
    newSize->addWidget(NamedLabel(QStringLiteral("neue Größe:"), QStringLiteral("lblText5"), this));
    // The stretch factor 1 gives the new-size text the rest of the row.
    newSize->addWidget(lblNewSize_ = NamedLabel({}, QStringLiteral("lblNewSize"), this), 1);
    SetTextColour(lblNewSize_, kNavy);
    return newSize;
}

void FResize::BuildSelectionWarning()
{
    lblWarnSel_ =
        NamedLabel(QStringLiteral("Achtung: Die derzeitige Objekt-Auswahl wird beim Verkleinern  aufgehoben!"),
                   QStringLiteral("lblWarnSel"), this);
    QFont bold = lblWarnSel_->font();
    bold.setBold(true);
    lblWarnSel_->setFont(bold);
    SetTextColour(lblWarnSel_, kWarnRed);
    lblWarnSel_->setWordWrap(true);
    // The warning stays hidden until UpdateNewSize finds a cut while a selection exists.
    lblWarnSel_->hide();
}

void FResize::BuildNewTerrain()
{
    fraDetails_ = new QGroupBox(QStringLiteral("neue Anlagenteile"), this);
    fraDetails_->setObjectName("fraDetails");
    auto* details = new QGridLayout(fraDetails_);
    details->addWidget(NamedLabel(QStringLiteral("Höhe (m):"), QStringLiteral("lblText7"), fraDetails_), 0, 0);
    txtHeight_ = new QLineEdit(QStringLiteral("0"), fraDetails_);
    txtHeight_->setObjectName("txtHeight");
    txtHeight_->setAlignment(Qt::AlignRight);
    txtHeight_->setMaximumWidth(70);
    // The height may have decimals, unlike the whole-metre edge fields.
    new NumberFieldFilter(txtHeight_, &CInputChecker::FilterReal);
    details->addWidget(txtHeight_, 0, 1);
    details->addWidget(lblLimits_ = NamedLabel({}, QStringLiteral("lblLimits"), fraDetails_), 0, 2);
    details->addWidget(NamedLabel(QStringLiteral("Farbe:"), QStringLiteral("lblText3"), fraDetails_), 1, 0);
    lblColor_ = NamedLabel({}, QStringLiteral("lblColor"), fraDetails_);
    lblColor_->setToolTip(QStringLiteral("Doppelklick ändert Farbe..."));
    // Auto-fill makes the label paint its palette's Window colour, which SetSwatch sets.
    lblColor_->setAutoFillBackground(true);
    lblColor_->setFrameShape(QFrame::Box);
    lblColor_->setMinimumSize(40, 20);
    lblColor_->installEventFilter(this);
    details->addWidget(lblColor_, 1, 1);
    cmdColor_ = NamedButton(QStringLiteral("..."), QStringLiteral("cmdColor"), fraDetails_);
    cmdColor_->setMaximumWidth(30);
    details->addWidget(cmdColor_, 1, 2, Qt::AlignLeft);
    // This also sets colour_, so Ok has a colour even when the user picks none.
    SetSwatch(kStartColour);
}

void FResize::BuildButtons()
{
    cmdOk_ = NamedButton(QStringLiteral("&OK"), QStringLiteral("cmdOk"), this, ButtonRole::Default);
    cmdCancel_ = NamedButton(QStringLiteral("Ab&brechen"), QStringLiteral("cmdCancel"), this);
}

void FResize::ArrangeParts(QLayout* currentSize, QLayout* rose, QLayout* newSize)
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(txtAnlage_);
    layout->addLayout(currentSize);
    for (QLabel* hint : lblHinweis_) layout->addWidget(hint);
    auto* roseRow = new QHBoxLayout;
    roseRow->addStretch();
    roseRow->addLayout(rose);
    roseRow->addStretch();
    layout->addLayout(roseRow);
    layout->addLayout(newSize);
    layout->addWidget(lblWarnSel_);
    layout->addWidget(fraDetails_);
    layout->addLayout(ButtonRow({cmdOk_, cmdCancel_}));
}

void FResize::ConnectSignals()
{
    for (QLineEdit* number : txtNumber_) connect(number, &QLineEdit::textChanged, this, &FResize::UpdateNewSize);
    connect(cmdColor_, &QPushButton::clicked, this, &FResize::PickSwatchColor);
    connect(cmdOk_, &QPushButton::clicked, this, &FResize::Ok);
    // Cancel leaves accepted_ and cancelled_ as they are; only Ok changes them.
    connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);
}

FResize::~FResize()
{
    // unloading, whichever way the dialog was left: no strips stay behind
    ErasePreview();
}

void FResize::Init(const std::string& path, double density, std::int32_t extX, std::int32_t extY, bool hasSelection,
                   Preview preview, std::int32_t heightMinCm, std::int32_t heightMaxCm)
{
    // The heights are passed in centimetres; the input object also makes the limits text.
    input_ = std::make_unique<CResizeInput>(density, extX, extY, heightMinCm, heightMaxCm);
    preview_ = std::move(preview);
    hasSelection_ = hasSelection;
    const QString text = Q(path);
    txtAnlage_->setText(text);
    // the end of a long path is what tells layouts apart
    txtAnlage_->setCursorPosition(static_cast<int>(text.size()));
    lblWidth_->setText(Q(input_->WidthText()));
    lblHeight_->setText(Q(input_->HeightText()));
    lblExact_->setText(Q(input_->ExactText()));
    lblLimits_->setText(Q(input_->LimitsText()));
    // Shows the size for the fields' current texts and draws the first preview.
    UpdateNewSize();
}

EdgeTexts FResize::Texts() const
{
    EdgeTexts texts;
    // These are the raw field texts; parsing and checking belong to CResizeInput.
    for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = txtNumber_[i]->text().toStdString();
    return texts;
}

void FResize::UpdateNewSize()
{
    // Fields edited before Init have nothing to compute with.
    if (!input_) return;
    const ResizeSizes sizes = input_->Sizes(Texts());
    lblNewSize_->setText(Q(sizes.text));
    QFont font = lblNewSize_->font();
    font.setBold(sizes.any);
    lblNewSize_->setFont(font);
    switch (sizes.tone) {
    // Unchanged takes the colour of the current-size labels; the other two tones mark a change and
    // a size that is too small.
    case ResizeSizes::Tone::Unchanged: SetTextColour(lblNewSize_, lblExact_->palette().color(QPalette::WindowText)); break;
    case ResizeSizes::Tone::Changed: SetTextColour(lblNewSize_, kDarkRed); break;
    case ResizeSizes::Tone::TooSmall: SetTextColour(lblNewSize_, kRed); break;
    }
    // The warning shows only when a selection exists and an edge is cut.
    lblWarnSel_->setVisible(hasSelection_ && sizes.cut);
    // The false marks a live update, not the final erase.
    if (preview_) preview_(shown_, sizes.Changes(), false);
}

bool FResize::CheckInput()
{
    if (!input_) return false;
    try {
        std::string height = txtHeight_->text().toStdString();
        const std::optional<ResizeInputFault> fault = input_->Check(Texts(), height);
        // Check may rewrite the height text; the field is set only when that text actually
        // changed.
        if (height != txtHeight_->text().toStdString()) txtHeight_->setText(Q(height));
        if (!fault) return true;
        MsgError(fault->message);
        QLineEdit* field = nullptr;
        // Fields 0 to 3 are the edge fields in rose order and kHeightField is the height field;
        // any other value moves the focus nowhere.
        if (fault->field >= 0 && fault->field < 4) field = txtNumber_[static_cast<std::size_t>(fault->field)];
        if (fault->field == ResizeInputFault::kHeightField) field = txtHeight_;
        if (field) field->setFocus();
        return false;
    } catch (const std::exception& e) {
        // Any exception counts as bad input and goes to the error report.
        ReportError("CheckInput", e);
        return false;
    }
}

void FResize::Ok()
{
    if (!CheckInput()) return;
    // The request is built from the same texts that CheckInput has just passed, together with the
    // swatch colour.
    accepted_ = input_->Accept(Texts(), txtHeight_->text().toStdString(), colour_);
    cancelled_ = false;
    accept();
}

// std::exchange clears preview_ before the call, so a second erase, such as the destructor's, does
// nothing, and UpdateNewSize stops previewing.
void FResize::ErasePreview()
{
    // once: the dialog is used for one resize, and an unloaded dialog
    // draws on the plan no more
    if (Preview preview = std::exchange(preview_, nullptr)) preview(shown_, EdgeChanges{}, true);
}

std::optional<ResizeRequest> FResize::Request() const
{
    // Nothing is returned while cancelled_ is set; Ok clears it just before accept().
    if (cancelled_) return std::nullopt;
    return accepted_;
}

// Gives the same values as Request, split into separate outputs and read from accepted_ whatever
// the dialog's outcome.
void FResize::getNumbers(std::int32_t& left, std::int32_t& top, std::int32_t& right, std::int32_t& bottom,
                         std::int32_t& newHeight, std::int32_t& newColor) const
{
    left = accepted_.edges[kEdgeWest];
    top = accepted_.edges[kEdgeNorth];
    right = accepted_.edges[kEdgeEast];
    bottom = accepted_.edges[kEdgeSouth];
    newHeight = accepted_.heightCm;
    newColor = accepted_.colour;
}

// The picker starts from the current swatch colour.
void FResize::PickSwatchColor() { SetSwatch(PickColor(colour_)); }

void FResize::SetSwatch(PackedColor colour)
{
    colour_ = colour;
    QPalette p = lblColor_->palette();
    // The PackedColor is split into its three channels for Qt.
    p.setColor(QPalette::Window, QColor(RedOf(colour), GreenOf(colour), BlueOf(colour)));
    lblColor_->setPalette(p);
}

bool FResize::eventFilter(QObject* watched, QEvent* event)
{
    for (std::size_t i = 0; i < imgArrow_.size(); ++i) {
        // A press on arrow i moves the focus to edge field i and is consumed.
        if (watched == imgArrow_[i] && event->type() == QEvent::MouseButtonPress) {
            txtNumber_[i]->setFocus();
            return true;
        }
    }
    // Double-clicking the swatch does the same as the "..." button.
    if (watched == lblColor_ && event->type() == QEvent::MouseButtonDblClick) {
        PickSwatchColor();
        return true;
    }
    // All other events take their usual path.
    return QDialog::eventFilter(watched, event);
}

}  // namespace tavrik
