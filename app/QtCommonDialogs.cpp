/*
 * Implements the common-dialog interface with Qt dialogs, each run modally over the active window;
 * every method answers nullopt when the user cancels. CommonDialogs() hands out the process-wide
 * implementation. That is the Qt one, unless a ScopedCommonDialogs has put another in place for
 * its lifetime. Scopes nest, because each one restores the implementation it replaced.
 */
#include "app/QtCommonDialogs.h"

#include "app/FDirPicker.h"
#include "model/RgbImage.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>

namespace tavrik {

namespace {

QString Q(const std::string& utf8) { return QString::fromStdString(utf8); }

ICommonDialogs*& Current()
{
    // The function-local statics create one Qt instance on first use, independent of the order in
    // which other files are initialised.
    static QtCommonDialogs qt;
    static ICommonDialogs* current = &qt;
    return current;
}

}  // namespace

ICommonDialogs& CommonDialogs() { return *Current(); }

ScopedCommonDialogs::ScopedCommonDialogs(ICommonDialogs& dialogs) : saved_(Current()) { Current() = &dialogs; }
ScopedCommonDialogs::~ScopedCommonDialogs() { Current() = saved_; }

std::optional<std::string> QtCommonDialogs::OpenFile(const std::string& title, const std::string& folder,
                                                     const std::string& filter)
{
    QFileDialog dialog(QApplication::activeWindow(), Q(title), Q(folder), Q(filter));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::ReadOnly, false);
    // An accepted dialog that names no file is also answered as cancelled.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().constFirst().toStdString();
}

std::optional<std::string> QtCommonDialogs::SaveFile(const std::string& folder, const std::string& filter,
                                                     const std::string& defaultSuffix)
{
    QFileDialog dialog(QApplication::activeWindow(), QString(), Q(folder), Q(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(Q(defaultSuffix));
    // With this option off, the dialog asks before an existing file is returned.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().constFirst().toStdString();
}

std::optional<std::int32_t> QtCommonDialogs::PickColor(std::int32_t color)
{
    // The packed colour is split into its channels with the model's helpers, and the chosen colour
    // is packed back the same way.
    const QColor initial(RedOf(color), GreenOf(color), BlueOf(color));
    // the full dialog with the custom colours, the colour passed in preset
    const QColor chosen = QColorDialog::getColor(initial, QApplication::activeWindow());
    if (!chosen.isValid()) return std::nullopt;
    return PackRgb(chosen.red(), chosen.green(), chosen.blue());
}

std::optional<std::string> QtCommonDialogs::PickFolder(const std::string& start, const std::string& hint)
{
    FDirPicker dialog(QApplication::activeWindow());
    dialog.SetHint(Q(hint));
    if (!start.empty()) dialog.SetFolder(Q(start));  // a folder that does not exist keeps the lists where they are
    dialog.exec();
    if (dialog.Cancel()) return std::nullopt;
    return dialog.gtPath().toStdString();
}

}  // namespace tavrik
