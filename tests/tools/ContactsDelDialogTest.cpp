// The contact deletion dialog over a layout window core: the groups on the
// selected tracks, deleting and recounting, failures, and how the window
// opens it.
#include "layoutcore/ops/SignalContactDelete.h"
#include "tests/layoutcore/SignalToolLayouts.h"
#include "tests/support/WidgetChild.h"
#include "tests/tools/GleisToolsTestSupport.h"
#include "tools/ContactsDelDialog.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace tavrik;
using namespace tavrik::test;

namespace {

// Returns one character per button in the order select all, select none, delete, done. For
// example, "1001" means only select all and done are enabled.
std::string Buttons(QWidget& d)
{
    std::string s;
    for (const char* name : {"cmdSelAll", "cmdSelNone", "cmdDelete", "cmdDone"})
        s += Control<QPushButton>(d, name).isEnabled() ? "1" : "0";
    return s;
}

class ContactsDelDialogTest : public GleisToolsTest {
protected:
    // Three tracks are selected. Track (1, 3) is left out, so tests can check that its contacts
    // stay.
    void SetUp() override
    {
        GleisToolsTest::SetUp();
        LoadAndSelect(KontaktLayout(), {{1, 1}, {1, 2}, {1, 4}});
    }

    // Counting goes to the core. Each deletion is recorded before it runs, so the record holds the
    // groups in the order the dialog sends them.
    std::unique_ptr<FContactsDel> Open()
    {
        auto d = std::make_unique<FContactsDel>();
        QObject::connect(d.get(), &FContactsDel::CountContacts,
                         [this](CEntryCounter& counter) { CountContacts(f.core, counter); });
        QObject::connect(d.get(), &FContactsDel::DelContacts, [this](const CArrayOfLong& gruppen) {
            deleted.emplace_back(gruppen.begin(), gruppen.end());
            DeleteContacts(f.core, f.core.EditHost(), gruppen);
        });
        d->Load();
        d->Init(CoreFixture::kPath);
        return d;
    }

    // Each text must match exactly one entry. A Yes answer is queued for the question before
    // Delete is clicked.
    void Delete(QWidget& d, const QStringList& ticked)
    {
        auto& list = Control<QListWidget>(d, "lbDel");
        for (const QString& text : ticked) {
            const auto found = list.findItems(text, Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1) << text.toStdString();
            found.front()->setCheckState(Qt::Checked);
        }
        f.platform.messages.answers.push_back(true);
        Control<QPushButton>(d, "cmdDelete").click();
    }

