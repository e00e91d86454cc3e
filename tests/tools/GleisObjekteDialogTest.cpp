// The dialog of track-side objects: the list of models with their counts and
// ticks, the full-path switch, OK only while something is ticked, and how the
// layout window's command releases through the core.
#include "layoutcore/FormAnlageCore.h"
#include "layoutcore/ops/GleisObjekte.h"
#include "scenery/Immobilie.h"
#include "tests/layoutcore/EraserFixture.h"
#include "tests/support/WidgetChild.h"
#include "tools/GleisObjekteDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace tavrik;
using namespace tavrik::test;

namespace {

// Collects the item texts top to bottom.
QStringList Texts(const QListWidget& list)
{
    QStringList texts;
    for (int i = 0; i < list.count(); ++i) texts << list.item(i)->text();
    return texts;
}

// Collects, per row, whether the item is ticked.
QList<bool> Ticks(const QListWidget& list)
{
    QList<bool> ticks;
    for (int i = 0; i < list.count(); ++i) ticks << (list.item(i)->checkState() == Qt::Checked);
    return ticks;
}

// Four additions name three models, with Lokschuppen added twice. The list is expected to show it
// once, with count 2, unticked.
CGleisObjekte Models()
{
    CGleisObjekte objects;
    objects.Add(R"(Gleisobjekte\Zug\Lokschuppen.gsb)", false);
    objects.Add(R"(Gleisobjekte\Zug\Lokschuppen.gsb)", true);
    objects.Add("Bockkran.gsb", true);
    objects.Add(R"(Gleisobjekte\Bahnsteig.gsb)", true);
    return objects;
}

TEST(GleisObjekteDialog, ModelsSortedWithCountsAndTheirTicks)
{
    CGleisObjekte objects = Models();
    FGleisObjekte d;
    d.Init("/Anlagen/Bahnhof.anl3", objects);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Gleisbegleitende Objekte"));
    EXPECT_EQ(Child<QLineEdit>(d, "txtAnlage")->text(), QStringLiteral("/Anlagen/Bahnhof.anl3"));
    EXPECT_TRUE(Child<QLabel>(d, "lblHinweis1")->text().contains(QStringLiteral("nicht mehr befahrbar!\nSie sind")));
    EXPECT_EQ(Child<QCheckBox>(d, "chkFullPath")->text(), QStringLiteral("ganzen Pfad anzeigen"));
    EXPECT_EQ(Child<QPushButton>(d, "cmdCancel")->text(), QStringLiteral("Ab&brechen"));

    // The list is sorted by the shown name, and a model without a folder is shown whole. No row is
    // current, and the dialog counts as cancelled until OK.
    auto& list = *Child<QListWidget>(d, "lbObjects");
    // a name without a backslash is shown whole
    EXPECT_EQ(Texts(list), (QStringList{"Bahnsteig.gsb -- (1)", "Bockkran.gsb -- (1)", "Lokschuppen.gsb -- (2)"}));
    EXPECT_EQ(Ticks(list), (QList<bool>{true, true, false}));
    EXPECT_EQ(list.currentRow(), -1);
    EXPECT_TRUE(d.Cancelled());

    // the full path, and back: the ticks live in the list of models
    list.item(0)->setCheckState(Qt::Unchecked);
    list.item(2)->setCheckState(Qt::Checked);
    Child<QCheckBox>(d, "chkFullPath")->setChecked(true);
    EXPECT_EQ(Texts(list), (QStringList{"Bockkran.gsb -- (1)", R"(Gleisobjekte\Bahnsteig.gsb -- (1))",
                                        R"(Gleisobjekte\Zug\Lokschuppen.gsb -- (2))"}));
    EXPECT_EQ(Ticks(list), (QList<bool>{true, false, true}));
    // Back on short names, the ticks set before the switch are still there, and they have been
    // written into objects.
    Child<QCheckBox>(d, "chkFullPath")->setChecked(false);
    EXPECT_EQ(Ticks(list), (QList<bool>{false, true, true}));
    EXPECT_FALSE(objects.Selected(3));
    EXPECT_TRUE(objects.Selected(1));
}

TEST(GleisObjekteDialog, OkOnlyWhileSomethingIsTicked)
{
    // A single unticked model: OK follows whether any row is ticked. A dialog with no models keeps
    // OK off.
    CGleisObjekte objects;
    objects.Add("a.gsb", false);
    FGleisObjekte d;
    d.Init("/x.anl3", objects);
    auto* ok = Child<QPushButton>(d, "cmdOk");
    auto& list = *Child<QListWidget>(d, "lbObjects");
    EXPECT_FALSE(ok->isEnabled());
    list.item(0)->setCheckState(Qt::Checked);
    EXPECT_TRUE(ok->isEnabled());
    list.item(0)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(ok->isEnabled());

    CGleisObjekte none;
    FGleisObjekte empty;
    empty.Init("/x.anl3", none);
    EXPECT_FALSE(Child<QPushButton>(empty, "cmdOk")->isEnabled());
}

// Builds an Immobile element for the given model name and extra attributes, with its frame at 0,0.
std::string Immo(const std::string& model, const std::string& attrs)
{
    return "<Immobile gsbname=\"" + model + "\"" + attrs + ">" + FrameXml(0, 0) + "</Immobile>";
}

// Holds one track in system 1, a collector with that track, one object tied to the collector in
// collection 1, and an empty collection 4, into which a release moves the object.
const std::string kLayout = "<Anlage>" + System(1, Gleis(1)) +
                            "<Kollektoren><Kollektor id=\"1\"><Gleis gleisID=\"1\" gleissystemID=\"1\"/></Kollektor>"
                            "</Kollektoren><Gebaeudesammlung GebaudesammlungID=\"1\">" +
                            Immo("Lok.gsb", " kollektorID=\"1\"") +
                            "</Gebaeudesammlung><Gebaeudesammlung GebaudesammlungID=\"4\"/></Anlage>";

// The window's command: OK releases the ticked models and redraws; Cancel
// changes nothing.
TEST(GleisObjekteDialog, TheWindowsCommandReleasesOnOkOnly)
{
    // Each pass uses a fresh fixture, so OK and Cancel are checked on the same unchanged layout.
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok);
        CoreFixture f;
        ASSERT_TRUE(f.Load(kLayout)) << f.platform.loadLog.Text();
        f.core.Selection().Add(f.Immo(1, 0));
        int redraws = 0;
        GleisObjekteOptions options;
        options.afterRelease = [&] { ++redraws; };
        // Replaces the modal showing: the selected object's model is listed once, already ticked,
        // and the chosen button is clicked.
        options.show = [&](FGleisObjekte& d) {
            d.show();
            auto& list = *Child<QListWidget>(d, "lbObjects");
            ASSERT_EQ(list.count(), 1);
            EXPECT_EQ(list.item(0)->checkState(), Qt::Checked);
            QTest::mouseClick(Child<QPushButton>(d, ok ? "cmdOk" : "cmdCancel"), Qt::LeftButton);
        };
        // Only OK releases. The call returns true, the redraw hook runs once, the core is changed,
        // and the object appears at index 0 of collection 4.
        EXPECT_EQ(ShowGleisObjekteDialog(nullptr, f.core, options), ok);
        EXPECT_EQ(redraws, ok ? 1 : 0);
        EXPECT_EQ(f.core.IsChanged(), ok);
        EXPECT_EQ(f.Immo(4, 0) != nullptr, ok);
    }
}

