/*
 * Runs a folder chooser dialog with a combo box of volume roots and a list of folders. OpenFolder
 * is the single place that changes the opened folder: it stores current_, selects the matching
 * volume and refills the list. The list holds the path down from the volume root plus the
 * subfolders of the opened folder. Choosing a list item or a volume leads into OpenFolder. The
 * settingDrive_ flag marks combo-box changes made by the code, so DriveChanged reacts only to the
 * user's own choice. OK copies the opened folder to gtPath_.
 */
#include "app/FDirPicker.h"

#include "core/Messages.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStorageInfo>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace tavrik {

namespace {

// Makes a path absolute against the current folder and removes ".", ".." and doubled separators.
// All comparisons use paths in this form.
QString Clean(const QString& folder) { return QDir::cleanPath(QDir(folder).absolutePath()); }

// `folder` lies in or below `root` (whole names only: "/home2" is not below "/home").
bool IsBelow(const QString& folder, const QString& root)
{
    // The root contains every absolute path. Appending '/' to it would give "//", which no cleaned
    // path starts with.
    if (root == QLatin1String("/")) return folder.startsWith(u'/');
    return folder == root || folder.startsWith(root + u'/');
}

}  // namespace

FDirPicker::FDirPicker(QWidget* owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("Auswahl Verzeichnis"));

    lblHinweis_ = new QLabel(this);
    lblHinweis_->setObjectName("lblHinweis");
    lblHinweis_->setWordWrap(true);
    cbDrive_ = new QComboBox(this);
    cbDrive_->setObjectName("cbDrive");
    lblFolder_ = new QLabel(this);
    lblFolder_->setObjectName("lblFolder");
    lblFolder_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lbDir_ = new QListWidget(this);
    lbDir_->setObjectName("lbDir");

    auto* buttons = new QDialogButtonBox(this);
    cmdOk_ = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    cmdOk_->setObjectName("cmdOk");
    cmdOk_->setDefault(false);
    // Enter in the folder list activates the item. If OK were a default button, Enter would close
    // the dialog instead of opening the folder.
    cmdOk_->setAutoDefault(false);  // Enter in the folder list opens a folder
    cmdCancel_ = buttons->addButton(QStringLiteral("Ab&brechen"), QDialogButtonBox::RejectRole);
    cmdCancel_->setObjectName("cmdCancel");
    cmdCancel_->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblHinweis_);
    layout->addWidget(cbDrive_);
    layout->addWidget(lblFolder_);
    layout->addWidget(lbDir_, 1);
    layout->addWidget(buttons);
    resize(420, 460);

    connect(cmdOk_, &QPushButton::clicked, this, &FDirPicker::Accept);
    connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(lbDir_, &QListWidget::itemActivated, this, &FDirPicker::ItemActivated);
    // Every index change reaches DriveChanged, including changes made by clear, addItems and
    // setCurrentIndex. The settingDrive_ flag lets DriveChanged ignore those.
    connect(cbDrive_, &QComboBox::currentIndexChanged, this, &FDirPicker::DriveChanged);

    // The volumes must be filled before SetFolder, because OpenFolder looks up the volume of the
    // folder. At this point current_ is still empty, so SetDrives selects nothing.
    SetDrives(MountedVolumes());
    // If the current working folder is missing or unreadable, the dialog starts at the filesystem
    // root.
    if (!SetFolder(QDir::currentPath())) SetFolder(QDir::rootPath());
}

void FDirPicker::SetHint(const QString& hint) { lblHinweis_->setText(hint); }

QStringList FDirPicker::MountedVolumes()
{
    // "/" is always offered and stays first. Only the entries after it are sorted.
    QStringList roots{QStringLiteral("/")};
    static const QStringList kSystem = {QStringLiteral("/proc"), QStringLiteral("/sys"), QStringLiteral("/dev"),
                                        QStringLiteral("/run")};
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
        // Skips invalid volumes and volumes reporting no size, such as pseudo filesystems.
        if (!v.isValid() || v.bytesTotal() <= 0) continue;
        const QString root = v.rootPath();
        // Skips mount points in or below the system trees. For example, "/run/user/1000" is below
        // "/run" and is skipped.
        if (std::any_of(kSystem.begin(), kSystem.end(), [&](const QString& s) { return IsBelow(root, s); })) continue;
        if (!roots.contains(root)) roots.push_back(root);
    }
    std::sort(roots.begin() + 1, roots.end());
    return roots;
}

void FDirPicker::SetDrives(const QStringList& roots)
{
    // Clearing and refilling the box fires currentIndexChanged. The flag keeps DriveChanged from
    // opening those roots.
    settingDrive_ = true;
    cbDrive_->clear();
    cbDrive_->addItems(roots);
    settingDrive_ = false;
    // Once a folder is open, the box selects the new volume that holds it, or nothing (-1) when no
    // root matches.
    if (!current_.isEmpty()) SelectDrive(DriveIndexOf(current_));
}

