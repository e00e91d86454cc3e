#pragma once
// A layout in memory for tests: the test doubles of the platform, the string
// pools, a fake layout window and a document, loaded from a few lines of XML.
//
//   LayoutFixture f;
//   ASSERT_TRUE(f.Load("<Anlage><X a='1'/></Anlage>"));
//   EXPECT_EQ(f.Save(), "<Anlage><X a=\"1\"/></Anlage>");

#include "model/Anlage.h"
#include "model/FormAnlage.h"
#include "model/Paint.h"
#include "model/XmlIO.h"
#include "tests/support/TestDoubles.h"

#include <map>
#include <string>
#include <vector>

namespace tavrik::test {

class FakeFormAnlage final : public FormAnlageData {
public:
    void Notify(const std::string& text) override { notes.push_back(text); }
    bool WithNames() const override { return withNames; }
    bool WithSignals() const override { return withSignals; }

    std::vector<std::string> notes;
    bool withNames = false, withSignals = false;
};

class LayoutFixture {
public:
    LayoutFixture();
    ~LayoutFixture();

    // Loads the XML text (UTF-8 unless it declares otherwise) into a new
    // document; false when the load failed (see platform.loadLog / parseError).
    bool Load(const std::string& xml, XmlReader::Options options = {});
    // The written document as text; "<FAILED>" when writing failed.
    std::string Save();
    // The notes of the sections that the loaded layout lacks, in order.
    std::vector<std::string> MissingSections();

    TestPlatform platform;
    FakeFormAnlage form;
    std::unique_ptr<CAnlage> doc;
    std::optional<XmlParseError> parseError;

private:
    bool ownsPools_ = false;
};

}  // namespace tavrik::test
