/*
 * Backs the program's message boxes, settings and locale queries with Qt. Every message box goes
 * through one builder that titles it with the program title, parents it to the active window,
 * shows plain text with normalised line breaks, and labels Yes and No in German. Settings live in
 * an INI file that each call opens with its own QSettings, using section/key as the key.
 * QtPlatformServices holds one service of each kind and passes their addresses to scope_, leaving
 * two slots null.
 */
#include "platform/QtServices.h"

#include "core/Messages.h"
#include "platform/WindowFit.h"

#include <QApplication>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStringList>

namespace tavrik {

namespace {

QString Q(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }
std::string U(const QString& s) { return s.toStdString(); }

const QString& Title()
{
    // Built once on first use and shared by every box and by the default settings file name.
    static const QString title = QString::fromUtf8(kProgramTitle.data(), static_cast<qsizetype>(kProgramTitle.size()));
    return title;
}

QMessageBox::StandardButton Show(QMessageBox::Icon icon, const std::string& text, QMessageBox::StandardButtons buttons,
                                 QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, Title(), DisplayText(text), buttons, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);  // "<Anlage>" is a name, not markup
    box.setDefaultButton(defaultButton);
    if (QAbstractButton* yes = box.button(QMessageBox::Yes)) yes->setText(QStringLiteral("&Ja"));
    if (QAbstractButton* no = box.button(QMessageBox::No)) no->setText(QStringLiteral("&Nein"));
    // a short text ("Läuft schon...") would cut the caption off
    FitCaption(box);
    // exec() returns the standard button that was clicked, so the cast gives Yes or No for
    // Question.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

// Section "Plan" and key "Width" give "Plan/Width", which QSettings stores as key Width under
// group [Plan].
QString SettingsKey(const std::string& section, const std::string& key) { return Q(section) + u'/' + Q(key); }

}  // namespace

QString DisplayText(const std::string& utf8)
{
    QString s = Q(utf8);
    // CRLF is replaced first, then any lone CR, so "a\r\nb" becomes one break rather than two.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(u'\r', u'\n');
    return s;
}

void QtMessageBoxes::Critical(const std::string& text) { Show(QMessageBox::Critical, text, QMessageBox::Ok, QMessageBox::Ok); }

void QtMessageBoxes::Information(const std::string& text)
{
    Show(QMessageBox::Information, text, QMessageBox::Ok, QMessageBox::Ok);
}

bool QtMessageBoxes::Question(const std::string& text)
{
    return Show(QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) ==
           QMessageBox::Yes;
}

void QtMessageBoxes::Plain(const std::string& text) { Show(QMessageBox::NoIcon, text, QMessageBox::Ok, QMessageBox::Ok); }

void QtMessageBoxes::Beep() { QApplication::beep(); }

// Each operation opens the file anew (Qt keeps the parsed file cached), so
// that the status of a failed write belongs to that operation alone.
QtSettingsStore::QtSettingsStore()
    : file_(QSettings(QSettings::IniFormat, QSettings::UserScope, Title(), Title()).fileName())
{
}

QtSettingsStore::QtSettingsStore(const QString& iniFile) : file_(iniFile) {}

std::optional<std::string> QtSettingsStore::Get(const std::string& section, const std::string& key)
{
    QSettings s(file_, QSettings::IniFormat);
    const QVariant v = s.value(SettingsKey(section, key));
    // A missing key gives an invalid QVariant, which keeps it apart from a stored empty string.
    if (!v.isValid()) return std::nullopt;
    // an entry edited by hand as a list ("a, b" unquoted) is read as a list
    if (v.typeId() == QMetaType::QStringList) return U(v.toStringList().join(u','));
    return U(v.toString());
}

bool QtSettingsStore::Save(const std::string& section, const std::string& key, const std::string& value)
{
    QSettings s(file_, QSettings::IniFormat);
    s.setValue(SettingsKey(section, key), Q(value));
    s.sync();
    // sync() writes the file now; a failed write shows only in status(), so false means the value
    // may not be on disk.
    return s.status() == QSettings::NoError;
}

ISettingsStore::DeleteResult QtSettingsStore::Delete(const std::string& section, const std::string& key)
{
    QSettings s(file_, QSettings::IniFormat);
    const QString k = SettingsKey(section, key);
    // Missing is decided before remove, so removing an absent key is never reported as Deleted.
    if (!s.contains(k)) return DeleteResult::Missing;
    s.remove(k);
    s.sync();
    return s.status() == QSettings::NoError ? DeleteResult::Deleted : DeleteResult::Failed;
}

// The system locale's characters as UTF-8, so a separator may take more than one byte.
std::string QtLocale::DecimalSeparator() { return U(QLocale::system().decimalPoint()); }
std::string QtLocale::GroupSeparator() { return U(QLocale::system().groupSeparator()); }

QtPlatformServices::QtPlatformServices() : scope_(&messages, &settings, nullptr, &locale, nullptr) {}

}  // namespace tavrik
