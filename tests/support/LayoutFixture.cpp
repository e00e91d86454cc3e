/*
 * Sets up and tears down a test layout. The constructor creates the string pools unless a living
 * fixture already made them, and clears the load-aborted flag. Load throws away any earlier
 * document and reads a fresh one tied to the fake window. Save writes the document back. The
 * destructor clears the document before it releases pools this fixture created.
 */
#include "tests/support/LayoutFixture.h"

#include "core/StringPack.h"
#include "model/Chapters.h"

namespace tavrik::test {

LayoutFixture::LayoutFixture()
{
    // a fixture made while another one is alive shares its pools, so that the
    // outer fixture's nodes keep their names
    if (!PoolsExist()) {
        CreatePools();
        ownsPools_ = true;
    }
    LoadAborted() = false;
}

LayoutFixture::~LayoutFixture()
{
    if (doc) doc->Clear();
    doc.reset();
    form.ResetLayoutData();
    if (ownsPools_) ReleasePools();
}

bool LayoutFixture::Load(const std::string& xml, XmlReader::Options options)
{
    if (doc) doc->Clear();
    form.ResetLayoutData();
    doc = std::make_unique<CAnlage>();
    doc->SetFormAnlage(&form);
    ReadResult r = ReadAnlage(*doc, xml, std::move(options));
    parseError = r.parseError;
    // A read that succeeds still fails when the load log holds an error, as with a duplicate pool
    // id.
    return r.ok && !platform.loadLog.HasError();
}

std::string LayoutFixture::Save()
{
    std::string bytes;
    if (!doc || !WriteAnlage(*doc, bytes)) return "<FAILED>";
    return bytes;
}

std::vector<std::string> LayoutFixture::MissingSections()
{
    std::vector<std::string> out;
    for (std::string s = form.Chapters().NextMissing(); !s.empty(); s = form.Chapters().NextMissing()) out.push_back(s);
    return out;
}

}  // namespace tavrik::test
