/*
 * Writes a layout's timetable listing through one routine, Build, which lists the start, the
 * heading, each timetable's name, trains and entries, and then the end. Each List step switches on
 * mode_ and either appends a text line (box, clipboard) or draws on the print surface. The two
 * BuildListing overloads set mode_ and exactly one of lines_ and printer_, which every later step
 * reads. In print, y_ holds the current line's top and lineHasText_ makes page breaks happen only
 * before a line's first text. Column padding counts UTF-8 characters, not bytes.
 */
#include "layoutcore/ops/TimetableListing.h"

#include "core/Encoding.h"
#include "core/FormatMsg.h"
#include "layoutcore/ops/TrainNames.h"
#include "model/ObjectTexte.h"
#include "scenery/LayoutSettings.h"
#include "scenery/TimeTable.h"

#include <algorithm>
#include <charconv>

namespace tavrik {

namespace {

// Decimal digits of n, with zeros put in front up to width; 24 bytes hold any int64_t. Example: n
// 7 and width 2 give "07"; n 123 and width 2 stay "123".
std::string ZeroPadded(std::int64_t n, std::size_t width)
{
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, n);
    std::string digits(buf, r.ptr);
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return digits;
}

// Width in characters as CountUtf8Chars counts them over the whole string, so a two-byte umlaut
// takes one column when padding.
std::size_t Chars(std::string_view s) { return CountUtf8Chars(s, s.size()); }

// Left-aligned in a column of `width` characters; a longer text stays whole.
std::string PadRight(const std::string& s, std::size_t width)
{
    const std::size_t n = Chars(s);
    return n >= width ? s : s + std::string(width - n, ' ');
}

// The right-aligned counterpart of PadRight; a longer text stays whole.
std::string PadLeft(const std::string& s, std::size_t width)
{
    const std::size_t n = Chars(s);
    return n >= width ? s : std::string(width - n, ' ') + s;
}

// TABs become blanks up to the next multiple of eight characters: the
// printer would show a TAB as a box or nothing.
std::string ExpandTabs(const std::string& s)
{
    // A text without TAB comes back unchanged without being walked.
    if (s.find('\t') == std::string::npos) return s;
    std::string out;
    std::size_t column = 0;
    for (std::size_t pos = 0; pos < s.size();) {
        const std::size_t start = pos;
        const char32_t c = NextCodePoint(s, pos);
        if (c == U'\t') {
            // Example: in "ab\tc" the TAB comes at column 2, so 6 blanks follow and "c" lands at
            // column 8. A multi-byte character advances the column by one.
            const std::size_t blanks = 8 - column % 8;
            out.append(blanks, ' ');
            column += blanks;
        } else {
            out.append(s, start, pos - start);
            ++column;
        }
    }
    return out;
}

// The byte offsets at which the characters of `s` end.
std::vector<std::size_t> CharacterEnds(std::string_view s)
{
    // PrintWrapped cuts only at these offsets. For "aä" the ends are 1 and 3, because "ä" takes
    // two bytes in UTF-8.
    std::vector<std::size_t> ends;
    for (std::size_t pos = 0; pos < s.size();) {
        NextCodePoint(s, pos);
        ends.push_back(pos);
    }
    return ends;
}

}  // namespace

std::string FormatFpTime(std::int64_t seconds)
{
    // A negative time recurses once on its amount. Example: 3725 gives "01:02:05", and 90061 gives
    // "25:01:01" because hours are not folded into a day.
    if (seconds < 0) return "-" + FormatFpTime(-seconds);
    return ZeroPadded(seconds / 3600, 2) + ":" + ZeroPadded(seconds % 3600 / 60, 2) + ":" + ZeroPadded(seconds % 60, 2);
}

// Example: 12 gives "0012", while 12345 keeps its five digits.
std::string FormatSignalNo(std::int32_t signal) { return signal >= 1 ? ZeroPadded(signal, 4) : std::string(); }

std::string NoTimetableText() { return FormatMsg("%n%n%t%tFür diese Anlage ist bisher%m%t%tkein Fahrplan erstellt."); }

CTimetableListing::CTimetableListing(const CNodeTimeTable& timetable, const CNodeOptions* routes, IFormAnlage& form,
                                     Heading heading)
    : timetable_(timetable), routes_(routes), trainNames_(ZugverbandNames(form)), heading_(std::move(heading))
{
}

std::string CTimetableListing::LayoutName(const std::string& filename)
{
    // Either separator ends the folder part, and the last dot then starts the extension. Example:
    // "C:\Anlagen\Nord.x.anl" gives "Nord.x"; a name without a dot stays whole.
    const std::size_t slash = filename.find_last_of("\\/");
    const std::string file = slash == std::string::npos ? filename : filename.substr(slash + 1);
    const std::size_t dot = file.rfind('.');
    return dot == std::string::npos ? file : file.substr(0, dot);
}

