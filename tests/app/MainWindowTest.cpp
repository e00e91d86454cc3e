/*
 * Exercises the main window shell through the ShellTest fixture, whose scripted file and colour
 * dialogs, recorded message boxes and settings store stand in for the user and the platform.
 * Layout windows come from a scripted factory that records each one in script.created; a null
 * entry there means that window was closed and deleted. An open runs from the menu, the recent
 * list or the command line, through the window's Init, and on to the recent list and every
 * window's file menu. A close is checked to ask every window before any of them closes.
 * ProcessDeferred runs before windows are counted after a close or a failed open.
 */
#include "app/FMain.h"

#include "app/Mru.h"
#include "app/ShellServices.h"
#include "core/Settings.h"
#include "core/StringPack.h"
#include "tests/app/AppTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QUrl>

#include <gtest/gtest.h>

#include <filesystem>

namespace tavrik::test {
namespace {

// Menu-bar texts in order, mnemonics included; used to see whose menus currently own the bar.
std::vector<QString> MenuTitles(QMenuBar* bar)
{
    std::vector<QString> out;
    for (QAction* a : bar->actions()) out.push_back(a->text());
    return out;
}

// File names of the open layout windows, in the order main holds them.
std::vector<std::string> Filenames(const FMain& main)
{
    std::vector<std::string> out;
    for (IAnlageWindow* w : main.Anlagen()) out.push_back(w->Filename());
    return out;
}

using MainWindowTest = ShellTest;

TEST_F(MainWindowTest, AFailedInitLeavesNoWindowAndNoRecentEntry)
{
    const std::string bad = MakeFile("kaputt.anl3");
    // Init succeeds for every path except the bad one, so only this open fails.
    script.init = [&](const std::string& path) { return path != bad; };
    FMain main;
    dialogs.files = {bad};
    main.mnuFileOpen_Click();
    ProcessDeferred();

    ASSERT_EQ(dialogs.requests.size(), 1u);
    EXPECT_EQ(dialogs.requests[0].title, "Anlagendatei auswählen");
    EXPECT_EQ(dialogs.requests[0].filter, "Vantrel Anlagen (*.anl3);;Alle Dateien (*)");
    ASSERT_EQ(script.created.size(), 1u);
    EXPECT_EQ(script.created[0], nullptr);  // closed and deleted again
    EXPECT_TRUE(main.Anlagen().empty());
    EXPECT_TRUE(main.MdiArea()->subWindowList().isEmpty());
    // A failed open adds nothing to the recent list, neither in memory nor under the MruFile1 key.
    EXPECT_EQ(Mru().Count(), 0);
    EXPECT_EQ(platform.settings.Get("Settings", "MruFile1"), std::nullopt);

    dialogs.files = {std::nullopt};  // cancelled: nothing happens
    main.mnuFileOpen_Click();
    // No file chosen means no factory call, so the count of created windows stays at one.
    EXPECT_EQ(script.created.size(), 1u);
}

// The program always installs the layout window; a build that forgot it must
// not pretend to the user that the file is at fault.
TEST_F(MainWindowTest, WithoutAWindowFactoryNothingOpensAndNoBoxIsShown)
{
    const std::string file = MakeFile("a.anl3");
    // The factory is null for the lifetime of this object; the open must then fail without showing
    // the missing-file box.
    const FMain::ScopedWindowFactory none(nullptr);
    FMain main;
    dialogs.files = {file};
    main.mnuFileOpen_Click();
    ProcessDeferred();

    EXPECT_TRUE(main.Anlagen().empty());
    EXPECT_TRUE(main.MdiArea()->subWindowList().isEmpty());
    EXPECT_TRUE(platform.messages.shown.empty());
    EXPECT_EQ(Mru().Count(), 0);
}

TEST_F(MainWindowTest, OneFileTwiceGivesTwoWindowsAndOneRecentEntry)
{
    const std::string a = MakeFile("a.anl3"), b = MakeFile("b.anl3");
    FMain main;
    // The dialog answers a, b and a to the three opens in turn.
    dialogs.files = {a, b, a};
    for (int i = 0; i < 3; ++i) main.mnuFileOpen_Click();

    // Opening a file that is already open still gives a new window. The recent list only moves a
    // back to the front, so it holds two entries.
    EXPECT_EQ(Filenames(main), (std::vector<std::string>{a, b, a}));
    EXPECT_EQ(main.MdiArea()->subWindowList().size(), 3);
    ASSERT_EQ(Mru().Count(), 2);
    EXPECT_EQ(Mru().Item(1), a);
    EXPECT_EQ(Mru().Item(2), b);
    // every window's file menu shows the list
    for (auto& w : script.created) {
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->MruMenu().items.size(), 9u);
        EXPECT_TRUE(w->MruMenu().separator->isVisible());
        EXPECT_EQ(w->MruMenu().items[0]->text(), QString::fromStdString("&1 " + a));
        EXPECT_TRUE(w->MruMenu().items[1]->isVisible());
        EXPECT_FALSE(w->MruMenu().items[2]->isVisible());
    }
}

TEST_F(MainWindowTest, AVanishedRecentFileIsReportedAndKept)
{
    const std::string a = MakeFile("a.anl3");
    FMain main;
    ASSERT_TRUE(main.Anlagen().empty());
    dialogs.files = {a};
    main.mnuFileOpen_Click();
    ASSERT_EQ(main.Anlagen().size(), 1u);
    // Deleting the file behind recent entry 1 sends OpenMru down the missing-file path.
    ASSERT_TRUE(QFile::remove(QString::fromStdString(a)));

    main.OpenMru(1);
    EXPECT_EQ(main.Anlagen().size(), 1u);
    ASSERT_EQ(platform.messages.shown.size(), 1u);
    EXPECT_EQ(platform.messages.shown[0].icon, RecordingMessages::Icon::Critical);
    EXPECT_EQ(platform.messages.shown[0].text, "Sorry,\r\naber ich kann die Datei\r\n\r\n" + a + "\r\n\r\nnicht finden...");
    // The box names the file, but the entry stays in the list.
    EXPECT_EQ(Mru().Count(), 1);

    main.OpenMru(5);  // no such entry: the same message with an empty name
    EXPECT_EQ(platform.messages.shown.size(), 2u);
}

TEST_F(MainWindowTest, TheRecentEntryOpensFromAnyWindowsMenu)
{
    const std::string a = MakeFile("a.anl3"), b = MakeFile("b.anl3");
    FMain main;
    dialogs.files = {a, b};
    main.mnuFileOpen_Click();
    main.mnuFileOpen_Click();
    ASSERT_EQ(script.created.size(), 2u);
    // After opening a then b, the list reads b, a. Triggering slot 2 from a layout window's own
    // menu opens a in main and moves a to the front.
    script.created[0]->MruMenu().items[1]->trigger();  // "&2 a"
    EXPECT_EQ(Filenames(main), (std::vector<std::string>{a, b, a}));
    EXPECT_EQ(Mru().Item(1), a);
    // Now a is first, so the main window's second slot names b.
    main.MruMenu().items[1]->trigger();  // "&2 b" from the main window
    EXPECT_EQ(main.Anlagen().back()->Filename(), b);
}

TEST_F(MainWindowTest, TheActiveLayoutWindowsMenusTakeTheMenuBar)
{
    const std::string a = MakeFile("a.anl3");
    FMain main;
    main.show();
    // With no layout window open, the bar shows the main window's three menus.
    EXPECT_EQ(MenuTitles(main.menuBar()), (std::vector<QString>{"&Datei", "&Optionen", "&Hilfe"}));
    dialogs.files = {a};
    main.mnuFileOpen_Click();
    QMdiSubWindow* sub = main.MdiArea()->subWindowList().value(0);
    ASSERT_NE(sub, nullptr);
    // An active layout window replaces them with its own menus; once it is closed and deleted, the
    // main menus come back.
    main.MdiArea()->setActiveSubWindow(sub);
    EXPECT_EQ(MenuTitles(main.menuBar()), (std::vector<QString>{"&Datei", "&Anlage"}));
    sub->close();
    ProcessDeferred();
    EXPECT_TRUE(main.Anlagen().empty());
    EXPECT_EQ(MenuTitles(main.menuBar()), (std::vector<QString>{"&Datei", "&Optionen", "&Hilfe"}));
}

TEST_F(MainWindowTest, CloseIsAllOrNothing)
{
    FMain main;
    main.show();
    const std::vector<std::string> files = {MakeFile("1.anl3"), MakeFile("2.anl3"), MakeFile("3.anl3")};
    main.ProcessParams({QString::fromStdString(files[0]), QString::fromStdString(files[1]),
                        QString::fromStdString(files[2])});
    ASSERT_EQ(main.Anlagen().size(), 3u);
    ASSERT_EQ(script.created.size(), 3u);

    // the second keeps its changes: nothing closes, the geometry is stored all the same
    script.created[1]->refuseClose = true;
    // close() returns false when any window refuses. The first two windows were each asked once,
    // and no window closed.
    EXPECT_FALSE(main.close());
    ProcessDeferred();
    EXPECT_EQ(main.Anlagen().size(), 3u);
    EXPECT_EQ(main.MdiArea()->subWindowList().size(), 3);
    EXPECT_EQ(script.created[0]->queries, 1);
    EXPECT_EQ(script.created[1]->queries, 1);
    // The geometry is written even though the close was refused.
    EXPECT_EQ(platform.settings.Get("MainWindow", "Maximized"), "0");
    EXPECT_TRUE(platform.settings.Get("MainWindow", "w").has_value());
    // The pools remain while the main window stays open.
    EXPECT_TRUE(PoolsExist());

    // a window that loads or closes: refused without asking anyone
    script.created[1]->refuseClose = false;
    script.created[2]->busy = true;
    EXPECT_FALSE(main.close());
    // queries stays at 1: a busy window stops the close before any window is asked.
    EXPECT_EQ(script.created[0]->queries, 1);
    EXPECT_EQ(main.Anlagen().size(), 3u);

    // all agree: all close, each asked once, and the pools go
    script.created[2]->busy = false;
    EXPECT_TRUE(main.close());
    ProcessDeferred();
    EXPECT_TRUE(main.Anlagen().empty());
    // Every slot is null, so each window was deleted, and only after that are the pools gone.
    for (auto& w : script.created) EXPECT_EQ(w, nullptr);
    EXPECT_FALSE(PoolsExist());
}

TEST_F(MainWindowTest, CommandLineNamesAreTakenAsTheShellSplitThem)
{
    // The current directory is switched to the test folder so relative names resolve against it;
    // it is restored before the windows are counted.
    const QString cwd = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(Dir())));
    const std::string here = QDir::currentPath().toStdString();
    struct Case {
        QString arg;
        std::string name;
    };
    // Each argument is one name exactly as the shell split it. Spaces, quotes and tabs are kept,
    // relative names get the current directory in front with '..' resolved, and an empty argument
    // stays empty.
    const Case cases[] = {
        {"Anlage 1.anl3", here + "/Anlage 1.anl3"},
        {"\"zitiert\".anl3", here + "/\"zitiert\".anl3"},
        {"a\"b c\"", here + "/a\"b c\""},
        {"", ""},
        {"/abs/x.anl3", "/abs/x.anl3"},
        {"sub/../y.anl3", here + "/y.anl3"},
        {"\tTab.anl3", here + "/\tTab.anl3"},
    };
    QStringList args;
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        args << c.arg;
        expected.push_back(c.name);
    }
    EXPECT_EQ(FMain::CommandLineNames(args), expected);

    // every name goes to a window's Init; the empty one fails there
    FMain main;
    // The empty name still gets a window whose Init fails, so two windows are created but only one
    // stays.
    main.ProcessParams({"", "Anlage 1.anl3"});
    QDir::setCurrent(cwd);
    ProcessDeferred();
    ASSERT_EQ(script.created.size(), 2u);
    EXPECT_EQ(script.created[0], nullptr);
    EXPECT_EQ(Filenames(main), (std::vector<std::string>{here + "/Anlage 1.anl3"}));
}

