// The key filter that every number field of the dialogs shares: what each
// filter lets into the field, and that every refused key gives the same one
// beep, the decimal separator of the other locale included (in a German
// locale "1.5" must not quietly become 15).
#include "editing/NumberFieldFilter.h"
#include "tests/support/TestDoubles.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <string>

using namespace tavrik;
using namespace tavrik::test;

namespace {

void Type(QLineEdit& field, const QString& keys)
{
    for (const QChar c : keys) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&field, &press);
    }
}

}  // namespace

TEST(NumberFieldFilter, EveryRefusedKeyBeepsOnceTheOtherSeparatorAmongThem)
{
    using Filter = NumberFieldFilter::Filter;
    struct Case {
        const char* what;
        const char* decimal;  // the user's separator; the other one is refused
        Filter filter;
        const char* typed;
        const char* text;
        int beeps;
    };
    const Case cases[] = {
        {"German decimals: the point", ",", &CInputChecker::FilterReal, "1.5", "15", 1},
        {"German decimals: the comma", ",", &CInputChecker::FilterReal, "-1,5", "-1,5", 0},
        {"English decimals: the comma", ".", &CInputChecker::FilterReal, "1,5", "15", 1},
        {"English decimals: the point", ".", &CInputChecker::FilterReal, "-1.5", "-1.5", 0},
        {"positive decimals: no minus", ",", &CInputChecker::FilterRealPositiv, "-2.5,5", "25,5", 2},
        {"whole numbers: no separator at all", ",", &CInputChecker::FilterInt, "-3,5.0", "-350", 2},
        {"letters, blanks and umlauts", ",", &CInputChecker::FilterInt, "1a 2ä€", "12", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestPlatform platform;
        platform.locale.Set(c.decimal, std::string(c.decimal) == "," ? "." : ",");
        QLineEdit field;
        new NumberFieldFilter(&field, c.filter);
        Type(field, QString::fromUtf8(c.typed));
        EXPECT_EQ(field.text().toStdString(), c.text);
        EXPECT_EQ(platform.messages.beeps, c.beeps);
    }
}