// Without collection 4 the command refuses before the dialog opens.
TEST(GleisObjekteDialog, TheWindowsCommandRefusesWithoutCollection4)
{
    CoreFixture f;
    std::string xml = kLayout;
    // Removes the empty collection 4 element, whose text is 41 characters long.
    xml.replace(xml.find("<Gebaeudesammlung GebaudesammlungID=\"4\"/>"), 41, "");
    ASSERT_TRUE(f.Load(xml)) << f.platform.loadLog.Text();
    f.core.Selection().Add(f.Immo(1, 0));
    GleisObjekteOptions options;
    bool shown = false;
    options.show = [&](FGleisObjekte&) { shown = true; };
    EXPECT_FALSE(ShowGleisObjekteDialog(nullptr, f.core, options));
    EXPECT_FALSE(shown);
    EXPECT_EQ(f.platform.messages.shown.size(), 1u);
    EXPECT_FALSE(f.core.IsChanged());
}

TEST(GleisObjekteDialog, ModalShowing)
{
    CGleisObjekte objects = Models();
    FGleisObjekte d;
    d.Init("/Anlagen/Bahnhof.anl3", objects);
    // A zero-delay timer runs inside the event loop that exec starts. It saves a picture and
    // closes the dialog with Escape, which counts as cancelling.
    QTimer::singleShot(0, [&d] {
        EXPECT_TRUE(d.grab().save(QStringLiteral("gleisobjekte.png")));
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    d.exec();
    EXPECT_TRUE(d.Cancelled());
}

}  // namespace