    // Holds one entry per DelContacts signal, with its group numbers in the order sent.
    std::vector<std::vector<std::int32_t>> deleted;
};

TEST_F(ContactsDelDialogTest, ListsEachGroupOfTheSelectedTracksWithItsCount)
{
    auto d = Open();
    EXPECT_EQ(Texts(Control<QListWidget>(*d, "lbDel")),
              (QStringList{"Fahrzeug -- (3)", "Kontakt-Typ #300 -- (1)", "Signal / Weiche -- (1)", "Sound -- (1)"}));
    EXPECT_EQ(d->ContactsUsed(), 6);
    EXPECT_EQ(Buttons(*d), "1001");
    EXPECT_EQ(d->windowTitle(), "Kontakte löschen");
    EXPECT_EQ(Control<QLabel>(*d, "lblLbTitle").text(), "Kontakt-Typ -- (Anzahl)");
}

TEST_F(ContactsDelDialogTest, AGroupGoesFromTheSelectedTracksOnlyAfterTheQuestion)
{
    auto d = Open();
    Delete(*d, {"Kontakt-Typ #300 -- (1)"});
    ASSERT_EQ(f.platform.messages.shown.size(), 1u);
    EXPECT_EQ(f.platform.messages.shown[0].text,
              "Sie sind im Begriff, einen Kontakt zu löschen!\r\n\r\nWollen Sie das wirklich??");
    // Only group 300 is sent, and only the selected tracks lose it.
    EXPECT_EQ(deleted, (std::vector<std::vector<std::int32_t>>{{300}}));
    EXPECT_EQ(Kontakte(*f.Track(1, 1)), (std::vector<std::string>{"1:-1", "1:-1", "0:7"}));
    // Track (1, 3) is not selected and keeps its 300 contact.
    EXPECT_EQ(Kontakte(*f.Track(1, 3)), (std::vector<std::string>{"1:-1", "300:-1"}));
    EXPECT_EQ(Texts(Control<QListWidget>(*d, "lbDel")),
              (QStringList{"Fahrzeug -- (3)", "Signal / Weiche -- (1)", "Sound -- (1)"}));
    EXPECT_TRUE(f.core.IsChanged());

    // No leaves everything as it is
    auto& list = Control<QListWidget>(*d, "lbDel");
    list.item(0)->setCheckState(Qt::Checked);
    // Answering No sends nothing and keeps the tick.
    f.platform.messages.answers.push_back(false);
    Control<QPushButton>(*d, "cmdDelete").click();
    // The question gives the number of contacts in the ticked groups, here the 3 of Fahrzeug.
    EXPECT_NE(f.platform.messages.shown.at(1).text.find("3 Kontakte"), std::string::npos);
    EXPECT_EQ(deleted.size(), 1u);
    EXPECT_EQ(list.item(0)->checkState(), Qt::Checked);
}

TEST_F(ContactsDelDialogTest, AfterTheLastGroupOnlyFertigCanBeClicked)
{
    auto d = Open();
    Control<QPushButton>(*d, "cmdSelAll").click();
    // With everything ticked, select all is off while select none and delete are on.
    EXPECT_EQ(Buttons(*d), "0111");
    f.platform.messages.answers.push_back(true);
    Control<QPushButton>(*d, "cmdDelete").click();
    EXPECT_NE(f.platform.messages.shown.at(0).text.find("6 Kontakte"), std::string::npos);
    // in list order
    EXPECT_EQ(deleted, (std::vector<std::vector<std::int32_t>>{{1, 300, 0, 256}}));
    EXPECT_EQ(Control<QListWidget>(*d, "lbDel").count(), 0);
    // An empty list leaves only done enabled.
    EXPECT_EQ(Buttons(*d), "0001");
    EXPECT_TRUE(Kontakte(*f.Track(1, 1)).empty());
    EXPECT_EQ(Kontakte(*f.Track(1, 3)).size(), 2u);
}

TEST_F(ContactsDelDialogTest, ADeletionThatFailsIsReportedAndTheListComesFromTheLayout)
{
    FContactsDel d;
    QObject::connect(&d, &FContactsDel::CountContacts,
                     [this](CEntryCounter& counter) { CountContacts(f.core, counter); });
    // The handler removes the Sound group from the layout and then throws. The dialog reports the
    // error after the question and lists again what the layout now holds.
    QObject::connect(&d, &FContactsDel::DelContacts, [this](const CArrayOfLong&) {
        CArrayOfLong sound;
        sound.Add(256);
        DeleteContacts(f.core, f.core.EditHost(), sound);
        throw std::runtime_error("kaputt");
    });
    d.Load();
    Delete(d, {"Fahrzeug -- (3)"});
    ASSERT_EQ(f.platform.messages.shown.size(), 2u);
    EXPECT_NE(f.platform.messages.shown[1].text.find("Prozedur: FContactsDel.cmdDelete_Click"), std::string::npos);
    EXPECT_EQ(Texts(Control<QListWidget>(d, "lbDel")),
              (QStringList{"Fahrzeug -- (3)", "Kontakt-Typ #300 -- (1)", "Signal / Weiche -- (1)"}));
    // No entry is ticked after the reload, so only select all and done are on.
    EXPECT_EQ(Buttons(d), "1001");
}

TEST_F(ContactsDelDialogTest, TheWindowOpensItWithoutResourceFolderButNotWithoutContacts)
{
    QPointer<FContactsDel> form;
    f.core.Selection().Clear();
    f.core.Selection().Add(f.Track(1, 4));
    // Track (1, 4) alone has no contacts, so an information message is shown and no dialog opens.
    ShowContactsDelDialog(nullptr, f.core, form);
    ASSERT_EQ(f.platform.messages.shown.size(), 1u);
    EXPECT_EQ(f.platform.messages.shown[0].icon, RecordingMessages::Icon::Information);
    EXPECT_EQ(f.platform.messages.shown[0].text, "Sorry,\r\n\r\naber es gibt keine Kontakte an den selektierten Gleisen.");

    // With the resource folder flag set, the dialog still opens.
    Startup().gbNoResBase = true;
    f.core.Selection().Add(f.Track(1, 2));
    bool seen = false;
    WhenModal([&](QWidget& modal) {
        auto* d = qobject_cast<FContactsDel*>(&modal);
        ASSERT_TRUE(d);
        seen = true;
        // While open, form points to the modal dialog. After done it is null, so the dialog no
        // longer exists.
        EXPECT_EQ(form.data(), d);
        EXPECT_EQ(Texts(Control<QListWidget>(*d, "lbDel")), (QStringList{"Fahrzeug -- (1)", "Sound -- (1)"}));
        Grab(*d, QStringLiteral("contactsdel-open"));
        Delete(*d, {"Sound -- (1)"});
        Control<QPushButton>(*d, "cmdDone").click();
    });
    ShowContactsDelDialog(nullptr, f.core, form);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(form.isNull());
    // Only the Sound contact is deleted from track (1, 2), leaving the Fahrzeug one.
    EXPECT_EQ(Kontakte(*f.Track(1, 2)), (std::vector<std::string>{"1:-1"}));
}

}  // namespace