TEST_F(MainWindowTest, CheckAnlageNotOpenComparesResolvedPaths)
{
    namespace fs = std::filesystem;
    const std::string a = MakeFile("a.anl3");
    fs::create_directory(Dir() + "/sub");
    fs::create_symlink(a, Dir() + "/link.anl3");
    FMain main;
    main.ProcessParams({QString::fromStdString(a)});
    ASSERT_EQ(main.Anlagen().size(), 1u);

    const QString cwd = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(Dir())));
    struct Case {
        std::string path;
        bool free;
    };
    // A name counts as taken when it resolves to an open window's file after relative parts, '..'
    // and symlinks are resolved. A taken name also shows one box, while a free name shows none.
    const Case cases[] = {
        {a, false},
        {"a.anl3", false},
        {"./sub/../a.anl3", false},
        {Dir() + "/link.anl3", false},
        {Dir() + "/A.anl3", true},  // letter case counts
        {Dir() + "/neu.anl3", true},
        {"", true},
    };
    for (const Case& c : cases) {
        platform.messages.shown.clear();
        EXPECT_EQ(CheckAnlageNotOpen(c.path), c.free) << c.path;
        EXPECT_EQ(platform.messages.shown.size(), c.free ? 0u : 1u) << c.path;
    }
    QDir::setCurrent(cwd);
    platform.messages.shown.clear();
    // With the directory restored, the absolute path still reports the same open layout and shows
    // the save-as text.
    CheckAnlageNotOpen(a);
    ASSERT_EQ(platform.messages.shown.size(), 1u);
    EXPECT_EQ(platform.messages.shown[0].text,
              "Sorry, aber die Anlage\r\n" + a +
                  "\r\nwird gerade von Tavrik bearbeitet!\r\n\r\nSie kann deshalb nicht mit "
                  ">Anlage speichern unter...< überschrieben werden!");
}

