// The description dialog as the user works it: line ends in the box and back
// into the layout, what counts as an edit, OK and Cancel, and the question
// about characters a layout file cannot carry.
#include "layoutcore/FormAnlageCore.h"
#include "layoutcore/ops/LayoutDescription.h"
#include "tests/layoutcore/CoreFixture.h"
#include "tests/support/WidgetChild.h"
#include "tools/DescriptionDialog.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTextCursor>

#include <gtest/gtest.h>

using namespace tavrik;
using namespace tavrik::test;

namespace {

std::string Layout(const std::string& text)
{
    return "<Anlage><Beschreibung>" + text + "</Beschreibung></Anlage>";
}

void Click(FAnlDesc& d, const char* button) { QTest::mouseClick(Child<QPushButton>(d, button), Qt::LeftButton); }

// Types a character at the end and deletes it again: an edit that leaves the text as it was.
void TypeAndDelete(FAnlDesc& d)
{
    auto* box = Child<QPlainTextEdit>(d, "txtDesc");
    box->moveCursor(QTextCursor::End);
    QTest::keyClick(box, Qt::Key_X);
    EXPECT_TRUE(d.windowTitle().endsWith(QStringLiteral(" *")));
    QTest::keyClick(box, Qt::Key_Backspace);
}

// Each line end shows as a line of the box; an edited OK gives the text back
// with LF alone.
TEST(DescriptionDialog, LineEndsInAndOut)
{
    struct Case {
        std::string text;  // as the element holds it
        QStringList lines;
        std::string stored;
    };
    const Case cases[] = {
        {"a\nb", {"a", "b"}, "a\nb"},
        {"a&#13;\nb&#13;\n", {"a", "b", ""}, "a\nb\n"},
        {"a&#13;\nb\nc", {"a", "b", "c"}, "a\nb\nc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CoreFixture f;
        ASSERT_TRUE(f.Load(Layout(c.text))) << f.platform.loadLog.Text();
        const bool stored = ShowDescriptionDialog(nullptr, f.core, [&](FAnlDesc& d) {
            d.show();
            EXPECT_EQ(Child<QPlainTextEdit>(d, "txtDesc")->toPlainText().split(QLatin1Char('\n')), c.lines);
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Beschreibung der Anlage"));
            TypeAndDelete(d);
            Click(d, "cmdOk");
        });
        EXPECT_TRUE(stored);
        EXPECT_EQ(Description(f.core), c.stored);
        EXPECT_TRUE(f.core.IsChanged());
    }
}

// OK without an edit, and Cancel after one, leave the element and the
// changed mark as they were.
TEST(DescriptionDialog, OnlyAnEditedOkStores)
{
    const std::vector<std::function<void(FAnlDesc&)>> ways = {
        [](FAnlDesc& d) { Click(d, "cmdOk"); },
        [](FAnlDesc& d) {
            QTest::keyClicks(Child<QPlainTextEdit>(d, "txtDesc"), "neu");
            Click(d, "cmdCancel");
        },
        [](FAnlDesc& d) {
            QTest::keyClicks(Child<QPlainTextEdit>(d, "txtDesc"), "neu");
            QTest::keyClick(&d, Qt::Key_Escape);
        },
    };
    for (std::size_t i = 0; i < ways.size(); ++i) {
        SCOPED_TRACE(i);
        CoreFixture f;
        ASSERT_TRUE(f.Load(Layout("a&#13;\nb"))) << f.platform.loadLog.Text();
        const bool stored = ShowDescriptionDialog(nullptr, f.core, [&](FAnlDesc& d) {
            d.show();
            ways[i](d);
        });
        EXPECT_FALSE(stored);
        EXPECT_EQ(Description(f.core), "a\r\nb");
        EXPECT_FALSE(f.core.IsChanged());
    }
}

// Filling the box before it shows is no edit; Ctrl+A selects the whole text.
TEST(DescriptionDialog, FillingIsNoEditAndCtrlASelectsAll)
{
    FAnlDesc d;
    d.Init("/Anlagen/Bahnhof.anl3");
    d.SetDesc("eins\r\nzwei");
    d.show();
    EXPECT_FALSE(d.Changed());
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Beschreibung der Anlage"));
    auto* box = Child<QPlainTextEdit>(d, "txtDesc");
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(box->textCursor().selectionStart(), 0);
    EXPECT_EQ(box->textCursor().selectionEnd(), 9);
    QTest::keyClicks(box, "ab");
    EXPECT_TRUE(d.Changed());
    // the mark is added once
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Beschreibung der Anlage *"));
    EXPECT_EQ(d.GetDesc(), "ab");
}

// Pasted control characters: Yes removes them and stores, No goes back to
// the text as it was.
TEST(DescriptionDialog, ControlCharactersAreRemovedOrTheUserGoesBack)
{
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes);
        CoreFixture f;
        ASSERT_TRUE(f.Load(Layout("alt"))) << f.platform.loadLog.Text();
        f.platform.messages.answers = {yes};
        const bool stored = ShowDescriptionDialog(nullptr, f.core, [&](FAnlDesc& d) {
            d.show();
            Child<QPlainTextEdit>(d, "txtDesc")->insertPlainText(QStringLiteral("a\vb\fc"));
            Click(d, "cmdOk");
            EXPECT_EQ(d.isVisible(), !yes);
            if (!yes) {
                EXPECT_EQ(d.GetDesc(), "a\vb\fcalt");
                Click(d, "cmdCancel");
            }
        });
        ASSERT_EQ(f.platform.messages.shown.size(), 1u);
        EXPECT_EQ(f.platform.messages.shown[0].text,
                  "Die Beschreibung enthält 2 Steuerzeichen, die in einer Anlagendatei nicht stehen "
                  "dürfen.\r\n\r\nSollen sie entfernt werden?");
        EXPECT_EQ(stored, yes);
        EXPECT_EQ(Description(f.core), yes ? "abcalt" : "alt");
    }
}

TEST(DescriptionDialog, ModalShowing)
{
    CoreFixture f;
    ASSERT_TRUE(f.Load(Layout("Beispielanlage&#13;\nmit zwei Zeilen"))) << f.platform.loadLog.Text();
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<FAnlDesc*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->grab().save(QStringLiteral("description.png")));
        QTest::keyClick(d, Qt::Key_Escape);
    });
    EXPECT_FALSE(ShowDescriptionDialog(nullptr, f.core));
}

}  // namespace