std::string CTimetableListing::BoxText(const std::vector<std::string>& lines)
{
    // Lines are joined by single LFs, with none after the last.
    std::string text;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        if (k > 0) text += '\n';
        text += lines[k];
    }
    return text;
}

std::string CTimetableListing::ClipboardText(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

void CTimetableListing::BuildListing(Mode mode, std::vector<std::string>& lines)
{
    // The printer form needs a surface, which only the other overload supplies; printer_ would be
    // null here.
    if (mode == Mode::Printer) throw TavrikError(err::InvalidCall);
    mode_ = mode;
    lines_ = &lines;
    printer_ = nullptr;
    Build();
}

bool CTimetableListing::BuildListing(IPrintSurface& printer)
{
    mode_ = Mode::Printer;
    lines_ = nullptr;
    printer_ = &printer;
    return Build();
}

bool CTimetableListing::Build()
{
    // The order matters: ListStart resets the output, or the print position and font, that every
    // later step relies on.
    ListStart();
    ListHeading();
    for (std::int32_t i = 0; i < timetable_.FahrplanCount(); ++i) ListTimetable(i);
    return ListEnd();
}

void CTimetableListing::ListStart()
{
    if (mode_ != Mode::Printer) {
        // The vector is cleared first, so every build starts from an empty list.
        lines_->clear();
        return;
    }
    // The first line's top equals the left margin. No text is on the line yet, so the first Print
    // may check for a page break.
    y_ = kLeft;
    lineHasText_ = false;
    SetFont(kFontPoints, false);
}

void CTimetableListing::ListHeading()
{
    // the box shows the path and the column titles in the dialog itself
    if (mode_ == Mode::Box) return;
    // The body size is kept so that, after the title font, the filename and date lines return to
    // it in bold and the rest in normal weight.
    const double size = fontPoints_;
    if (mode_ == Mode::Printer) SetFont(kTitlePoints, true);
    ListLine(FormatMsg("Fahrpläne der Anlage '%1'", {LayoutName(heading_.filename)}));
    ListLine("");
    if (mode_ == Mode::Printer) SetFont(size, true);
    ListLine(heading_.filename);
    ListLine(FormatMsg("%1%t%2", {heading_.date, heading_.time}));
    if (mode_ == Mode::Printer) SetFont(size, false);
    ListLine("");
    // Clipboard titles start with a TAB so that each stands over its column: the timetable name
    // takes the first column, train names the second, entry times the third.
    if (mode_ == Mode::Clipboard)
        ListLine(FormatMsg("%tZug%tUhrzeit%tSignal%tEffekt%tRoute"));
    else
        PrintColumns("Zug", "Uhrzeit", "Signal", "Effekt", "Route");
}

void CTimetableListing::ListLine(const std::string& text)
{
    // In print each line wraps from the left margin and ends there; an empty text still moves down
    // one line.
    if (mode_ == Mode::Printer)
        PrintWrapped(kLeft, text);
    else
        lines_->push_back(text);
}

void CTimetableListing::ListTimetable(std::int32_t i)
{
    // A blank line separates timetables, except in the box.
    if (mode_ != Mode::Box) ListLine("");
    ListLine(timetable_.FahrplanName(i));
    ListTrains(i);
    ListEntries(i);
}

void CTimetableListing::ListTrains(std::int32_t i)
{
    // Trains are looked up by the timetable's id, not its index. A train that no vehicle pool
    // holds is listed with an empty name.
    for (std::int32_t zugId : timetable_.FahrplanZuege(timetable_.FahrplanId(i))) {
        auto it = trainNames_.find(zugId);
        ListTrain(it == trainNames_.end() ? std::string() : it->second);
    }
}

void CTimetableListing::ListTrain(const std::string& name)
{
    switch (mode_) {
    case Mode::Box: ListLine("   " + name); break;
    case Mode::Clipboard: ListLine(FormatMsg("%t%1", {name})); break;
    case Mode::Printer:
        // Print skips an empty name but EndLine still moves down, so such a train leaves an empty
        // printed line.
        Print(kTrainX, name);
        EndLine();
        break;
    }
}

void CTimetableListing::ListEntries(std::int32_t i)
{
    // consecutive entries mostly share their route: look its name up again
    // only when the id changes (the first entry compares against -1)
    std::int16_t lastRoute = -1;
    std::string route;
    for (std::int32_t j = 0; j < timetable_.FpActionEntries(i); ++j) {
        const std::int16_t routeId = timetable_.FpActionRoute(i, j);
        if (routeId != lastRoute) {
            route = routes_ ? routes_->RouteName(routeId) : std::string();
            lastRoute = routeId;
        }
        // Times are in seconds; a signal number below 1 gives an empty column.
        ListEntry(FormatFpTime(timetable_.FpActionTime(i, j)), FormatSignalNo(timetable_.FpActionSigNo(i, j)),
                  CObjectTexte::SignalEffect(timetable_.FpActionSigEffect(i, j)), route);
    }
}

void CTimetableListing::ListEntry(const std::string& time, const std::string& signal, const std::string& effect,
                                  const std::string& route)
{
    switch (mode_) {
    case Mode::Box: {
        // Box layout: 7 blanks, the time in 8 characters, a blank, the signal right-aligned in 6,
        // two blanks, the effect in 10, two blanks, then the route. Example: "08:15:00" with
        // "0012" gives "       08:15:00   0012  " and then the effect.
        const auto orBlank = [](const std::string& s) { return s.empty() ? std::string(" ") : s; };
        ListLine(std::string(7, ' ') + PadRight(orBlank(time), 8) + " " + PadLeft(orBlank(signal), 6) + "  " +
                 PadRight(orBlank(effect), 10) + "  " + route);
        break;
    }
    // Two TABs leave the timetable and train columns empty, so the time stands under its title.
    case Mode::Clipboard: ListLine(FormatMsg("%t%t%1%t%2%t%3%t%4", {time, signal, effect, route})); break;
    case Mode::Printer: PrintColumns("", time, signal, effect, route); break;
    }
}

bool CTimetableListing::ListEnd()
{
    // Box and clipboard have nothing to finish.
    if (mode_ != Mode::Printer) return true;
    return printer_->EndDocument();
}

// --- printer --------------------------------------------------------------------------------

void CTimetableListing::SetFont(double points, bool bold)
{
    fontPoints_ = points;
    bold_ = bold;
    printer_->SetFont(points, bold);
}

void CTimetableListing::Print(double x, const std::string& text)
{
    // An empty column neither prints nor counts as text on the line, so it cannot trigger a page
    // break.
    if (text.empty()) return;
    if (!lineHasText_) {
        // a painter has no page handling of its own: break before a line
        // that would leave the printable area (not on a page that is still empty)
        if (y_ > kLeft && y_ + printer_->LineHeight() > printer_->PrintableHeight()) {
            // After a break the line starts at kLeft on the new page.
            printer_->NewPage();
            y_ = kLeft;
        }
        lineHasText_ = true;
    }
    printer_->DrawText(x, y_, ExpandTabs(text));
}

void CTimetableListing::EndLine()
{
    // Moves down by the surface's line height even when nothing was printed; this is how empty
    // lines show in print.
    y_ += printer_->LineHeight();
    lineHasText_ = false;
}

void CTimetableListing::PrintColumns(const std::string& train, const std::string& time, const std::string& signal,
                                     const std::string& effect, const std::string& route)
{
    Print(kTrainX, train);
    Print(kTimeX, time);
    // The signal column is right-aligned: its text ends at kSignalRight whatever its width.
    Print(kSignalRight - printer_->TextWidth(signal), signal);
    Print(kEffectX, effect);
    // The route goes last because PrintWrapped ends the line, even for an empty route.
    PrintWrapped(kRouteX, route);
}

void CTimetableListing::PrintWrapped(double x0, const std::string& text)
{
    const std::string expanded = ExpandTabs(text);
    // Room up to the printable edge, less the width of one "W" as a margin. With no room or no
    // text, only the line is ended.
    const double room = printer_->PrintableWidth() - printer_->TextWidth("W") - x0;
    if (room <= 0 || expanded.empty()) {
        EndLine();
        return;
    }
    std::string_view rest = expanded;
    while (!rest.empty()) {
        // the longest start narrower than the room, at least one character;
        // cut only between characters
        const std::vector<std::size_t> ends = CharacterEnds(rest);
        // A binary search over the character ends finds the largest index whose prefix is narrower
        // than room. Index 0 is taken without measuring, so a first character wider than the room
        // still prints alone and the loop always advances. Example: with ends 1, 2, 3 and room for
        // two characters, mid 1 fits and gives lo 1, mid 2 is too wide and gives hi 1, so the cut
        // falls at byte 2.
        std::size_t lo = 0, hi = ends.size() - 1;
        while (lo < hi) {
            const std::size_t mid = (lo + hi + 1) / 2;
            if (printer_->TextWidth(rest.substr(0, ends[mid])) < room)
                lo = mid;
            else
                hi = mid - 1;
        }
        const std::size_t cut = ends[lo];
        // Every wrapped part starts at x0 on a printed line of its own.
        Print(x0, std::string(rest.substr(0, cut)));
        EndLine();
        rest.remove_prefix(cut);
    }
}

}  // namespace tavrik
