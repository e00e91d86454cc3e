/*
 * Builds the settings dialog's single page and connects its buttons. The constructor fills the
 * line edit through LoadEntries, Browse may replace the text with a chosen folder, and OK runs
 * SaveEntries. SaveEntries writes the trimmed text under the section and key below, or deletes
 * that key when the text is empty. The dialog closes only when SaveEntries returns true, so a
 * failed store leaves it open with the text as typed.
 */
#include "app/FOptSettings.h"

#include "app/ShellServices.h"
#include "core/Errors.h"
#include "core/Messages.h"
#include "core/Settings.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tavrik {

namespace {
// Section and key of the stored folder; SaveEntries writes and deletes under this same pair.
constexpr const char* kSection = "Settings";
constexpr const char* kKey = "PathAnlagen";
}  // namespace

// errPrefix_ goes in front of the method name in error reports, so the report from SaveEntries is
// tagged "FOptSettings.SaveEntries".
FOptSettings::FOptSettings(QWidget* owner) : QDialog(owner), errPrefix_("FOptSettings.")
{
    setWindowTitle(QStringLiteral("Einstellungen"));

    tabMain_ = new QTabWidget(this);
    tabMain_->setObjectName("tabMain");
    auto* page = new QWidget(tabMain_);
    page->setObjectName("fraMain0");

    auto* lbl0 = new QLabel(QStringLiteral("Name des Verzeichnis, das die Anlagen enthält."), page);
    lbl0->setObjectName("lblOptions0");
    txtAnlagenPath_ = new QLineEdit(page);
    txtAnlagenPath_->setObjectName("txtAnlagenPath");
    cmdAnlagenPath_ = new QPushButton(QStringLiteral("Durchsuchen..."), page);
    cmdAnlagenPath_->setObjectName("cmdAnlagenPath");
    // With autoDefault off, the browse button does not become the default button when it has
    // focus, so Return keeps going to OK.
    cmdAnlagenPath_->setAutoDefault(false);
    auto* lbl1 = new QLabel(
        QStringLiteral("In diesem Verzeichnis beginnt die Suche, wenn Sie 'Anlage öffnen...' aufrufen."), page);
    lbl1->setObjectName("lblOptions1");
    lbl1->setWordWrap(true);
    auto* lbl2 = new QLabel(QStringLiteral("Wenn Sie den Eintrag löschen, ist ab sofort wieder das "
                                           "Vantrel-Anlagen Verzeichnis das Standardverzeichnis."),
                            page);
    lbl2->setObjectName("lblOptions2");
    lbl2->setWordWrap(true);

    auto* grid = new QGridLayout(page);
    grid->addWidget(lbl0, 0, 0, 1, 2);
    grid->addWidget(txtAnlagenPath_, 1, 0);
    grid->addWidget(cmdAnlagenPath_, 1, 1);
    grid->addWidget(lbl1, 2, 0, 1, 2);
    grid->addWidget(lbl2, 3, 0, 1, 2);
    // The empty row 4 takes the spare height, which keeps the texts at the top; column 0 gives the
    // line edit all the width the button leaves.
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(0, 1);
    tabMain_->addTab(page, QStringLiteral("Anlagen-Verzeichnis"));

    auto* buttons = new QDialogButtonBox(this);
    auto* cmdOk = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    cmdOk->setObjectName("cmdOk");
    cmdOk->setDefault(true);
    auto* cmdCancel = buttons->addButton(QStringLiteral("Ab&brechen"), QDialogButtonBox::RejectRole);
    cmdCancel->setObjectName("cmdCancel");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabMain_, 1);
    layout->addWidget(buttons);
    resize(520, 260);

    connect(cmdAnlagenPath_, &QPushButton::clicked, this, &FOptSettings::Browse);
    connect(cmdOk, &QPushButton::clicked, this, &FOptSettings::Ok);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    // LoadEntries runs last because it writes into txtAnlagenPath_, which must exist by then.
    LoadEntries();
}

void FOptSettings::LoadEntries() { txtAnlagenPath_->setText(QString::fromStdString(GetAnlagenPath())); }

void FOptSettings::Browse()
{
    const std::string folder =
        DirPicker(txtAnlagenPath_->text().toStdString(), "Wählen Sie das Verzeichnis, das die Anlagen enthält.");
    // An empty answer from DirPicker leaves the typed text as it was.
    if (!folder.empty()) txtAnlagenPath_->setText(QString::fromStdString(folder));
}

bool FOptSettings::SaveEntries()
{
    const std::string text = txtAnlagenPath_->text().trimmed().toStdString();
    // The text is trimmed first, so a text of only blanks counts as empty and removes the key.
    // DeleteReg's result is passed on unchanged, so a failed delete also keeps the dialog open.
    if (text.empty()) return DeleteReg(kSection, kKey);  // a failure is reported there
    if (SaveReg(kSection, kKey, text)) return true;
    // Only a failed write is reported here, with the PathFileAccess code and its description.
    ReportError(errPrefix_ + "SaveEntries", err::PathFileAccess, err::Description(err::PathFileAccess));
    return false;
}

void FOptSettings::Ok()
{
    // When the store fails, the dialog stays open and keeps what the user typed.
    if (SaveEntries()) accept();
}

}  // namespace tavrik