TEST_F(MainWindowTest, SaveDialogFiltersFollowTheExtension)
{
    struct Case {
        std::string extension;
        std::string filter;
        std::string suffix;
    };
    // The filter and default suffix follow the extension. Three known extensions get named
    // filters, an empty one gets all files, and any other gets a generic '<ext>-Dateien' filter,
    // matched case-sensitively.
    const Case cases[] = {
        {".anl3", "Vantrel Anlagen (*.anl3)", "anl3"},
        {".zlx", "Tavrik Gruppen (*.zlx)", "zlx"},
        {".bmp", "Bitmaps (*.bmp)", "bmp"},
        {"", "Alle Dateien (*)", ""},
        {".txt", ".txt-Dateien (*.txt)", "txt"},
        {".ANL3", ".ANL3-Dateien (*.ANL3)", "ANL3"},  // compared exactly
    };
    for (const Case& c : cases) {
        dialogs.requests.clear();
        // Each round the dialog is cancelled, which makes AskSaveFileName return an empty string
        // while the request is still recorded.
        dialogs.files = {std::nullopt};
        EXPECT_EQ(AskSaveFileName("/start", c.extension), "") << c.extension;  // cancelled
        ASSERT_EQ(dialogs.requests.size(), 1u);
        EXPECT_EQ(dialogs.requests[0].kind, ScriptedDialogs::Kind::Save);
        EXPECT_EQ(dialogs.requests[0].filter, c.filter) << c.extension;
        EXPECT_EQ(dialogs.requests[0].suffix, c.suffix) << c.extension;
        EXPECT_EQ(dialogs.requests[0].folder, "/start");
    }
    dialogs.files = {"/x/neu.anl3"};
    EXPECT_EQ(AskSaveFileName("/start", ".anl3"), "/x/neu.anl3");

    // the colour dialog answers the colour passed in when cancelled
    dialogs.colors = {std::nullopt, 255};
    EXPECT_EQ(PickColor(65280), 65280);
    EXPECT_EQ(PickColor(65280), 255);
}

