#pragma once
// The track-style and electrification dialogs over a layout window core: a
// resource folder with a small track-style catalogue, the start-up values
// that point at it, the German locale for texts and sorting, and the layouts
// of the core's tests.
//
// Catalogue, track system 1 ("GLEISE"): 5 "Zebra", 7 "Übergang", 12 "Gleis
// Beton", 34 "Gleis Holz", 40 "ubahn", 41 "Ähre", 123 "apfel"; track system 2
// ("Schienen"): 300 "Rasengleis"; systems 3 and 4 have none.
#include "core/Settings.h"
#include "platform/WindowFit.h"
#include "model/ObjectTexte.h"
#include "tests/layoutcore/CoreFixture.h"
#include "tests/layoutcore/GleisToolLayouts.h"
#include "tests/support/TempFolder.h"
#include "track/Gleis.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QListWidget>
#include <QLocale>
#include <QPixmap>
#include <QScreen>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

namespace tavrik::test {

namespace fs = std::filesystem;

class GleisToolsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedStartup_ = Startup();
        savedLocale_ = QLocale();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // names as the simulator's track-style files store them, in Windows-1252
        const std::pair<const char*, const char*> gleise[] = {
            {"5", "Zebra"}, {"7", "\xDC" "bergang"}, {"12", "Gleis Beton"}, {"34", "Gleis Holz"},
            {"40", "ubahn"}, {"41", "\xC4" "hre"},   {"123", "apfel"}};
        for (const auto& [id, name] : gleise) Style("GLEISE", id, name);
        Style("Schienen", "300", "Rasengleis");
        fs::create_directories(dir.Path() / "Res" / "Gleisstile" / "Strassen");
        fs::create_directories(dir.Path() / "Res" / "Gleisstile" / "Sonstiges");
        Startup().gtDirectory = (dir.Path() / "Programm").string();
        Startup().gtResBase = (dir.Path() / "Res").string();
        Startup().gbNoResBase = false;
        Startup().gbNoGleisstile = false;
        ResetObjectTexte();
        ASSERT_TRUE(ObjectTexte().InitGleisstile());
    }
    void TearDown() override
    {
        ResetObjectTexte();
        Startup() = savedStartup_;
        QLocale::setDefault(savedLocale_);
    }

    void Style(const char* folder, const char* id, const char* name) const
    {
        dir.Write(fs::path("Res") / "Gleisstile" / folder / (std::string("s") + id + ".def"),
                  std::string("[GLEIS_STIL]\r\nNAME=") + name + "\r\nID_CODE=" + id + "\r\n");
    }

    // Loads the layout and selects the tracks (system, id).
    void LoadAndSelect(const std::string& xml, const std::vector<std::pair<int, int>>& selected)
    {
        ASSERT_TRUE(f.Load(xml)) << f.platform.loadLog.Text();
        for (const auto& [system, id] : selected) {
            auto track = f.Track(system, id);
            ASSERT_TRUE(track) << system << "/" << id;
            f.core.Selection().Add(track);
        }
    }

    // A main window shown with its frame near the screen's bottom right
    // corner, where a dialog placed at its corner would stick out.
    void ShowOwnerNearTheCorner()
    {
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        owner.resize(400, 300);
        owner.move(available.bottomRight() - QPoint(120, 90));
        owner.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    }
    // Shows the dialog and checks it lies wholly on the screen, placed at
    // the owner's frame corner as far as the screen allows.
    void ExpectOnTheScreenAtTheOwnersCorner(QWidget& dialog)
    {
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        const QRect frame = dialog.frameGeometry();
        // the test screen can be smaller than the dialog: then its top left
        // corner stays on the screen, so that the title bar can be reached
        const QRect expected = KeptInside(QRect(owner.frameGeometry().topLeft(), frame.size()), available);
        EXPECT_LE((frame.topLeft() - expected.topLeft()).manhattanLength(), 20)
            << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height() << " on "
            << available.width() << "x" << available.height();
        EXPECT_TRUE(available.contains(frame.topLeft()));
    }

    TempFolder dir;
    CoreFixture f;
    QWidget owner;

private:
    StartupEnvironment savedStartup_;
    QLocale savedLocale_;
};

// The texts of a list in its order.
inline QStringList Texts(const QListWidget& list)
{
    QStringList out;
    for (int row = 0; row < list.count(); ++row) out.push_back(list.item(row)->text());
    return out;
}

// Chooses the entry with that item data as a click would; fails the test when
// the list has none.
inline void Choose(QListWidget& list, int data)
{
    for (int row = 0; row < list.count(); ++row) {
        if (list.item(row)->data(Qt::UserRole).toInt() != data) continue;
        list.setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
        return;
    }
    ADD_FAILURE() << "no entry with item data " << data << " in " << list.objectName().toStdString();
}

// Runs `whileOpen` as soon as a modal dialog is shown, then closes whatever
// modal dialog is still open.
inline void WhenModal(std::function<void(QWidget&)> whileOpen)
{
    QTimer::singleShot(0, [whileOpen = std::move(whileOpen)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            ADD_FAILURE() << "no modal dialog is open";
            return;
        }
        whileOpen(*modal);
        if (QWidget* still = QApplication::activeModalWidget()) still->close();
    });
}

// Saves a picture of the widget as <name>.png in the test program's folder,
// for looking at what the user sees.
inline void Grab(QWidget& widget, const QString& name)
{
    widget.grab().save(QDir::currentPath() + QStringLiteral("/") + name + QStringLiteral(".png"));
}

}  // namespace tavrik::test
