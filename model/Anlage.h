#pragma once
// The layout document: the root of the node tree, the file's processing
// instructions and encoding, the detected file-format version, the height
// filter, the elements that the tools reach directly, and the link to the
// layout window that shows it.

#include "core/Encoding.h"
#include "model/HoehenFilter.h"
#include "model/Node.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tavrik {

class IFormAnlage;

// One processing instruction of the file, kept for writing back. The XML
// declaration is one too, named "xml".
struct CXmlProcInstr {
    std::string NodeName;
    std::string NodeValue;
};

// The file-format version, detected from the elements read; it only rises.
class CAnlVersion {
public:
    static constexpr std::array<std::string_view, 5> kVersions = {"???", "2.4x", "3", "4", "5"};
    void SetVersion(std::string_view v);
    std::string_view GetVersion() const { return kVersions[current_]; }
    // A text that is not a version counts as "???", so the answer is then True.
    bool VersionOrLater(std::string_view v) const;

private:
    static std::size_t PositionOf(std::string_view v);
    std::size_t current_ = 0;
};

class CAnlage {
public:
    CAnlage();
    ~CAnlage();
    CAnlage(const CAnlage&) = delete;
    CAnlage& operator=(const CAnlage&) = delete;

    std::vector<CXmlProcInstr>& XmlProcInstructions() { return procInstrs_; }
    const std::vector<CXmlProcInstr>& XmlProcInstructions() const { return procInstrs_; }

    IFormAnlage* FormAnlage() const noexcept { return form_; }
    void SetFormAnlage(IFormAnlage* form) noexcept { form_ = form; }

    // Passes a contact target read from the file to the window's set of targets.
    void RegisterKontaktziel(std::int32_t id);
    // Passes a found top-level section to the window's section bookkeeping.
    void FoundChapter(std::string_view chapter, std::int32_t id);

    // The nameless root; the file's document element is its only element child.
    const NodePtr& RootNode() const noexcept { return root_; }
    // The document element's node (first child of the root), or null.
    NodePtr DocumentElement() const;

    // Tears the tree down; the registered elements, the version, the height
    // filter and the processing instructions stay.
    void Clear();

    CHoehenFilter& HoehenFilter() noexcept { return hoehenFilter_; }
    CAnlVersion& Version() noexcept { return version_; }
    const CAnlVersion& Version() const noexcept { return version_; }

    // Elements that register themselves while they are read.
    const NodePtr& Fahrplan() const noexcept { return fahrplan_; }
    void SetFahrplan(NodePtr n) { fahrplan_ = std::move(n); }
    const NodePtr& Beschreibung() const noexcept { return beschreibung_; }
    void SetBeschreibung(NodePtr n) { beschreibung_ = std::move(n); }
    const NodePtr& Routen() const noexcept { return routen_; }
    void SetRouten(NodePtr n) { routen_ = std::move(n); }
    const NodePtr& Weather() const noexcept { return weather_; }
    void SetWeather(NodePtr n) { weather_ = std::move(n); }

    // Which element gave the layout window the value it holds for a value of
    // the layout as a whole (the landscape element's extent, corner, density
    // and bitmap names, by attribute name): the last one read that had it, as
    // later values win. That element writes the window's value back (a grow,
    // a Save As reach the file); another element of the kind writes what it
    // read, so that a layout with two of them keeps the one the program does
    // not use as it was.
    void SetWindowValueFrom(std::string_view attribute, const Node& element);
    bool WindowValueFrom(std::string_view attribute, const Node& element) const;

    // Nodes set this when they correct data while the file is read.
    bool ChangedWhileLoading() const noexcept { return changedWhileLoading_; }
    void SetChangedWhileLoading(bool v) noexcept { changedWhileLoading_ = v; }

    // How the file was encoded, so that it is written back the same way.
    TextEncoding FileEncoding() const noexcept { return encoding_; }
    void SetFileEncoding(TextEncoding e) noexcept { encoding_ = e; }
    bool FileHadBom() const noexcept { return hadBom_; }
    void SetFileHadBom(bool v) noexcept { hadBom_ = v; }

private:
    std::vector<CXmlProcInstr> procInstrs_;
    IFormAnlage* form_ = nullptr;
    CAnlVersion version_;
    CHoehenFilter hoehenFilter_;
    NodePtr root_;
    NodePtr weather_, routen_, fahrplan_, beschreibung_;
    std::map<std::string, std::weak_ptr<const Node>, std::less<>> windowValueFrom_;
    bool changedWhileLoading_ = false;
    TextEncoding encoding_ = TextEncoding::Utf8;
    bool hadBom_ = false;
};

}  // namespace tavrik