TEST_F(MainWindowTest, GeometryIsStoredInTwipsAndRestored)
{
    {
        FMain main;
        main.show();
        main.move(120, 80);
        main.resize(700, 500);
        ASSERT_TRUE(main.close());
    }
    // A fresh window serves only to read the logical DPI of the same screen, which converts pixels
    // to the stored twips.
    const double dpiX = FMain().logicalDpiX();  // the same screen
    // Twips are px*1440/dpi, rounded; at 96 dpi, 700 px gives 10500.
    auto twips = [&](int px) { return std::to_string(std::lround(px * 1440.0 / dpiX)); };
    EXPECT_EQ(platform.settings.Get("MainWindow", "w"), twips(700));
    EXPECT_EQ(platform.settings.Get("MainWindow", "Maximized"), "0");
    {
        FMain again;
        EXPECT_EQ(again.size(), QSize(700, 500));
    }

    // minimised: only "Maximized" is written
    platform.settings.Save("MainWindow", "x", "42");
    {
        FMain main;
        main.show();
        main.setWindowState(Qt::WindowMinimized);
        ASSERT_TRUE(main.close());
    }
    EXPECT_EQ(platform.settings.Get("MainWindow", "x"), "42");
    EXPECT_EQ(platform.settings.Get("MainWindow", "Maximized"), "0");

    // maximised: "1", the normal geometry stays
    platform.settings.Save("MainWindow", "Maximized", "1");
    {
        FMain main;
        // A stored '1' opens the window maximised; closing it then writes '1' again and keeps the
        // normal-state x.
        EXPECT_TRUE(main.windowState() & Qt::WindowMaximized);
        main.show();
        ASSERT_TRUE(main.close());
    }
    EXPECT_EQ(platform.settings.Get("MainWindow", "Maximized"), "1");
    EXPECT_EQ(platform.settings.Get("MainWindow", "x"), "42");
}

