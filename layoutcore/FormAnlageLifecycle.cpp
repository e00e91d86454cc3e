// Reading a layout into the core, and releasing it when the window closes.
#include "layoutcore/FormAnlageCore.h"

#include <string>
#include <utility>

namespace tavrik {

CAnlage& FormAnlageCore::StartDocument()
{
    ReleaseLayout();
    return NewDocument();
}

ReadResult FormAnlageCore::ReadLayout(std::string bytes, XmlReader::Options options)
{
    ReadResult read = ReadAnlage(StartDocument(), std::move(bytes), std::move(options));
    if (read.ok) NoteObjectsWithoutPosition();
    return read;
}

ReadResult FormAnlageCore::ReadLayoutFile(const std::filesystem::path& file, XmlReader::Options options)
{
    ReadResult read = ReadAnlageFile(StartDocument(), file, std::move(options));
    if (read.ok) NoteObjectsWithoutPosition();
    return read;
}

void FormAnlageCore::ReleaseAll()
{
    if (view_) view_->Releasing();
    ReleaseLayout();
}

void FormAnlageCore::ReleaseLayout()
{
    DropDocument();
    layoutOpen_ = false;
    // last, so that the temporary copies of an unsaved grow are deleted
    files_.Terminate();
}

}  // namespace tavrik
