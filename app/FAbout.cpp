/*
 * Builds the about dialog and starts the system-information program. The constructor creates
 * labels, pictures and buttons and lays them out: a picture column on the left and a text column
 * on the right, with the button box below. Two hidden pictures are tied to labels by the dialog's
 * own eventFilter: each shows while a mouse button is held on its label. The Systeminfo button
 * looks up the program's path in the registry through Services(); when no program is found or it
 * fails to start, a plain message is shown.
 */
#include "app/FAbout.h"

#include "app/FMain.h"
#include "app/Pictures.h"
#include "core/FormatMsg.h"
#include "core/Messages.h"
#include "core/Services.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>

#ifndef TAVRIK_VERSION_MAJOR
// Used when the build passes no version numbers, so VersionText then shows 0.0.0.
#define TAVRIK_VERSION_MAJOR 0
#define TAVRIK_VERSION_MINOR 0
#define TAVRIK_VERSION_PATCH 0
#endif

namespace tavrik {

namespace {

// Converts UTF-8 text (FormatMsg results, registry values) to QString.
QString Q(const std::string& utf8) { return QString::fromStdString(utf8); }

// A sunken horizontal rule. Every rule gets the same object name, so a lookup by name finds
// whichever one it meets first.
QFrame* Line(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setObjectName("Line1");
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

}  // namespace

QString FAbout::VersionText()
{
    // The three numbers fill %1, %2 and %3 in order. For example, 1, 2 and 3 give "Version:
    // 1.2.3".
    return Q(FormatMsg("Version: %1.%2.%3", {TAVRIK_VERSION_MAJOR, TAVRIK_VERSION_MINOR, TAVRIK_VERSION_PATCH}));
}

QString FAbout::WarningText()
{
    // FormatMsg expands the %m marker. Any CR LF pair in the result becomes a single LF, so the
    // label breaks the line once rather than showing a stray character.
    return Q(FormatMsg("Beachten Sie, daß alle Annahmen über den Aufbau "
                       "der Anlagen-Dateien auf Beobachtungen und Gerüchten beruhen!%m"
                       "Sicherheitskopien der mit diesem Tool bearbeiteten Dateien "
                       "werden daher wärmstens empfohlen..."))
        .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

FAbout::FAbout(QWidget* owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("Info"));

    picIcon_ = new QLabel(this);
    picIcon_->setObjectName("picIcon");
    // Uses the main window's icon when a main window exists, so the dialog shows the icon
    // currently in use. Without one, for example in a test without FMain, it falls back to the
    // program icon.
    const QIcon icon = MainWindow() ? MainWindow()->windowIcon() : ProgramIcon();
    picIcon_->setPixmap(icon.pixmap(48, 48));
    // Mouse presses on this label go through eventFilter, which shows and hides the tavrik
    // picture.
    picIcon_->installEventFilter(this);

    imgTavrik_ = new QLabel(this);
    imgTavrik_->setObjectName("imgTavrik");
    imgTavrik_->setPixmap(TavrikPicture());
    // Stays hidden until eventFilter shows it while the mouse is pressed on the icon.
    imgTavrik_->hide();

    auto* lblTitle = new QLabel(QStringLiteral("Tavrik"), this);
    lblTitle->setObjectName("lblTitle");
    QFont big = lblTitle->font();
    // The title is drawn 1.8 times the dialog's font size and bold. For example, 9 pt becomes 16.2
    // pt.
    big.setPointSizeF(big.pointSizeF() * 1.8);
    big.setBold(true);
    lblTitle->setFont(big);
    auto* lblVersion = new QLabel(VersionText(), this);
    lblVersion->setObjectName("lblVersion");
    auto* lblDescription = new QLabel(
        QStringLiteral("Tavrik bearbeitet Anlagen des Modellbahn-Simulators Vantrel in großen Mengen: "
                       "Gleise, Immobilien und Güter auf dem Plan auswählen, verschieben, drehen und mit "
                       "allem löschen, was von ihnen abhängt, die Anlage vergrößern oder verkleinern, "
                       "Gleisstile, Elektrifizierung, Signale, Kontakte, Kameras und Fahrpläne. Was Tavrik "
                       "nicht versteht, schreibt es unverändert zurück."),
        this);
    lblDescription->setObjectName("lblDescription");
    lblDescription->setWordWrap(true);
    auto* image1 = new QLabel(this);
    image1->setObjectName("Image1");
    image1->setPixmap(Image1Picture());
    image1->setToolTip(QStringLiteral("Hi, I'm Tavrik..."));

    lblQuillo_ = new QLabel(QStringLiteral("Erstellt von Quillo"), this);
    lblQuillo_->setObjectName("lblQuillo");
    lblQuillo_->installEventFilter(this);
    imgQuillo_ = new QLabel(this);
    imgQuillo_->setObjectName("imgQuillo");
    imgQuillo_->setPixmap(QuilloPicture());
    imgQuillo_->hide();

    auto* lblWarning = new QLabel(WarningText(), this);
    lblWarning->setObjectName("lblWarning");
    lblWarning->setWordWrap(true);

    auto* buttons = new QDialogButtonBox(this);
    auto* cmdOk = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    cmdOk->setObjectName("cmdOk");
    cmdOk->setDefault(true);
    auto* cmdSysInfo = buttons->addButton(QStringLiteral("&Systeminfo..."), QDialogButtonBox::ActionRole);
    cmdSysInfo->setObjectName("cmdSysInfo");
    // Without this, Enter would press Systeminfo whenever it has the focus. With it, Enter always
    // goes to OK.
    cmdSysInfo->setAutoDefault(false);

    auto* pictures = new QVBoxLayout;
    pictures->addWidget(picIcon_, 0, Qt::AlignHCenter);
    pictures->addWidget(imgTavrik_, 0, Qt::AlignHCenter);
    pictures->addWidget(image1, 0, Qt::AlignHCenter);
    pictures->addWidget(imgQuillo_, 0, Qt::AlignHCenter);
    // The stretch keeps the pictures at the top, so the space freed by a hidden picture stays
    // below them.
    pictures->addStretch(1);

    auto* texts = new QVBoxLayout;
    texts->addWidget(lblTitle);
    texts->addWidget(lblVersion);
    texts->addWidget(lblQuillo_);
    texts->addWidget(Line(this));
    texts->addWidget(lblDescription);
    texts->addWidget(Line(this));
    texts->addWidget(lblWarning);
    texts->addStretch(1);

    auto* top = new QHBoxLayout;
    top->addLayout(pictures);
    // Only the text column takes extra width when the dialog grows.
    top->addLayout(texts, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(buttons);
    resize(520, 360);

    connect(cmdOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdSysInfo, &QPushButton::clicked, this, &FAbout::StartSysInfo);
}

// Handles only the two labels registered in the constructor. A press shows the picture belonging
// to that label and a release hides it again.
bool FAbout::eventFilter(QObject* watched, QEvent* event)
{
    QLabel* picture = watched == picIcon_ ? imgTavrik_ : watched == lblQuillo_ ? imgQuillo_ : nullptr;
    if (picture) {
        if (event->type() == QEvent::MouseButtonPress) picture->show();
        if (event->type() == QEvent::MouseButtonRelease) picture->hide();
    }
    // The event is passed on rather than consumed, so the labels still get their normal mouse
    // handling.
    return QDialog::eventFilter(watched, event);
}

bool FAbout::GetKeyValue(const std::string& keyName, const std::string& valueName, std::string& value)
{
    // Cleared first, so the value is empty whenever the result is False or the registry value is
    // not text.
    value.clear();
    const auto v = Services().registry->Query(RegRoot::LocalMachine, keyName, valueName);
    if (!v) return false;
    if (v->kind == RegValue::Kind::Text) {
        value = v->text;
        // Registry text can carry its terminating NUL. One trailing NUL is dropped so the path can
        // be used as a file name.
        if (!value.empty() && value.back() == '\0') value.pop_back();
    }
    return true;
}

void FAbout::StartSysInfo()
{
    std::string program;
    std::string folder;
    // The first key gives the program's full path. Only when that key is missing is the second
    // key's folder tried, with the executable's name appended. The folder is used only if that
    // file exists.
    if (!GetKeyValue("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH", program) &&
        GetKeyValue("SOFTWARE\\Microsoft\\Shared Tools Location", "MSINFO", folder)) {
        const QString candidate = Q(folder) + QStringLiteral("/MSINFO32.EXE");
        if (QFileInfo(candidate).isFile()) program = candidate.toStdString();
    }
    // A value found but not text leaves program empty, and so does a missing file. Both cases, and
    // a failed start, end in the message below.
    if (!program.empty() && QProcess::startDetached(Q(program), {})) return;
    Services().messages->Plain("Systeminformationen sind momentan nicht verfügbar");
}

}  // namespace tavrik