TEST_F(MainWindowTest, HelpDocumentsOpenFromTheProgramFolder)
{
    // For this scope the program folder is the test directory. The opener is replaced by a
    // recorder whose return value says whether a program accepted the file.
    const FMain::ScopedProgramFolder folder(QString::fromStdString(Dir()));
    MakeFile("WasIsNeu.txt");
    MakeFile("LIESMICH");
    std::vector<QUrl> opened;
    bool answer = false;
    const FMain::ScopedDocumentOpener opener([&](const QUrl& url) {
        opened.push_back(url);
        return answer;
    });
    FMain main;
    struct Case {
        QString name;
        bool opens;
        std::string message;  // empty: none
    };
    // A missing file gives the not-found box. An existing file the opener refuses gives a box
    // naming its extension, which is empty for LIESMICH. An accepted open gives no box and one URL
    // for the file in the program folder.
    const Case cases[] = {
        {"KurzAnleitung.pdf", false, "Sorry,\r\naber ich kann die Datei\r\n\r\n" + Dir() + "/KurzAnleitung.pdf\r\n\r\nnicht finden..."},
        {"WasIsNeu.txt", false,
         "Sorry, aber die Datei\r\n\r\n" + Dir() +
             "/WasIsNeu.txt\r\n\r\nkann nicht angezeigt werden,\r\nweil auf Ihrem Rechner kein Programm für die "
             "Dateiendung '.txt' zuständig ist."},
        {"LIESMICH", false,
         "Sorry, aber die Datei\r\n\r\n" + Dir() +
             "/LIESMICH\r\n\r\nkann nicht angezeigt werden,\r\nweil auf Ihrem Rechner kein Programm für die "
             "Dateiendung '' zuständig ist."},
        {"WasIsNeu.txt", true, ""},
    };
    for (const Case& c : cases) {
        platform.messages.shown.clear();
        opened.clear();
        answer = c.opens;
        main.ShowFile(c.name);
        if (c.message.empty()) {
            EXPECT_TRUE(platform.messages.shown.empty()) << c.name.toStdString();
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_EQ(opened[0], QUrl::fromLocalFile(QString::fromStdString(Dir()) + "/" + c.name));
        } else {
            ASSERT_EQ(platform.messages.shown.size(), 1u) << c.name.toStdString();
            EXPECT_EQ(platform.messages.shown[0].icon, RecordingMessages::Icon::Critical);
            EXPECT_EQ(platform.messages.shown[0].text, c.message);
        }
    }
}

