#pragma once
// A layout opened without a window: the string pools, a headless layout window,
// quiet platform services that collect every message and load-log line, and the
// document. The benchmark, the fuzzer and the round-trip tests load and save
// through it.

#include "core/Services.h"
#include "model/Anlage.h"
#include "model/FormAnlage.h"
#include "model/XmlIO.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tavrik::bench {

// The window services that loading needs, without drawing or progress.
class HeadlessFormAnlage final : public FormAnlageData {
public:
    void Notify(const std::string&) override {}
    bool WithNames() const override { return false; }
    bool WithSignals() const override { return false; }
};

// Message boxes and load log that only collect (nothing is shown or printed).
class CollectingServices final : public IMessageBoxes, public ILoadLog {
public:
    void Critical(const std::string& text) override { lines.push_back("Meldung: " + text); }
    void Information(const std::string& text) override { lines.push_back("Hinweis: " + text); }
    bool Question(const std::string& text) override
    {
        lines.push_back("Frage (Nein): " + text);
        return false;
    }
    void Plain(const std::string& text) override { lines.push_back("Meldung: " + text); }
    void Beep() override {}
    void ErrLog(const std::string& msg, bool isError) override
    {
        lines.push_back((isError ? "Fehler: " : "Hinweis: ") + msg);
        if (isError) hasError = true;
    }

    std::vector<std::string> lines;
    bool hasError = false;
};

class LayoutSession {
public:
    // Creates the string pools when none exist (and releases them again).
    LayoutSession();
    ~LayoutSession();
    LayoutSession(const LayoutSession&) = delete;
    LayoutSession& operator=(const LayoutSession&) = delete;

    // Loads the bytes of a layout file into a new document, then runs the
    // checks after loading. False when the parser refused the file, the
    // descent failed or the load log holds an error.
    bool Load(std::string bytes);
    bool LoadFile(const std::filesystem::path& file);
    // The bytes of the loaded document; false (with the reason in Problems)
    // when a node failed to write.
    bool Save(std::string& bytes);
    bool SaveFile(const std::filesystem::path& file);

    // Every load-log line, message and parse error, in order.
    std::vector<std::string> Problems() const;
    CAnlage* Document() const noexcept { return doc_.get(); }
    HeadlessFormAnlage& Form() noexcept { return form_; }

private:
    bool Finish(const ReadResult& r);
    void ChecksAfterLoading();

    CollectingServices collected_;
    ScopedServices scope_;
    bool ownPools_ = false;
    HeadlessFormAnlage form_;
    std::unique_ptr<CAnlage> doc_;
    std::vector<std::string> problems_;
};

}  // namespace tavrik::bench