// Chooses the longest root that contains the folder. With roots "/" and "/home" and folder
// "/home/a", both match, and "/home" wins with 5 characters against 1. The result is -1 when no
// root matches.
int FDirPicker::DriveIndexOf(const QString& folder) const
{
    int best = -1;
    qsizetype bestLength = -1;
    for (int i = 0; i < cbDrive_->count(); ++i) {
        const QString root = Clean(cbDrive_->itemText(i));
        if (IsBelow(folder, root) && root.size() > bestLength) {
            best = i;
            bestLength = root.size();
        }
    }
    return best;
}

void FDirPicker::SelectDrive(int index)
{
    settingDrive_ = true;
    cbDrive_->setCurrentIndex(index);
    settingDrive_ = false;
}

bool FDirPicker::SetFolder(const QString& folder)
{
    const QFileInfo info(folder);
    // An empty string is rejected before QFileInfo, so it never stands for the current folder. On
    // failure, current_ and both lists keep their state.
    if (folder.isEmpty() || !info.isDir() || !info.isReadable()) return false;
    OpenFolder(folder);
    return true;
}

void FDirPicker::OpenFolder(const QString& folder)
{
    current_ = Clean(folder);
    SelectDrive(DriveIndexOf(current_));
    lblFolder_->setText(QDir::toNativeSeparators(current_));

    // The way from the volume's root down to the opened folder, then its
    // subfolders one step further in.
    lbDir_->clear();
    const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirClosedIcon);
    const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
    QStringList way;
    // Walks upward from the opened folder, putting each folder in front of the list. It stops at
    // the selected volume's root, at the filesystem root, or when cdUp fails. For example, with
    // volume "/home" and folder "/home/a/b", the result is "/home", "/home/a", "/home/a/b".
    for (QDir d(current_);; ) {
        way.prepend(d.absolutePath());
        const int drive = cbDrive_->currentIndex();
        if (d.isRoot() || (drive >= 0 && Clean(d.absolutePath()) == Clean(cbDrive_->itemText(drive)))) break;
        if (!d.cdUp()) break;
    }
    int depth = 0;
    for (const QString& step : way) {
        // The first entry shows the whole root path in native form. Deeper entries show their own
        // name, indented two spaces per level.
        const QString name = depth == 0 ? QDir::toNativeSeparators(step) : QFileInfo(step).fileName();
        auto* item = new QListWidgetItem(openIcon, QString(depth * 2, u' ') + name, lbDir_);
        item->setData(Qt::UserRole, step);
        // Only the opened folder is bold and current. An Enter on it opens it again.
        if (step == current_) {
            QFont bold = item->font();
            bold.setBold(true);
            item->setFont(bold);
            lbDir_->setCurrentItem(item);
        }
        ++depth;
    }
    // Subfolders are listed one level deeper than the opened folder and sorted by name regardless
    // of case. Hidden folders are not included, because the filter omits QDir::Hidden.
    const QStringList subs =
        QDir(current_).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& sub : subs) {
        auto* item = new QListWidgetItem(closedIcon, QString(depth * 2, u' ') + sub, lbDir_);
        // Each item stores its full path in UserRole, which is what ItemActivated opens.
        item->setData(Qt::UserRole, QDir(current_).filePath(sub));
    }
}

void FDirPicker::ItemActivated(QListWidgetItem* item)
{
    if (!item) return;
    const QString folder = item->data(Qt::UserRole).toString();
    if (!SetFolder(folder)) MsgError("Sorry, aber das Verzeichnis " + folder.toStdString() + " ist nicht lesbar!");
}

void FDirPicker::DriveChanged(int index)
{
    // Ignores changes made through SelectDrive or SetDrives, and an index of -1 from an empty box.
    if (settingDrive_ || index < 0) return;
    const QString root = cbDrive_->itemText(index);
    const QFileInfo info(root);
    if (!info.isDir() || !info.isReadable() || !QDir(root).exists()) {
        MsgError("Sorry, aber Laufwerk " + root.toStdString() + " ist nicht verfügbar!");
        // Goes back to the volume of the folder still open, so the box and the list stay
        // consistent.
        SelectDrive(DriveIndexOf(current_));
        return;
    }
    // A new volume always opens at its root, not at the folder last visited there.
    OpenFolder(root);
}

void FDirPicker::Accept()
{
    // Copies the opened folder, not the highlighted item. Both are set before accept() so a caller
    // reading them after exec() sees the result.
    gtPath_ = current_;
    cancel_ = false;
    accept();
}

}  // namespace tavrik