TEST_F(MainWindowTest, ArrangeChildrenByMode)
{
    FMain main;
    main.resize(900, 700);
    main.show();
    QStringList names;
    for (int i = 0; i < 3; ++i) names << QString::fromStdString(MakeFile(std::to_string(i) + ".anl3"));
    main.ProcessParams(names);
    const QList<QMdiSubWindow*> subs = main.MdiArea()->subWindowList();
    ASSERT_EQ(subs.size(), 3);
    // Positions are compared against the MDI viewport, the area the children are laid out in.
    const QRect area = main.MdiArea()->viewport()->rect();

    main.ArrangeChildren(1);  // one above the other, full width, the height shared
    int top = 0;
    for (QMdiSubWindow* s : subs) {
        EXPECT_EQ(s->x(), 0);
        EXPECT_EQ(s->width(), area.width());
        EXPECT_EQ(s->y(), top);
        top += s->height();
    }
    // The three heights add up exactly to the viewport height, so no pixel row is lost to
    // rounding.
    EXPECT_EQ(top, area.height());

    main.ArrangeChildren(2);  // side by side
    int left = 0;
    for (QMdiSubWindow* s : subs) {
        EXPECT_EQ(s->y(), 0);
        EXPECT_EQ(s->height(), area.height());
        EXPECT_EQ(s->x(), left);
        left += s->width();
    }
    // Likewise the widths fill the viewport exactly.
    EXPECT_EQ(left, area.width());

    const QList<QRect> before = {subs[0]->geometry(), subs[1]->geometry(), subs[2]->geometry()};
    main.ArrangeChildren(5);  // nothing
    EXPECT_EQ((QList<QRect>{subs[0]->geometry(), subs[1]->geometry(), subs[2]->geometry()}), before);

    main.ArrangeChildren(4);  // all minimised
    for (QMdiSubWindow* s : subs) EXPECT_TRUE(s->isMinimized());
    // Every window sits on the bottom edge, and the second starts right after the first with no
    // gap.
    main.ArrangeChildren(3);  // in a row along the bottom
    EXPECT_EQ(subs[0]->x(), 0);
    for (QMdiSubWindow* s : subs) EXPECT_EQ(s->geometry().bottom(), area.bottom());
    EXPECT_EQ(subs[1]->x(), subs[0]->geometry().right() + 1);

    // Cascading minimised windows is not checked. Once two windows are restored, a second cascade
    // gives them different positions.
    main.ArrangeChildren(0);  // cascade: each one further in
    subs[0]->showNormal();
    subs[1]->showNormal();
    main.ArrangeChildren(0);
    EXPECT_NE(subs[0]->pos(), subs[1]->pos());
}

TEST_F(MainWindowTest, ViewOptionsRedrawEveryWindow)
{
    FMain main;
    main.ProcessParams({QString::fromStdString(MakeFile("a.anl3")), QString::fromStdString(MakeFile("b.anl3"))});
    main.OptionPlan();  // the fixture installs no dialog: the redraw follows whatever its outcome
    ASSERT_EQ(script.created.size(), 2u);
    // Each window is redrawn exactly once.
    EXPECT_EQ(script.created[0]->draws, 1);
    EXPECT_EQ(script.created[1]->draws, 1);
}

// What the user sees: the main window with two recently-used files.
TEST_F(MainWindowTest, PictureOfTheMainWindowWithTwoRecentFiles)
{
    // The last name added goes first. The '&' in it has to appear doubled in the menu text so that
    // Qt shows it literally instead of as a mnemonic.
    const std::string a = MakeFile("Bahnhof Süd.anl3"), b = MakeFile("Hafen & Kai.anl3");
    Mru().Add(a);
    Mru().Add(b);
    FMain main;
    main.resize(640, 420);
    main.show();
    EXPECT_EQ(main.windowTitle(), QStringLiteral("Tavrik"));
    EXPECT_EQ(MenuTitles(main.menuBar()), (std::vector<QString>{"&Datei", "&Optionen", "&Hilfe"}));

    QMenu* file = main.MruMenu().menu;
    std::vector<QString> entries;
    for (QAction* a2 : file->actions())
        if (a2->isVisible()) entries.push_back(a2->isSeparator() ? QStringLiteral("-") : a2->text());
    EXPECT_EQ(entries, (std::vector<QString>{"Anlage öffnen...", "-", QString::fromStdString("&1 " + b).replace("& Kai", "&& Kai"),
                                             QString::fromStdString("&2 " + a), "-", "Ende"}));
    EXPECT_EQ(file->actions().front()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    auto* view = main.findChild<QAction*>("mnuOptionView");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->shortcut(), QKeySequence(Qt::Key_F8));

    // Screenshots go to the working directory. The menu is popped up and events are processed so
    // that it is painted before the grab.
    EXPECT_TRUE(main.grab().save("FMain.png"));
    file->popup(main.mapToGlobal(QPoint(10, 30)));
    QApplication::processEvents();
    EXPECT_TRUE(file->grab().save("FMain-Datei.png"));
    file->hide();
}

}  // namespace
}  // namespace tavrik::test
